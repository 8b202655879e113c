#!/usr/bin/python3
"""The headless web page clock writer (`tikupage --web-clocks`) measured while it idles.

It writes a 10 KB page once a minute without FTP; over the measured time we read from /proc its
CPU time (utime + stime), its resident memory (VmRSS, VmHWM) and its wake-ups (voluntary
context switches), and check that the page was rewritten at every minute.
Usage: bench/headless_writer.py BUILD_DIR [SECONDS]   (bench_report.py calls measure())
Environment: TIKU_BENCH_HEADLESS_SECONDS (600): the measured time, whole minutes are best.
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HZ = os.sysconf("SC_CLK_TCK")
PAGE_BYTES = 10 * 1024


def settings_bytes(page_dir, page_name):
    """A settings file naming the page, the image series and five world clocks."""
    records = [bytearray(17) for _ in range(57)]

    def text(number, value):
        data = value.encode("cp1252")
        records[number - 1][0:2 + len(data)] = struct.pack("<H", len(data)) + data

    def single(number, value):
        records[number - 1][0:4] = struct.pack("<f", value)

    text(50, page_dir[:15].lstrip())  # HtmlDir, first part
    text(51, page_dir[15:30].rstrip())  # HtmlDir, second part
    text(53, page_name)  # HtmlFile
    text(44, "/clocks/")  # ImagePath
    text(52, "TKG3")  # ImageBase
    text(47, ".gif")  # ImageExt
    for number, caption in ((5, "Delhi"), (7, "Rio"), (9, "London"), (22, "Tokyo"),
                            (25, "Pago Pago")):
        text(number, caption)
    for number, offset in ((6, 5.5), (8, -3.0), (10, 0.0), (23, 9.0), (26, -11.0)):
        single(number, offset)
    return b"".join(records)


def page_bytes():
    head = b"<HTML><HEAD><TITLE>Clocks</TITLE></HEAD><BODY>\r\n<!-BEGIN TIKUPAGE->\r\n"
    tail = b"<!-END TIKUPAGE->\r\n"
    filler = b"<P>" + b"Text around the clocks. " * 40 + b"</P>\r\n"
    body = b""
    while len(head) + len(body) + len(tail) + len(b"</BODY></HTML>\r\n") < PAGE_BYTES:
        body += filler
    return (head + tail + body)[:PAGE_BYTES - 16] + b"</BODY></HTML>\r\n"


def status_fields(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.split()[0] if value.split() else ""
    return fields


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wakeups(pid):
    """Voluntary context switches of all the process's threads: each is a wait that ended."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def event_loop_wakeups(pid, seconds):
    """Blocking waits of the event loop that returned (strace), over `seconds`."""
    with tempfile.NamedTemporaryFile("w+") as out:
        calls = "poll,ppoll,epoll_wait,epoll_pwait,select,pselect6,restart_syscall"
        tracer = subprocess.Popen(["strace", "-qq", "-f", "-e", "trace=" + calls,
                                   "-p", str(pid), "-o", out.name],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        tracer.send_signal(signal.SIGINT)
        tracer.wait(10)
        out.seek(0)
        count = 0
        for line in out:
            # A wait that was under way when strace attached shows as restart_syscall.
            if line.split()[1:2] and line.split()[1].startswith("restart_syscall"):
                count += " = " in line
                continue
            m = re.search(r"poll\(.*, (-?\d+)\) += ", line)
            if m and int(m.group(1)) != 0:  # a zero time-out only looks, it does not wait
                count += 1
        return count


def measure(build, seconds, wakeup_seconds=120):
    """Measures over `seconds`; returns a dict of figures."""
    # The settings hold at most 30 characters of the page folder.
    work = tempfile.mkdtemp(prefix="tkb", dir="/tmp")
    site = os.path.join(work, "site")
    os.makedirs(site)
    page = os.path.join(site, "index.html")
    with open(page, "wb") as f:
        f.write(page_bytes())
    config = os.path.join(work, "tikupage.cfg")
    with open(config, "wb") as f:
        f.write(settings_bytes(site + "/", "index.html"))
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM",
                                                            "WAYLAND_DISPLAY")}
    env["XDG_CONFIG_HOME"] = work
    log = open(os.path.join(work, "stderr.log"), "w+")
    writer = subprocess.Popen([os.path.join(build, "tikupage"), "--web-clocks", "--config", config],
                              env=env, stdout=subprocess.DEVNULL, stderr=log)
    try:
        # Settled: the first write is done once the start line is out.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            log.seek(0)
            if "at the start of every minute" in log.read():
                break
            if writer.poll() is not None:
                raise RuntimeError("the headless writer ended at start: " + open(log.name).read())
            time.sleep(0.1)
        time.sleep(1)
        before = cpu_ticks(writer.pid), wakeups(writer.pid)
        t0 = time.monotonic()
        writes = []
        last = os.stat(page).st_mtime_ns
        while time.monotonic() - t0 < seconds:
            time.sleep(min(1.0, seconds - (time.monotonic() - t0)))
            mtime = os.stat(page).st_mtime_ns
            if mtime != last:
                writes.append(mtime / 1e9)
                last = mtime
        after = cpu_ticks(writer.pid), wakeups(writer.pid)
        elapsed = time.monotonic() - t0
        status = status_fields(writer.pid)
        # Counted after the CPU window, so that tracing costs nothing there.
        traced = min(wakeup_seconds, seconds)
        loop_wakeups = event_loop_wakeups(writer.pid, traced)
        with open(page, "rb") as f:
            live = b"<IMG SRC=" in f.read()
        writer.send_signal(signal.SIGTERM)
        code = writer.wait(30)
        with open(page, "rb") as f:
            cleared = b"<IMG SRC=" not in f.read()
        log.seek(0)
        lines = log.read().splitlines()
        late = [w % 60 for w in writes]
        return {
            "seconds": elapsed,
            "cpu_percent": 100 * (after[0] - before[0]) / HZ / elapsed,
            "rss_kb": int(status.get("VmRSS", 0)),
            "hwm_kb": int(status.get("VmHWM", 0)),
            "threads": int(status.get("Threads", 0)),
            "switches_per_minute": (after[1] - before[1]) / (elapsed / 60),
            "wakeups_per_minute": loop_wakeups / (traced / 60),
            "wakeup_seconds": traced,
            "writes": len(writes),
            "minutes": elapsed / 60,
            "write_second_max": max(late) if late else float("nan"),
            "live_before_stop": live,
            "cleared_on_stop": cleared,
            "exit_status": code,
            "stderr_lines": len(lines),
        }
    finally:
        if writer.poll() is None:
            writer.kill()
            writer.wait()
        log.close()
        shutil.rmtree(work, ignore_errors=True)


def rows(figures, target_seconds):
    f = figures
    note = "" if f["seconds"] >= 600 else f" (shorter than the 600 s target run)"
    return [
        ("headless writer: resident memory (VmRSS)", f"{f['rss_kb'] / 1024:.1f}", "MiB",
         "<= 14.3 (15 MB)"),
        ("headless writer: peak resident memory (VmHWM)", f"{f['hwm_kb'] / 1024:.1f}", "MiB", "-"),
        (f"headless writer: CPU over {f['seconds']:.0f} s{note}", f"{f['cpu_percent']:.4f}",
         "% of a core", "<= 0.01"),
        (f"headless writer: wake-ups (event loop, strace {f['wakeup_seconds']:.0f} s)",
         f"{f['wakeups_per_minute']:.2f}", "per minute", "1"),
        ("headless writer: voluntary context switches", f"{f['switches_per_minute']:.2f}",
         "per minute", "- (wake-ups + disk waits)"),
        ("headless writer: page writes", f"{f['writes']} in {f['minutes']:.1f}", "minutes",
         "one a minute"),
        ("headless writer: latest write after the minute", f"{f['write_second_max']:.2f}", "s",
         "-"),
        ("headless writer: region emptied on SIGTERM",
         "yes" if f["cleared_on_stop"] and f["exit_status"] == 0 else "NO", "-", "yes"),
    ]


if __name__ == "__main__":
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else int(
        os.environ.get("TIKU_BENCH_HEADLESS_SECONDS", "600"))
    figures = measure(build, seconds)
    for row in rows(figures, seconds):
        print("  ".join(row))
    print(figures)

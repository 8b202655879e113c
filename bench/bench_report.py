#!/usr/bin/python3
"""Runs every benchmark of the project and prints one table.

The Google Benchmark programs report in JSON (kept in <build>/bench-results/); start-up, redraw
lag, idle CPU and memory are measured on the real program under our own Xvfb display with a
throw-away configuration folder, side by side with xclock in the same run: with second hands
beside `xclock -update 1`, without them (with the web clocks off and on) beside plain `xclock`,
which draws once a minute, their main threads' wake-ups counted with strace.
Usage: bench/bench_report.py BUILD_DIR   (scripts/bench builds and calls it)
Environment: TIKU_BENCH_LAG_SECONDS (600), TIKU_BENCH_IDLE_SECONDS (120, at most the lag watch;
the wake-ups are counted over as many whole minutes, at least one), TIKU_BENCH_STARTS (7),
TIKU_BENCH_REPETITIONS (5), TIKU_BENCH_DISPLAY (:91).
"""
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import textwrap
import threading
import time

import x_watch
import headless_writer
import wakeups

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
RESULTS = os.path.join(BUILD, "bench-results")
LAG_SECONDS = int(os.environ.get("TIKU_BENCH_LAG_SECONDS", "600"))
IDLE_SECONDS = min(int(os.environ.get("TIKU_BENCH_IDLE_SECONDS", "120")), LAG_SECONDS)
# Whole minutes: without second hands the program's work comes once a minute.
WAKEUP_MINUTES = max(1, IDLE_SECONDS // 60)
STARTS = int(os.environ.get("TIKU_BENCH_STARTS", "7"))
REPETITIONS = int(os.environ.get("TIKU_BENCH_REPETITIONS", "5"))
DISPLAY = os.environ.get("TIKU_BENCH_DISPLAY", ":91")
SETTLE_SECONDS = 3
# Without second hands the idle program wakes once a minute, so start-up's last work would show:
# the toolkit's pixmap cache drops what the first drawing left in it 30 s after that drawing.
QUIET_SETTLE_SECONDS = 35
HEADLESS_SECONDS = int(os.environ.get("TIKU_BENCH_HEADLESS_SECONDS", "600"))


def say(text):
    print(text, file=sys.stderr, flush=True)


# ---- Google Benchmark programs --------------------------------------------------------------


def run_gbench(name):
    """Median real time (ns) and counters of each benchmark in one program, by run name."""
    out = os.path.join(RESULTS, name + ".json")
    say(f"running {name} ({REPETITIONS} repetitions)")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with open(os.path.join(RESULTS, name + ".log"), "w") as log:
        done = subprocess.run([os.path.join(BUILD, "bench", name), f"--benchmark_out={out}",
                               "--benchmark_out_format=json",
                               f"--benchmark_repetitions={REPETITIONS}",
                               "--benchmark_report_aggregates_only=true"],
                              env=env, stdout=log, stderr=log)
    if done.returncode != 0:
        sys.exit(f"{name} failed, see {os.path.relpath(log.name)}")
    return read_gbench(out)


def read_gbench(out):
    """The runs of one Google Benchmark JSON file, as run_gbench returns them."""
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    runs = {}
    with open(out) as f:
        for b in json.load(f)["benchmarks"]:
            # "BM_PageWrite/10240/real_time" and "BM_X/iterations:200" are named without the tags.
            run = "/".join(part for part in b["run_name"].split("/")
                           if part != "real_time" and not part.startswith("iterations:"))
            if b.get("error_occurred"):
                runs[run] = {"error": b.get("error_message", "failed")}
            # A single repetition has no aggregates: its one run is the median.
            elif b.get("aggregate_name") == "median" or (b.get("run_type") == "iteration" and
                                                        b.get("repetitions") == 1):
                runs.setdefault(run, {}).update(b, ns=b["real_time"] * scale[b["time_unit"]],
                                                cpu_ns=b["cpu_time"] * scale[b["time_unit"]])
            elif b.get("aggregate_name") == "cv":
                runs.setdefault(run, {})["cv"] = b["real_time"]
    return runs


def autoset_accuracy():
    """AutoSet's error against a local web server (bench_autoset_accuracy prints JSON)."""
    say("timing AutoSet against a local web server (20 attempts, twice)")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([os.path.join(BUILD, "bench", "bench_autoset_accuracy"), "20"],
                          env=env, capture_output=True, text=True)
    with open(os.path.join(RESULTS, "bench_autoset_accuracy.log"), "w") as log:
        log.write(done.stdout + done.stderr)
    lines = [l for l in done.stdout.splitlines() if l.startswith("{")]
    if done.returncode != 0 or not lines:
        return {"error": "failed, see bench-results/bench_autoset_accuracy.log"}
    return json.loads(lines[-1])


# ---- The program under Xvfb -----------------------------------------------------------------


def seed_settings(folder, second_hands=True, page=None):
    """Seven clocks on the widest strip, with second hands (the busiest second) or without (the
    settings record ShowSeconds 0, as a user switches them off); with `page`, a web page file the
    web clocks write (as the headless writer's settings name it)."""
    if page:
        records = bytearray(headless_writer.settings_bytes(os.path.dirname(page) + "/",
                                                           os.path.basename(page)))
    else:
        records = bytearray(17 * 57)
    # WinHeight, ShowSeconds, WinWidth
    for number, value in ((2, 2275), (28, -1 if second_hands else 0), (29, 7625)):
        records[17 * (number - 1):17 * (number - 1) + 2] = struct.pack("<h", value)
    with open(os.path.join(folder, "tikupage.cfg"), "wb") as f:
        f.write(records)


def start_xvfb():
    if os.path.exists(f"/tmp/.X11-unix/X{DISPLAY[1:]}"):
        sys.exit(f"display {DISPLAY} is in use; set TIKU_BENCH_DISPLAY to a free one")
    # -noreset: the server stays up between the programs' runs (no reset races a new client).
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                             "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if subprocess.run(["xdpyinfo", "-display", DISPLAY], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return xvfb
        if xvfb.poll() is not None:
            break
        time.sleep(0.05)
    xvfb.kill()
    sys.exit(f"Xvfb did not start on {DISPLAY}")


def start_session_bus():
    """A D-Bus session bus of our own on the display, as every desktop has one: without it Qt's
    accessibility bridge has libdbus autolaunch dbus-launch at start. As on a desktop, the
    accessibility bus it asks for is already running. Both programs get its address."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           env=dict(os.environ, DISPLAY=DISPLAY), stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        sys.exit("dbus-daemon did not start a session bus")
    subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                   env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return bus, address


SESSION = {}  # DBUS_SESSION_BUS_ADDRESS for both programs, set in main()


def x_env(**extra):
    return dict(os.environ, DISPLAY=DISPLAY, **SESSION, **extra)


def launch(config, log, report_paint=False):
    env = x_env(XDG_CONFIG_HOME=config)
    env.pop("QT_QPA_PLATFORM", None)
    if report_paint:
        env["TIKU_REPORT_FIRST_PAINT"] = "1"
    return subprocess.Popen([os.path.join(BUILD, "tikupage")], env=env,
                            stdout=subprocess.DEVNULL, stderr=log)


def stop(process):
    # SIGTERM runs the program's quiet exit path (it saves into the throw-away folder).
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def reported_paint_ms(log, started, program):
    """Milliseconds from `started` to the first paint the program reports on its log."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and program.poll() is None:
        log.seek(0)
        for line in log:
            if " first paint " in line:
                return (int(line.split()[-1]) - started) / 1e6
        time.sleep(0.01)
    raise RuntimeError(f"{program.args[0]} reported no first paint")


def first_paint_ms(config):
    """Milliseconds from launching the program to its first paint handed to the X server."""
    seed_settings(config)
    with tempfile.TemporaryFile("w+") as log:
        started = time.monotonic_ns()  # the same clock as the program's steady_clock
        app = launch(config, log, report_paint=True)
        try:
            return reported_paint_ms(log, started, app)
        finally:
            stop(app)


def floor_paint_ms():
    """The same for the bare Qt Widgets window, which reports its first paint alike."""
    with tempfile.TemporaryFile("w+") as log:
        started = time.monotonic_ns()
        floor = subprocess.Popen(QT_WINDOW_FLOOR, env=x_env(TIKU_REPORT_FIRST_PAINT="1"),
                                 stdout=subprocess.DEVNULL, stderr=log)
        try:
            return reported_paint_ms(log, started, floor)
        finally:
            floor.terminate()
            floor.wait()


def first_map_ms(argv):
    """Milliseconds from launching a program to its first window mapped on the display."""
    program, ms = x_watch.first_map_ms(DISPLAY, argv, x_env())
    program.terminate()
    program.wait()
    return ms


XCLOCK = ["xclock", "-update", "1"]
# Without -update xclock draws once a minute: the desk clock without seconds to set against.
PLAIN_XCLOCK = ["xclock"]
# A bare Qt Widgets window: the toolkit's own share of a start-up.
QT_WINDOW_FLOOR = [os.path.join(BUILD, "bench", "bench_qt_window_floor")]


def cpu_ns(pid):
    """Nanoseconds on a CPU, all threads (the scheduler's own count: the 1/100 s ticks of
    /proc/PID/stat are too coarse for a program that runs a fraction of a millisecond a second)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_percent(pids, seconds):
    """CPU (% of a core) of each process over `seconds` from now."""
    before = [cpu_ns(pid) for pid in pids]
    t0 = time.monotonic()
    time.sleep(seconds)
    after = [cpu_ns(pid) for pid in pids]
    elapsed = time.monotonic() - t0
    return [100 * (a - b) / 1e9 / elapsed for a, b in zip(after, before)]


def idle(config):
    """Second hands shown, beside `xclock -update 1`: their redraws against the wall-clock
    second over LAG_SECONDS, CPU (% of a core) over the first IDLE_SECONDS of it, and resident
    memory at the end."""
    seed_settings(config)
    with open(os.path.join(RESULTS, "tikupage-idle.log"), "w") as log:
        app = launch(config, log)
        clock = subprocess.Popen(XCLOCK, env=x_env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(SETTLE_SECONDS)
            if app.poll() is not None or clock.poll() is not None:
                raise RuntimeError("the program or xclock ended early")
            strip = x_watch.find_top_level(DISPLAY, lambda title, cls: title.startswith(
                "TIKU Pagelume DHTML"))
            face = x_watch.find_top_level(DISPLAY, lambda title, cls: "XClock" in cls)
            if strip is None or face is None:
                raise RuntimeError("the clock strip or xclock has no window on the display")
            say(f"watching redraws for {LAG_SECONDS} s, CPU over the first {IDLE_SECONDS} s")
            stamps = {}
            watcher = threading.Thread(target=lambda: stamps.update(x_watch.damage_times(
                DISPLAY, {"tikupage": strip, "xclock": face}, LAG_SECONDS)))
            watcher.start()
            cpu = cpu_percent((app.pid, clock.pid), IDLE_SECONDS)
            watcher.join()
            redraws = {name: x_watch.redraw_seconds(t) for name, t in stamps.items()}
            return cpu, [resident_kb(app.pid), resident_kb(clock.pid)], redraws
        finally:
            stop(app)
            clock.terminate()
            clock.wait()


# The control panel's Run button, in pixels inside the panel (its place in twips: 60, 60, 840
# by 375).
RUN_BUTTON = (32, 16)


def run_web_clocks(page):
    """Presses Run on the control panel, which the strip shows at its start, and waits for the
    page's first write."""
    panel = x_watch.find_top_level(DISPLAY, lambda title, cls: title ==
                                   "TIKU Pagelume Control Panel")
    if panel is None:
        raise RuntimeError("the control panel has no window on the display")
    x_watch.click(DISPLAY, panel, *RUN_BUTTON)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        with open(page, "rb") as f:
            if b"<IMG SRC=" in f.read():
                return
        time.sleep(0.1)
    raise RuntimeError("the web clocks did not write the page after Run")


def idle_minutes(config, web_clocks):
    """Second hands hidden, beside plain `xclock`; with web_clocks, the web clocks running on a
    10 KB page from the start. CPU (% of a core) of both over IDLE_SECONDS, then their main
    threads' wake-ups per minute over WAKEUP_MINUTES, counted after the CPU window so that the
    tracing costs nothing there. With the web clocks, the page must have been written again by
    the end."""
    site = tempfile.mkdtemp(prefix="tkb", dir="/tmp") if web_clocks else None
    page = os.path.join(site, "index.html") if site else None
    if page:
        with open(page, "wb") as f:
            f.write(headless_writer.page_bytes())
    seed_settings(config, second_hands=False, page=page)
    name = "tikupage-idle-web-clocks.log" if web_clocks else "tikupage-idle-minutes.log"
    with open(os.path.join(RESULTS, name), "w") as log:
        launched = time.monotonic()
        app = launch(config, log)
        clock = subprocess.Popen(PLAIN_XCLOCK, env=x_env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(SETTLE_SECONDS)
            if app.poll() is not None or clock.poll() is not None:
                raise RuntimeError("the program or xclock ended early")
            if x_watch.find_top_level(DISPLAY, lambda title, cls: "XClock" in cls) is None:
                raise RuntimeError("xclock has no window on the display")
            if web_clocks:
                run_web_clocks(page)
                written = os.stat(page).st_mtime_ns
            time.sleep(max(0.0, launched + QUIET_SETTLE_SECONDS - time.monotonic()))
            what = "web clocks on" if web_clocks else "web clocks off"
            say(f"second hands hidden, {what}: CPU for {IDLE_SECONDS} s, then wake-ups for "
                f"{WAKEUP_MINUTES} min")
            cpu = cpu_percent((app.pid, clock.pid), IDLE_SECONDS)
            counted = wakeups.trace((app.pid, clock.pid), WAKEUP_MINUTES * 60)
            if app.poll() is not None:
                raise RuntimeError("the program ended while idle")
            if web_clocks and os.stat(page).st_mtime_ns == written:
                raise RuntimeError("the web clocks stopped writing the page")
            return cpu, [counted[pid] / WAKEUP_MINUTES for pid in (app.pid, clock.pid)]
        finally:
            stop(app)
            clock.terminate()
            clock.wait()
            if site:
                shutil.rmtree(site, ignore_errors=True)


# ---- The table ------------------------------------------------------------------------------


def main():
    os.makedirs(RESULTS, exist_ok=True)
    load_before = os.getloadavg()
    clock = run_gbench("bench_clock_pass")
    page = run_gbench("bench_page_writer")
    settings = run_gbench("bench_settings")
    dst = run_gbench("bench_dst_search")
    upload = run_gbench("bench_upload")
    accuracy = autoset_accuracy()
    say(f"headless writer for {HEADLESS_SECONDS} s")
    headless = headless_writer.measure(BUILD, HEADLESS_SECONDS)

    xvfb = start_xvfb()
    bus, SESSION["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus()
    config = tempfile.mkdtemp(prefix="tiku-bench-config-")
    try:
        say(f"starting the program {STARTS} times on {DISPLAY}")
        starts = [first_paint_ms(config) for _ in range(STARTS)]
        clock_starts = [first_map_ms(XCLOCK) for _ in range(STARTS)]
        floor_starts = [floor_paint_ms() for _ in range(STARTS)]
        cpu, rss, redraws = idle(config)
        minutes = {web_clocks: idle_minutes(config, web_clocks) for web_clocks in (False, True)}
    finally:
        bus.terminate()
        bus.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(config, ignore_errors=True)
    load_after = os.getloadavg()

    rows = []
    unsteady = []  # measures whose repetitions differ by more than a quarter

    def timed(measure, run, target="-"):
        if "error" in run:
            rows.append((measure, "ERROR", run["error"], target))
            return
        rows.append((measure, f"{run['ns'] / 1e3:.2f}", "us", target))
        if run.get("cv", 0) > 0.25:
            unsteady.append(f"{measure} ({run['cv'] * 100:.0f}%)")

    timed("one-second pass, steady (second hands only)", clock["BM_SteadySecondPass"],
          target="< 50 us")
    timed("one-second pass, full minute (all faces redrawn)", clock["BM_FullMinuteRedraw"])
    repaint = clock["BM_SteadyPassRepaints"]
    if "error" in repaint:
        rows.append(("steady pass: widgets repainted", "ERROR", repaint["error"], "the faces only"))
    else:
        rows.append(("steady pass: widgets repainted", f"{repaint['widgets_repainted']:.0f}",
                     "widgets" if repaint["only_faces"] else "widgets, not faces only",
                     "the faces only"))
    for size, label in ((10240, "10 KB"), (1048576, "1 MB")):
        write, plain = page[f"BM_PageWrite/{size}"], page[f"BM_PlainReadAndRewrite/{size}"]
        timed(f"DoDHTML page write (UpdatePage), {label} page", write,
              target="one read + one write")
        timed(f"plain read + atomic rewrite, {label} page", plain)
        if "error" not in write and "error" not in plain:
            rows.append((f"DoDHTML / plain, {label}, wall", f"{write['ns'] / plain['ns']:.2f}",
                         "x", "<= 1.5"))
            rows.append((f"DoDHTML / plain, {label}, CPU",
                         f"{write['cpu_ns'] / plain['cpu_ns']:.2f}", "x", "-"))
    timed("page write in place (several links), 10 KB page", page["BM_PageWriteInPlace/10240"])
    for run, label in (("BM_UploadPyftpdlib", "pyftpdlib"), ("BM_UploadVsftpd", "vsftpd"),
                       ("BM_UploadVsftpdTls", "vsftpd, explicit TLS"),
                       ("BM_UploadSftp", "OpenSSH sshd, SFTP")):
        timed(f"upload of a 10 KB page + rename, {label} (loopback)", upload[run])
    timed("settings load (LoadSettings, 969-byte file)", settings["BM_SettingsLoad"])
    timed("settings save (SaveSettings, write + rename)", settings["BM_SettingsSave"])
    timed("DST search, 32 KB text, hit near the end", dst["BM_DstSearch/hit_near_end"])
    timed("DST search, 32 KB text, miss", dst["BM_DstSearch/miss"])
    if "error" in accuracy:
        rows.append(("AutoSet error against a local web server", "ERROR", accuracy["error"],
                     "median <= 0.1 s, worst <= 0.3 s"))
    else:
        rows.append((f"AutoSet error against a local web server, median |set - true| "
                     f"({accuracy['runs']} runs)", f"{accuracy['median_abs_ms'] / 1000:.3f}", "s",
                     "<= 0.1"))
        rows.append(("AutoSet error against a local web server, worst |set - true|",
                     f"{accuracy['worst_abs_ms'] / 1000:.3f}", "s", "<= 0.3"))
        rows.append(("  the same from the first reply alone, median / worst",
                     f"{accuracy['single_median_abs_ms'] / 1000:.3f} / "
                     f"{accuracy['single_worst_abs_ms'] / 1000:.3f}", "s", "-"))
    start, clock_start = statistics.median(starts), statistics.median(clock_starts)
    rows.append((f"start-up to first paint (median of {STARTS})", f"{start:.0f}", "ms", "<= 300"))
    rows.append((f"xclock start-up to first mapped window (median of {STARTS})",
                 f"{clock_start:.0f}", "ms", "-"))
    rows.append(("start-up, tikupage / xclock", f"{start / clock_start:.2f}", "x", "<= 1.5"))
    floor_start = statistics.median(floor_starts)
    rows.append((f"bare Qt Widgets window, start-up to first paint (median of {STARTS})",
                 f"{floor_start:.0f}", "ms", "-"))
    rows.append(("start-up to first paint, tikupage / bare Qt Widgets window",
                 f"{start / floor_start:.2f}", "x", "<= 1.0"))
    worst = {}
    for name in ("tikupage", "xclock"):
        lags, skipped, twice = redraws[name]
        worst[name] = max(lags) if lags else float("nan")
        median = statistics.median(lags) if lags else float("nan")
        rows.append((f"redraw lag after the wall-clock second, {name}, worst of {len(lags)}",
                     f"{worst[name]:.1f}", f"ms (median {median:.1f})",
                     "<= 20" if name == "tikupage" else "-"))
        rows.append((f"seconds skipped / drawn twice, {name}", f"{skipped} / {twice}", "seconds",
                     "0 / 0" if name == "tikupage" else "-"))
    rows.append(("redraw lag, worst, tikupage / xclock",
                 f"{worst['tikupage'] / worst['xclock']:.2f}" if worst["xclock"] else "-", "x",
                 "-"))
    rows.append((f"idle CPU, second hands shown, tikupage ({IDLE_SECONDS} s)", f"{cpu[0]:.3f}",
                 "% of a core", "-"))
    rows.append((f"idle CPU, xclock -update 1 ({IDLE_SECONDS} s)", f"{cpu[1]:.3f}",
                 "% of a core", "-"))
    rows.append(("idle CPU, second hands shown, tikupage / xclock -update 1",
                 f"{cpu[0] / cpu[1]:.2f}" if cpu[1] else "-", "x", "<= 1.2"))
    rows.append(("resident memory, tikupage", f"{rss[0] / 1024:.1f}", "MiB", "<= 38.1 (40 MB)"))
    rows.append(("resident memory, xclock -update 1", f"{rss[1] / 1024:.1f}", "MiB", "-"))
    for web_clocks, (quiet_cpu, woken) in minutes.items():
        case = f"second hands hidden, web clocks {'on' if web_clocks else 'off'}"
        rows.append((f"idle CPU, {case}, tikupage ({IDLE_SECONDS} s)", f"{quiet_cpu[0]:.4f}",
                     "% of a core", "-"))
        rows.append((f"idle CPU, plain xclock beside it ({IDLE_SECONDS} s)",
                     f"{quiet_cpu[1]:.4f}", "% of a core", "-"))
        rows.append((f"idle CPU, {case}, tikupage / plain xclock",
                     f"{quiet_cpu[0] / quiet_cpu[1]:.2f}" if quiet_cpu[1] else "-", "x",
                     "<= 1.0"))
        rows.append((f"main-thread wake-ups, {case}, tikupage (strace {WAKEUP_MINUTES} min)",
                     f"{woken[0]:.1f}", "per minute", "<= 2"))
        rows.append((f"main-thread wake-ups, plain xclock beside it (strace {WAKEUP_MINUTES} min)",
                     f"{woken[1]:.1f}", "per minute", "-"))
    rows.extend(headless_writer.rows(headless, HEADLESS_SECONDS))

    header = ("measure", "value", "unit", "target")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(4)]
    line = lambda r: "  ".join([r[0].ljust(widths[0]), r[1].rjust(widths[1]),
                                r[2].ljust(widths[2]), r[3]]).rstrip()
    print(line(header))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))
    notes = [
        f"Times: median of {REPETITIONS} repetitions, wall time per call (Google Benchmark JSON "
        f"in {os.path.relpath(RESULTS)}/). Page and settings writes go to a temporary folder and "
        "wait for fdatasync before the rename.",
        f"Start-up: from launching {os.path.relpath(BUILD)}/tikupage to its first paint handed to "
        f"the X server (TIKU_REPORT_FIRST_PAINT), Xvfb {DISPLAY}, no window manager, one D-Bus "
        f"session bus of the bench's own for both programs (as on a desktop); {STARTS} "
        f"starts, {min(starts):.0f}..{max(starts):.0f} ms; xclock from launch to its window's "
        f"MapNotify, {min(clock_starts):.0f}..{max(clock_starts):.0f} ms; the bare Qt window "
        f"(bench_qt_window_floor: seven labels in a row) to the first paint it reports alike, "
        f"{min(floor_starts):.0f}..{max(floor_starts):.0f} ms. The hands are drawn at "
        "the first one-second tick, after this paint.",
        f"Redraw lag: X Damage events on each program's windows as a separate X client reads "
        f"them, over {LAG_SECONDS} s; events less than 200 ms apart form one redraw, its lag is "
        "the time after the wall-clock second it began in; the first and last second are left "
        "out.",
        f"Idle: seven clocks with second hands beside xclock -update 1, then without them (the "
        f"ShowSeconds record 0) beside plain xclock, which draws once a minute, with the web "
        f"clocks off and on (Run pressed on the control panel at the start, a 10 KB page written "
        f"each minute); {IDLE_SECONDS} s after {SETTLE_SECONDS} s settling (without second "
        f"hands {QUIET_SETTLE_SECONDS} s after the launch: past the toolkit's pixmap cache "
        f"clean-up 30 s after the first drawing), time on a CPU of all threads from "
        f"/proc/PID/task/*/schedstat; resident = VmRSS at the end. Wake-ups: the main thread's "
        f"waits (strace -ff -T, poll and its kin) that ended a sleep, by their time-out or by "
        f"input after 1 ms or more, over {WAKEUP_MINUTES} whole minutes after the CPU count.",
        "AutoSet error: the time the fake clock setter is asked to set minus the machine's real "
        "clock at that call, the source being tests/support/http_peer.py on loopback serving "
        "the same clock in whole seconds; up to five replies timed to straddle its change of "
        "second (the second line: one reply, its second + 0.5 s + half the round trip).",
        "Load average before/after: " + " ".join(f"{x:.2f}" for x in load_before) + " / " +
        " ".join(f"{x:.2f}" for x in load_after) + f" on {os.cpu_count()} cores.",
    ]
    if unsteady:
        notes.insert(1, "Spread over 25% between repetitions (coefficient of variation): " +
                     "; ".join(unsteady) + ".")
    print()
    for note in notes:
        print(textwrap.fill(note, 100, subsequent_indent="  ", break_on_hyphens=False))

if __name__ == "__main__":
    main()

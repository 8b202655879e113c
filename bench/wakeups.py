"""Counts a program's wake-ups from outside with strace: the times a thread's blocking waits
(poll, ppoll, epoll_wait, select and their kin) ended after it had slept, woken by a time-out or
by input. A wait with a zero time-out only looks; one that finds its file ready at once (Xlib's
poll before each write to the display) or within a millisecond (a reply of the X server) goes on
with the work of the same wake-up; a wait still under way when the trace ends has not returned.
Used by bench_report.py."""
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

CALLS = "poll,ppoll,epoll_wait,epoll_pwait,epoll_pwait2,select,pselect6,restart_syscall"
# Waits that return sooner than this after input went on with the same wake-up's work.
SAME_WAKEUP_S = 0.001
# strace -T: "poll(...) = 1 ([...]) <0.000015>"; a wait cut off by the detach ends "= ?".
_CALL = re.compile(r"^(\w+)\((.*)\) += (-?\d+)(?: .*)? <(\d+\.\d+)>$")
# Where each call's time-out is among its arguments: a number (milliseconds, negative: for ever)
# or a struct (NULL: for ever).
_TIMEOUT_AT = {"poll": 2, "ppoll": 2, "epoll_wait": 3, "epoll_pwait": 3, "epoll_pwait2": 3,
               "select": 4, "pselect6": 4}


def _arguments(text):
    """strace's argument list split at its top-level commas."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "[{(":
            depth += 1
        elif c in "]})":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    parts.append(text[start:].strip())
    return parts


def _woke(name, args, result, seconds):
    """Whether one returned call of the list above ended a sleep."""
    if name == "restart_syscall":
        return True  # a wait under way when the trace began, and now ended
    at = _TIMEOUT_AT.get(name)
    arguments = _arguments(args)
    if at is None or at >= len(arguments):
        return False
    timeout = arguments[at]
    if timeout == "0" or re.fullmatch(r"\{tv_sec=0, tv_[nu]sec=0\}", timeout):
        return False
    return result == 0 or seconds >= SAME_WAKEUP_S  # its time-out came, or input woke it


def count(lines):
    """Wake-ups in the strace -T lines of one thread (strace -ff writes a file per thread)."""
    n = 0
    for line in lines:
        m = _CALL.match(line.rstrip("\n"))
        if m and _woke(m.group(1), m.group(2), int(m.group(3)), float(m.group(4))):
            n += 1
    return n


def trace(pids, seconds, all_threads=False):
    """Traces the given processes at once for `seconds`: {pid: wake-ups}, of the main thread
    (whose thread id is the process id: the event loop that draws and keeps the clocks) unless
    all_threads."""
    folder = tempfile.mkdtemp(prefix="tiku-strace-")
    tracers = []
    try:
        for pid in pids:
            # -ff: a file per thread, named by its id; the main thread's is PID.PID.
            tracers.append(subprocess.Popen(
                ["strace", "-qq", "-f", "-ff", "-T", "-e", "trace=" + CALLS, "-p", str(pid),
                 "-o", os.path.join(folder, str(pid))],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(seconds)
        for tracer in tracers:
            tracer.send_signal(signal.SIGINT)
        for tracer in tracers:
            tracer.wait(10)
        result = {}
        for pid in pids:
            files = (glob.glob(os.path.join(folder, f"{pid}.*")) if all_threads else
                     [os.path.join(folder, f"{pid}.{pid}")])
            total = 0
            for name in files:
                if os.path.exists(name):
                    with open(name) as f:
                        total += count(f)
            result[pid] = total
        return result
    finally:
        for tracer in tracers:
            if tracer.poll() is None:
                tracer.kill()
                tracer.wait()
        shutil.rmtree(folder, ignore_errors=True)

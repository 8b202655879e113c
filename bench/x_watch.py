"""Watches programs from outside, as an X client of the same display: when a launched program
maps its first window, and when its windows are drawn on (X Damage events), so redraws can be
set against the wall-clock second; and a click, as a user's. Used by bench_report.py."""
import select
import subprocess
import time

from Xlib import X, display as xdisplay
from Xlib.ext import xtest

REPORT_RAW_RECTANGLES = 0  # one event per drawing request


def _now_ns():
    return time.clock_gettime_ns(time.CLOCK_REALTIME)


def first_map_ms(display_name, argv, env):
    """Launches argv and returns (process, ms from the launch to its first window mapped)."""
    d = xdisplay.Display(display_name)
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    started = time.monotonic_ns()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            while d.pending_events():
                e = d.next_event()
                if e.type == X.MapNotify:
                    return proc, (time.monotonic_ns() - started) / 1e6
            select.select([d.fileno()], [], [], 0.05)
        raise RuntimeError(f"{argv[0]} mapped no window")
    finally:
        d.close()


def _windows(d, window):
    yield window
    for child in window.query_tree().children:
        yield from _windows(d, child)


def _title(w):
    try:
        name = w.get_wm_name()
        return name if isinstance(name, str) else (name or b"").decode("latin-1")
    except Exception:
        return ""


def _class(w):
    try:
        return w.get_wm_class() or ()
    except Exception:
        return ()


def find_top_level(display_name, predicate, timeout=10):
    """The first top-level window for which predicate(title, wm_class) holds, by id."""
    d = xdisplay.Display(display_name)
    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for w in d.screen().root.query_tree().children:
                if w.get_attributes().map_state == X.IsViewable and predicate(_title(w), _class(w)):
                    return w.id
            time.sleep(0.05)
        return None
    finally:
        d.close()


def click(display_name, window_id, x, y):
    """Raises a top-level window and clicks the first button at (x, y) inside it, as a user's
    mouse would (XTEST)."""
    d = xdisplay.Display(display_name)
    try:
        if not d.has_extension("XTEST"):
            raise RuntimeError("the X server has no XTEST extension")
        window = d.create_resource_object("window", window_id)
        window.configure(stack_mode=X.Above)
        at = d.screen().root.translate_coords(window, x, y)
        xtest.fake_input(d, X.MotionNotify, x=at.x, y=at.y)
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
        d.sync()
    finally:
        d.close()


def damage_times(display_name, windows, seconds):
    """Wall-clock times (ns) at which each named top-level window or any window inside it was
    drawn on, over `seconds`: {name: [ns, ...]}. The time is when the watcher read the event, so
    it can only come late, never early."""
    d = xdisplay.Display(display_name)
    if not d.has_extension("DAMAGE"):
        raise RuntimeError("the X server has no Damage extension")
    d.damage_query_version()
    owner = {}
    for name, wid in windows.items():
        for w in _windows(d, d.create_resource_object("window", wid)):
            w.damage_create(REPORT_RAW_RECTANGLES)
            owner[w.id] = name
    d.sync()
    times = {name: [] for name in windows}
    end = time.monotonic() + seconds
    try:
        # Both programs draw every second, so the loop reaches its end soon after the watch.
        while time.monotonic() < end:
            e = d.next_event()
            stamp = _now_ns()
            # By name: the library registers its own copy of the event class.
            if type(e).__name__ == "DamageNotify" and e.drawable.id in owner:
                times[owner[e.drawable.id]].append(stamp)
    finally:
        d.close()
    return times


def redraw_seconds(stamps, gap_ns=200_000_000):
    """Groups drawing events into redraws (events closer than gap_ns belong to one) and returns
    (lags in ms after the wall-clock second of each redraw, seconds with no redraw, seconds with
    more than one), leaving out the first and last second of the watch."""
    if not stamps:
        return [], 0, 0
    starts = [stamps[0]]
    for previous, t in zip(stamps, stamps[1:]):
        if t - previous > gap_ns:
            starts.append(t)
    sec = 1_000_000_000
    first, last = stamps[0] // sec + 1, stamps[-1] // sec - 1
    per_second = {}
    lags = []
    for t in starts:
        s = t // sec
        if first <= s <= last:
            per_second[s] = per_second.get(s, 0) + 1
            lags.append((t - s * sec) / 1e6)
    skipped = sum(1 for s in range(first, last + 1) if s not in per_second)
    twice = sum(1 for n in per_second.values() if n > 1)
    return lags, skipped, twice

#!/usr/bin/python3
"""The system's time service (timedated) for the tests: a private D-Bus daemon in WORKDIR with
python3-dbusmock's timedated template on it, standing for the system bus.

Usage: time_service_peer.py WORKDIR [--ntp] [--delay SECONDS] [--refuse]
  --ntp       the service keeps the clock by NTP (properties NTP and NTPSynchronized true)
  --delay S   SetTime answers after S seconds, as while polkit asks the user
  --refuse    SetTime answers with polkit's refusal
Prints the bus address as the first line. Every SetTime call is appended to WORKDIR/calls.txt
as "SetTime <usec_utc> <relative> <interactive>" when it arrives. Ends both processes when
ended itself.
"""
import json
import os
import ctypes
import signal
import subprocess
import sys
import time

import dbus

NAME, PATH, IFACE = "org.freedesktop.timedate1", "/org/freedesktop/timedate1", \
    "org.freedesktop.timedate1"

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={work}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def die_with_parent():
    """In the child: end when this helper ends, even when it is killed outright."""
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def main():
    args = sys.argv[1:]
    if not args or not os.path.isdir(args[0]):
        sys.exit("usage: time_service_peer.py WORKDIR [--ntp] [--delay S] [--refuse]")
    work = os.path.abspath(args[0])
    ntp = "--ntp" in args
    refuse = "--refuse" in args
    delay = float(args[args.index("--delay") + 1]) if "--delay" in args else 0.0

    conf = os.path.join(work, "bus.conf")
    with open(conf, "w") as f:
        f.write(CONFIG.format(work=work))
    children = []

    def stop(*_):
        for child in reversed(children):
            child.terminate()
        for child in children:
            try:
                child.wait(2)
            except subprocess.TimeoutExpired:
                child.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    daemon = subprocess.Popen(["dbus-daemon", "--config-file=" + conf, "--nofork",
                               "--print-address"], stdout=subprocess.PIPE, text=True,
                              preexec_fn=die_with_parent)
    children.append(daemon)
    address = daemon.stdout.readline().strip()
    if not address:
        stop()
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address, DBUS_SESSION_BUS_ADDRESS=address)
    mock = subprocess.Popen([sys.executable, "-m", "dbusmock", "--system", "--template",
                             "timedated", "-p", json.dumps({"NTP": ntp})], env=env,
                            stdout=subprocess.DEVNULL,
                             preexec_fn=die_with_parent)
    children.append(mock)
    bus = dbus.bus.BusConnection(address)
    deadline = time.time() + 10
    while not bus.name_has_owner(NAME):
        if time.time() > deadline or mock.poll() is not None:
            stop()
        time.sleep(0.05)

    calls = os.path.join(work, "calls.txt")
    code = ("open(%r, 'a').write('SetTime %%d %%d %%d\\n' %% (args[0], args[1], args[2])); " %
            calls)
    if delay > 0:
        code += "__import__('time').sleep(%r); " % delay
    if refuse:
        code += ("raise dbus.exceptions.DBusException('Access denied', "
                 "name='org.freedesktop.DBus.Error.AccessDenied')")
    bus.get_object(NAME, PATH).AddMethod(IFACE, "SetTime", "xbb", "", code,
                                         dbus_interface="org.freedesktop.DBus.Mock")
    print(address, flush=True)
    signal.pause()


if __name__ == "__main__":
    main()

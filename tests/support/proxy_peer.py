#!/usr/bin/python3
"""A named HTTP proxy for the tests: tinyproxy on loopback with its own configuration.

Usage: proxy_peer.py WORKDIR
Starts tinyproxy in the foreground on 127.0.0.1 on a free port, configured in WORKDIR, prints
the port as the first line once it accepts connections, and stops it when ended itself.
"""
import os
import shutil
import ctypes
import signal
import socket
import subprocess
import sys
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def die_with_parent():
    """In the child: end when this helper ends, even when it is killed outright."""
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: proxy_peer.py WORKDIR")
    work = os.path.abspath(sys.argv[1])
    binary = shutil.which("tinyproxy") or "/usr/bin/tinyproxy"
    if not os.path.exists(binary):
        sys.exit("tinyproxy is not installed")
    port = free_port()
    conf = os.path.join(work, "tinyproxy.conf")
    with open(conf, "w") as f:
        f.write(f"Port {port}\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\n"
                f"MaxClients 20\nLogLevel Warning\nLogFile \"{work}/tinyproxy.log\"\n"
                f"PidFile \"{work}/tinyproxy.pid\"\nDisableViaHeader Yes\n")
    proxy = subprocess.Popen([binary, "-d", "-c", conf], stdout=subprocess.DEVNULL,
                             preexec_fn=die_with_parent)

    def stop(*_):
        proxy.terminate()
        try:
            proxy.wait(2)
        except subprocess.TimeoutExpired:
            proxy.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    deadline = time.time() + 10
    while True:
        if proxy.poll() is not None:
            sys.exit("tinyproxy ended at start, status %d" % proxy.returncode)
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            break
        except OSError:
            if time.time() > deadline:
                stop()
            time.sleep(0.05)
    print(port, flush=True)
    proxy.wait()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""HTTP peer for the tests: a time source, an update server and a source of broken replies.

Usage: http_peer.py ROOT
Listens on 127.0.0.1 on an ephemeral port and prints the port as the first line on stdout,
then one line "REQ <method> <target>" for every request it receives (a proxy request shows its
absolute target). Files are served from ROOT. Special paths:
  /slow?ms=N          waits N ms, then answers "slow"
  /big?bytes=N        N bytes ("0123456789" repeated); &length=0 leaves out Content-Length
  /status?code=N      answers with status N
  /redirect?n=N       redirects to /redirect?n=N-1 until n is 0, which answers "arrived"
  /close              promises 1000 bytes, sends 10 and closes the connection
  /drip?ms=N&bytes=M  promises M bytes (default 100) and sends one every N ms (default 200)
  .../cgi-bin/date and .../cgi-bin/date.cgi
                      a one-line date text: ?text=... when given, else the file ROOT/date.txt,
                      else the present UTC time as `date` writes it
Every reply carries a Date header with the present time; on any path, ?date=VALUE sends VALUE
instead and ?date=none leaves the header out.
"""
import os
import sys
import threading
import time
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

OUTPUT_LOCK = threading.Lock()


class Handler(SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def send_header(self, keyword, value):
        if keyword.lower() == "date" and self.date_value is not None:
            if self.date_value == "none":
                return
            value = self.date_value
        super().send_header(keyword, value)

    def send_text(self, body, status=200, content_type="text/plain", length=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        # One write per line under a lock: requests served on parallel threads must not
        # interleave their lines.
        with OUTPUT_LOCK:
            sys.stdout.write("REQ %s %s\n" % (self.command, self.path))
            sys.stdout.flush()
        parts = urlsplit(self.path)
        path = parts.path
        query = {k: v[-1] for k, v in parse_qs(parts.query, keep_blank_values=True).items()}
        self.date_value = query.get("date")
        if path == "/slow":
            time.sleep(int(query.get("ms", "1000")) / 1000.0)
            self.send_text(b"slow")
        elif path == "/big":
            n = int(query.get("bytes", "0"))
            body = (b"0123456789" * (n // 10 + 1))[:n]
            self.send_text(body, content_type="application/octet-stream",
                           length=query.get("length", "1") != "0")
        elif path == "/status":
            code = int(query.get("code", "200"))
            self.send_text(("status %d" % code).encode(), status=code)
        elif path == "/redirect":
            n = int(query.get("n", "0"))
            if n <= 0:
                self.send_text(b"arrived")
                return
            self.send_response(302)
            self.send_header("Location", "/redirect?n=%d" % (n - 1))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/drip":
            n = int(query.get("bytes", "100"))
            pause = int(query.get("ms", "200")) / 1000.0
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(n))
            self.end_headers()
            for _ in range(n):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(pause)
        elif path == "/close":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        elif path.endswith("/cgi-bin/date") or path.endswith("/cgi-bin/date.cgi"):
            self.send_text(self.date_text())
        else:
            # Serve files by their path alone, also for a request that came as a proxy request.
            self.path = path
            super().do_GET()

    def date_text(self):
        query = parse_qs(urlsplit(self.path).query, keep_blank_values=True)
        if "text" in query:
            return (query["text"][-1] + "\n").encode("latin-1")
        stored = os.path.join(self.directory, "date.txt")
        if os.path.exists(stored):
            with open(stored, "rb") as f:
                return f.read()
        return time.strftime("%a %b %e %H:%M:%S UTC %Y\n", time.gmtime()).encode()


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gives up (cancel, time-out, size cap) is part of the tests.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: http_peer.py ROOT")
    root = os.path.abspath(sys.argv[1])

    def handler(*args, **kwargs):
        return Handler(*args, directory=root, **kwargs)

    server = Server(("127.0.0.1", 0), handler)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

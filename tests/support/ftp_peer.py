#!/usr/bin/python3
"""FTP peer for the tests, on Debian's python3-pyftpdlib.

Usage: ftp_peer.py ROOT USER PASSWORD [--read-limit BYTES_PER_SECOND] [--no-rename-over]
                   [--echo-password]
Listens on 127.0.0.1 on an ephemeral port and prints the port as the first line on stdout.
USER logs in with PASSWORD, with every right, in ROOT.
  --read-limit       receives uploads at no more than this many bytes a second
  --no-rename-over   refuses to rename onto an existing file, as some servers do
  --echo-password    repeats a wrong password in its refusal, as a careless server might
"""
import argparse
import logging
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class RefusingRenameHandler(FTPHandler):
    def ftp_RNTO(self, path):
        if self._rnfr and os.path.exists(path):
            self._rnfr = None
            self.respond("550 File exists.")
            return None
        return super().ftp_RNTO(path)


class EchoingHandler(FTPHandler):
    def ftp_PASS(self, line):
        try:
            self.authorizer.validate_authentication(self.username, line, self)
        except Exception:
            self.respond("530 Password %s is not valid." % line)
            self.username = ""
            return
        return super().ftp_PASS(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--no-rename-over", action="store_true")
    parser.add_argument("--echo-password", action="store_true")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, os.path.abspath(args.root), perm="elradfmwMT")

    handler = FTPHandler
    if args.no_rename_over:
        handler = RefusingRenameHandler
    elif args.echo_password:
        handler = EchoingHandler
    handler.authorizer = authorizer
    handler.banner = "test peer ready"
    if args.read_limit > 0:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.read_limit
        handler.dtp_handler = dtp

    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()

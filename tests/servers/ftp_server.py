#!/usr/bin/env python3
"""Loopback FTP server for tests (pyftpdlib).

One user with full rights on --root; prints the port it listens on as the
first line of standard output.

Variants for the tests of FTP clients:
  --list-only        no MLST/MLSD: clients must read LIST answers
  --listing FILE     every LIST or MLSD answer is the bytes of FILE (names a
                     real folder could not hold)
  --refuse NAME      STOR of a file named NAME is refused with 553
                     (repeatable)
  --break-after N    a STOR breaks off with 426 once N bytes have come
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, proto_cmds
from pyftpdlib.servers import FTPServer


def make_handler(args):
    listing = None
    if args.listing:
        with open(args.listing, "rb") as f:
            listing = f.read()
    refused = set(args.refuse or [])

    class Handler(FTPHandler):
        def _push_fixed_listing(self, path):
            self.push_dtp_data(listing, isproducer=False, cmd="LIST")

        def ftp_LIST(self, path):
            if listing is None:
                return FTPHandler.ftp_LIST(self, path)
            return self._push_fixed_listing(path)

        def ftp_MLSD(self, path):
            if listing is None:
                return FTPHandler.ftp_MLSD(self, path)
            return self._push_fixed_listing(path)

        def ftp_STOR(self, file, mode="w"):
            if os.path.basename(file) in refused:
                self.respond("553 Can't open that file: not allowed.")
                return
            return FTPHandler.ftp_STOR(self, file, mode)

    if args.break_after is not None:
        class BreakingDTP(DTPHandler):
            def handle_read(self):
                DTPHandler.handle_read(self)
                if self.receive and self.tot_bytes_received > args.break_after and not self._closed:
                    self._resp = ("426 Connection closed; transfer aborted.", logging.debug)
                    self.close()

            handle_read_event = handle_read

        Handler.dtp_handler = BreakingDTP
    if args.list_only:
        Handler.proto_cmds = {k: v for k, v in proto_cmds.items() if k not in ("MLSD", "MLST")}
    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="tester")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--list-only", action="store_true")
    parser.add_argument("--listing")
    parser.add_argument("--refuse", action="append")
    parser.add_argument("--break-after", type=int)
    args = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    handler = make_handler(args)
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The Linux start-up benchmark's page server: on 127.0.0.1 and a given
port, answers every GET with the fixed page bench/gtk/page.html, whatever
the address (the programs ask for their own query addresses), except
/loaded, which the page calls once loaded: its time (CLOCK_MONOTONIC, in
milliseconds) is appended to the log file, one line a call.

Usage: page_server.py PORT LOG_FILE
"""
import http.server
import os
import sys
import time

PAGE = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.html"), "rb").read()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/loaded"):
            with open(self.server.log, "a") as log:
                log.write("%.3f\n" % (time.monotonic_ns() / 1e6))
            self.send_response(204)
            self.end_headers()
            return
        if self.path.startswith("/favicon"):
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(PAGE)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(PAGE)

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
    server.log = sys.argv[2]
    print("ready", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

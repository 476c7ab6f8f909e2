#!/usr/bin/env python3
"""Serves the browser build on the loopback address with the headers a page needs for shared
memory (the game's threads): cross-origin opener and embedder policies. Nothing is cached, so a
rebuilt page is what the next load gets.

    web_serve.py FOLDER PORT
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def server(folder, port):
    handler = functools.partial(Handler, directory=folder)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


if __name__ == "__main__":
    httpd = server(sys.argv[1], int(sys.argv[2]))
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass

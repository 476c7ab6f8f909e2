#!/usr/bin/env python3
"""Serves the browser build with the headers a page needs for shared memory (the game's
threads): cross-origin opener and embedder policies. A file built with compressed copies beside
it (FILE.zst, FILE.gz) is sent as the best copy the browser takes, with its encoding. Every answer is
checked again on the next load (no-cache), so a rebuilt page is what the next load gets.

    web_serve.py FOLDER PORT [HOST]    HOST defaults to the loopback address
"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    # The copies beside a file, best first: Zstandard, then gzip.
    ENCODINGS = (("zstd", ".zst"), ("gzip", ".gz"))

    def send_head(self):
        path = self.translate_path(self.path)
        taken = {part.split(";")[0].strip()
                 for part in self.headers.get("Accept-Encoding", "").split(",")}
        self.encoded = next(((name, path + ext) for name, ext in self.ENCODINGS
                             if name in taken and os.path.isfile(path + ext)), None)
        if not self.encoded:
            return super().send_head()
        try:
            f = open(self.encoded[1], "rb")
        except OSError:
            self.send_error(404)
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", self.encoded[0])
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def server(folder, port, host="127.0.0.1"):
    handler = functools.partial(Handler, directory=folder)
    return http.server.ThreadingHTTPServer((host, port), handler)


if __name__ == "__main__":
    httpd = server(sys.argv[1], int(sys.argv[2]), sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1")
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass

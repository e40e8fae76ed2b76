#!/usr/bin/env python3
"""A local stand-in for the maker's web service, for tests only.

Serves the API under /api/v1/ and files under /files/ on 127.0.0.1 (port 0:
it prints the port it got on its first line). Replies are signed the way the
service signs them: PL-Auth = Base64(HMAC-SHA-256(key || nonce, body)), with
the nonce taken from the request's PL-Auth header. Each request is logged as
one JSON line. Behaviour per test comes from a JSON control file read anew on
every request:

  {"keys": [five hex keys], "sign_with": 0..4,
   "release": {...}, "catalogue": [...], "news": <any JSON value>,
   "faults": {"<path prefix>": "404" | "no_auth" | "wrong_key" | "stale_nonce"
              | "changed_body" | "no_length" | "short" | "wrong_bytes"
              | "no_answer" | "stall" | "pause_999" | "huge_length"},
   "delay_ms": 0, "pause_ms": 0}
"""
import argparse
import base64
import hashlib
import hmac
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ARGS = None
LOG_LOCK = threading.Lock()


def control():
    try:
        with open(ARGS.control, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def sign(key_hex, nonce, body):
    return base64.b64encode(hmac.new(bytes.fromhex(key_hex) + nonce, body, hashlib.sha256).digest()).decode()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        started = time.time()
        ctl = control()
        fault = None
        for prefix, name in ctl.get("faults", {}).items():
            if self.path.startswith(prefix):
                fault = name
        if ctl.get("delay_ms"):
            time.sleep(ctl["delay_ms"] / 1000.0)
        # Logged before the reply goes out, so a client that has its reply
        # finds its request in the log.
        entry = {"path": self.path, "headers": {k: v for k, v in self.headers.items()},
                 "start": started, "end": time.time()}
        with LOG_LOCK, open(ARGS.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")
        if self.path.startswith("/files/"):
            self.serve_file(ctl, fault)
        else:
            self.serve_api(ctl, fault)

    def api_body(self, ctl, path):
        host = self.headers.get("Host", "127.0.0.1")
        scheme = "https" if ARGS.cert else "http"
        parts = [p for p in path.split("/") if p]
        if parts[:4] == ["editors", "PLLoquen", "latest", "linux"]:
            return json.dumps(ctl.get("release", {})).encode()
        if parts == ["voices"]:
            return json.dumps(ctl.get("catalogue", [])).encode()
        if parts == ["news"]:
            return json.dumps(ctl.get("news", [])).encode()
        if len(parts) == 4 and parts[3] == "download":
            name = urllib.parse.unquote(parts[1])
            return f"{scheme}://{host}/files/{urllib.parse.quote(name)}".encode()
        return None

    def serve_api(self, ctl, fault):
        if fault == "no_answer":
            time.sleep(ctl.get("pause_ms", 3000) / 1000.0)
            self.close_connection = True
            return
        path = self.path.split("?")[0]
        if not path.startswith("/api/v1/"):
            self.send_error(404)
            return
        body = self.api_body(ctl, path[len("/api/v1/"):])
        if body is None or fault == "404":
            self.send_error(404)
            return
        keys = ctl.get("keys", [])
        key = keys[ctl.get("sign_with", 0)] if keys else "00" * 32
        try:
            nonce = base64.b64decode(self.headers.get("PL-Auth", ""), validate=True)
        except ValueError:
            nonce = b""
        if fault == "stale_nonce":
            nonce = os.urandom(32)
        if fault == "wrong_key":
            key = os.urandom(32).hex()
        signature = sign(key, nonce, body)
        if fault == "changed_body":
            body = body + b" "
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if fault != "no_auth":
            self.send_header("PL-Auth", signature)
        if fault == "no_length":
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            self.wfile.write(body)
            return
        if fault == "huge_length":
            self.send_header("Content-Length", str(2 * 1024 * 1024))
            self.end_headers()
            self.wfile.write(body)
            self.close_connection = True
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if fault == "stall":
            self.wfile.flush()
            time.sleep(ctl.get("pause_ms", 3000) / 1000.0)
            self.close_connection = True
            return
        self.wfile.write(body)

    def serve_file(self, ctl, fault):
        name = urllib.parse.unquote(self.path[len("/files/"):].split("?")[0])
        target = os.path.join(ARGS.root, os.path.basename(name))
        if fault == "404" or not os.path.isfile(target):
            self.send_error(404)
            return
        with open(target, "rb") as f:
            data = f.read()
        if fault == "wrong_bytes":
            data = bytes(b ^ 0xFF for b in data)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if fault == "no_length":
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            self.wfile.write(data)
            return
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if fault == "short":
            self.wfile.write(data[: len(data) // 2])
            self.close_connection = True
            return
        if fault == "pause_999":
            self.wfile.write(data[:999])
            self.wfile.flush()
            time.sleep(ctl.get("pause_ms", 1500) / 1000.0)
            self.wfile.write(data[999:])
            return
        self.wfile.write(data)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--control", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    ARGS = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if ARGS.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(ARGS.cert, ARGS.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

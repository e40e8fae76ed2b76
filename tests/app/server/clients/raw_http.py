"""Raw-socket HTTP scenarios against a test server on loopback.

Usage: raw_http.py <scenario> <host> <port> (fd_exhaustion also takes the
server's process id). Prints what it saw and exits
with 0 when the server behaved as expected, 1 otherwise. Every socket has a
time-out, so a scenario never runs unbounded.
"""
import json
import os
import socket
import sys
import threading
import time


def connect(host, port, timeout=10.0):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    s = socket.socket(family, socket.SOCK_STREAM)
    s.settimeout(timeout)
    s.connect((host, port))
    return s


class Reader:
    """Reads responses one by one from a socket, keeping what follows."""

    def __init__(self, s):
        self.s = s
        self.data = b""

    def response(self):
        """One response (header and Content-Length body); None on close."""
        while b"\r\n\r\n" not in self.data:
            chunk = self.s.recv(65536)
            if not chunk:
                return None
            self.data += chunk
        head, _, rest = self.data.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        fields = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            fields[name.strip().lower()] = value.strip()
        length = int(fields.get("content-length", "0"))
        while len(rest) < length:
            chunk = self.s.recv(65536)
            if not chunk:
                break
            rest += chunk
        self.data = rest[length:]
        return {"status": int(lines[0].split()[1]), "version": lines[0].split()[0], "fields": fields,
                "body": rest[:length]}


def read_response(s):
    return Reader(s).response()


def closed_without_answer(s):
    try:
        return s.recv(65536) == b""
    except (ConnectionResetError, BrokenPipeError):
        return True


def peer_closed(s):
    """True when the server shut its sending side (recv gives end of stream)."""
    try:
        return s.recv(1) == b""
    except socket.timeout:
        return False
    except ConnectionResetError:
        return True


def request(target, version="HTTP/1.1", extra=""):
    return ("GET %s %s\r\nHost: localhost\r\n%s\r\n" % (target, version, extra)).encode()


failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def pipelined(host, port):
    s = connect(host, port)
    s.sendall(request("/first") + request("/second"))
    reader = Reader(s)
    first = reader.response()
    second = reader.response()
    expect(first is not None and first["body"] == b"target:/first body:0", "first answer first")
    expect(second is not None and second["body"] == b"target:/second body:0", "second answer second")
    s.close()


def refused(s, status, what):
    """Expects a problem+json answer of the status, with a detail, then the close."""
    answer = read_response(s)
    ok = answer is not None and answer["status"] == status
    if ok:
        try:
            body = json.loads(answer["body"])
        except ValueError:
            body = {}
        ok = (answer["fields"].get("content-type") == "application/problem+json" and
              answer["fields"].get("connection", "").lower() == "close" and
              body.get("status") == status and bool(body.get("detail")))
    expect(ok, "%s: %d problem+json with detail (got %s)" % (what, status, answer and answer["status"]))
    expect(peer_closed(s), what + ": connection closed after the answer")


def served_after(host, port, what):
    s = connect(host, port, timeout=5)
    s.sendall(request("/after"))
    answer = read_response(s)
    expect(answer is not None and answer["status"] == 200, "a request after %s is answered" % what)
    s.close()


def body_limit(host, port):
    for size, answered in ((1048576, True), (1048577, False)):
        s = connect(host, port)
        head = ("POST /body HTTP/1.1\r\nHost: localhost\r\nContent-Length: %d\r\n\r\n" % size).encode()
        s.sendall(head + b"x" * size)
        if answered:
            answer = read_response(s)
            expect(answer is not None and answer["status"] == 200 and
                   answer["body"] == ("target:/body body:%d" % size).encode(), "%d bytes answered" % size)
        else:
            refused(s, 413, "%d bytes" % size)
        s.close()
    # A chunked body grows over the limit only while it is read.
    s = connect(host, port)
    chunk = b"x" * 65536
    s.sendall(b"POST /body HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n" +
              (b"10000\r\n" + chunk + b"\r\n") * 17 + b"0\r\n\r\n")
    refused(s, 413, "chunked body over 1 MiB")
    s.close()
    served_after(host, port, "the bodies over the limit")


def header_limit(host, port):
    s = connect(host, port)
    s.sendall(request("/h", extra="X-Long: %s\r\n" % ("a" * 8200)))
    refused(s, 431, "header over 8 KiB")
    s.close()
    s = connect(host, port)
    s.sendall(request("/h", extra="X-Long: %s\r\n" % ("a" * 7000)))
    answer = read_response(s)
    expect(answer is not None and answer["status"] == 200, "header under 8 KiB answered")
    s.close()


def malformed(host, port):
    chunked = b"POST /c HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n"
    cases = [
        ("bad request line", b"GET /x HTTP/9.Z\r\nHost: localhost\r\n\r\n"),
        ("no target", b"GET  HTTP/1.1\r\nHost: localhost\r\n\r\n"),
        ("bad method", b"G(T /x HTTP/1.1\r\nHost: localhost\r\n\r\n"),
        ("header without colon", b"GET /x HTTP/1.1\r\nHost: localhost\r\nBroken header\r\n\r\n"),
        ("space before colon", b"GET /x HTTP/1.1\r\nHost : localhost\r\n\r\n"),
        ("bad content length", b"POST /x HTTP/1.1\r\nHost: localhost\r\nContent-Length: 12a\r\n\r\n"),
        ("conflicting lengths",
         b"POST /x HTTP/1.1\r\nHost: localhost\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"),
        ("bad chunk size", chunked + b"zz\r\nabc\r\n0\r\n\r\n"),
        ("chunk longer than said", chunked + b"2\r\nabcdef\r\n0\r\n\r\n"),
    ]
    for what, data in cases:
        s = connect(host, port)
        s.sendall(data)
        refused(s, 400, what)
        s.close()
    served_after(host, port, "the malformed requests")


def huge_trailer(host, port):
    # A chunked body whose trailer holds one field value of 70,000 bytes: the
    # server may refuse it, but it keeps serving.
    s = connect(host, port)
    head = b"POST /t HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n"
    body = b"1\r\nx\r\n0\r\nX-Trailer: " + b"a" * 70000 + b"\r\n\r\n"
    try:
        s.sendall(head + body)
        s.recv(65536)
    except (ConnectionResetError, BrokenPipeError, socket.timeout):
        pass
    s.close()
    s = connect(host, port, timeout=5)
    s.sendall(request("/after"))
    answer = read_response(s)
    expect(answer is not None and answer["status"] == 200, "a request after the huge trailer is answered")
    s.close()


def idle(host, port):
    results = {}

    def silent():
        s = connect(host, port, timeout=45)
        start = time.monotonic()
        results["silent"] = (peer_closed(s), time.monotonic() - start)

    def after_answer():
        s = connect(host, port, timeout=45)
        s.sendall(request("/x"))
        read_response(s)
        start = time.monotonic()
        results["after"] = (peer_closed(s), time.monotonic() - start)

    threads = [threading.Thread(target=silent), threading.Thread(target=after_answer)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for name in ("silent", "after"):
        closed, seconds = results[name]
        expect(closed and 29.0 <= seconds <= 33.0, "%s connection closed after %.1f s" % (name, seconds))


def close_rules(host, port):
    # (what, request, expect the connection to stay open)
    cases = [
        ("1.1 close, 404", request("/404", extra="Connection: close\r\n"), False),
        ("1.1 close, 503", request("/503", extra="Connection: close\r\n"), True),
        ("1.0, 404", request("/404", "HTTP/1.0"), False),
        ("1.0, 503", request("/503", "HTTP/1.0"), False),
        ("1.1 keep-alive, 404", request("/404"), True),
        ("1.0 keep-alive, 404", request("/404", "HTTP/1.0", "Connection: keep-alive\r\n"), True),
    ]
    for what, data, stays_open in cases:
        s = connect(host, port, timeout=2)
        s.sendall(data)
        answer = read_response(s)
        expect(answer is not None and answer["status"] in (404, 503), what + ": answered")
        if answer is not None and answer["status"] in (404, 503):
            expect(answer["fields"].get("content-type") == "text/plain" and
                   answer["fields"].get("server") == "TestServer/1.0", what + ": text/plain with Server")
        if stays_open:
            s.sendall(request("/again"))
            again = read_response(s)
            expect(again is not None and again["status"] == 200, what + ": connection stays open")
        else:
            expect(peer_closed(s), what + ": connection closed")
        s.close()


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def fd_exhaustion(host, port, pid):
    # The server runs under a low descriptor limit: far more connections than
    # it can hold wait in its backlog. It must not spin on accept meanwhile,
    # and it serves again once they are gone.
    held = [connect(host, port) for _ in range(200)]
    time.sleep(1.0)
    before = cpu_seconds(pid)
    time.sleep(2.0)
    used = cpu_seconds(pid) - before
    expect(used < 0.5, "out of descriptors the server used %.2f s of CPU in 2 s" % used)
    for s in held:
        s.close()
    s = connect(host, port, timeout=20)
    s.sendall(request("/after"))
    answer = read_response(s)
    expect(answer is not None and answer["status"] == 200, "a request after the descriptors came back is answered")
    s.close()


def connection_limit(host, port):
    # 256 connections at most: the ones over the limit are closed at once,
    # and those within it are served.
    held = [connect(host, port, timeout=10) for _ in range(300)]
    held[0].sendall(request("/first"))
    answer = read_response(held[0])
    expect(answer is not None and answer["status"] == 200, "a connection within the limit is served")
    for s in held[-40:]:
        s.settimeout(3)
    closed = sum(1 for s in held[-40:] if peer_closed(s))
    expect(closed == 40, "%d of the last 40 connections over the limit closed at once" % closed)
    for s in held:
        s.close()
    served_after(host, port, "the connections over the limit")


def answers(host, port):
    s = connect(host, port, timeout=3)
    s.sendall(request("/x"))
    answer = read_response(s)
    expect(answer is not None and answer["status"] == 200, "answered on " + host)


scenarios = {"pipelined": pipelined, "body_limit": body_limit, "header_limit": header_limit, "idle": idle,
             "close_rules": close_rules, "answers": answers, "huge_trailer": huge_trailer,
             "malformed": malformed, "connection_limit": connection_limit}

if __name__ == "__main__":
    if sys.argv[1] == "fd_exhaustion":
        fd_exhaustion(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        scenarios[sys.argv[1]](sys.argv[2], int(sys.argv[3]))
    sys.exit(1 if failures else 0)

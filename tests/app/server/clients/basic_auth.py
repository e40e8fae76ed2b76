"""Basic-credential scenarios with python's http.client against a test server.

Usage: basic_auth.py <scenario> <host> <port> <mail> <password>. Exits 0 when
every answer is as expected.
"""
import base64
import http.client
import sys
import threading
import time

failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def get(connection, authorization, target="/api/loqua/v1/languages"):
    headers = {} if authorization is None else {"Authorization": authorization}
    connection.request("GET", target, headers=headers)
    answer = connection.getresponse()
    body = answer.read()
    return answer.status, body, answer


def basic(text):
    return base64.b64encode(text.encode()).decode()


def schemes(host, port, mail, password):
    good = basic(mail + ":" + password)
    cases = [
        ("Basic", "Basic " + good, 200),
        ("basic in lower case", "basic " + good, 200),
        ("BASIC in upper case", "BASIC " + good, 200),
        ("unpadded Base64", "Basic " + good.rstrip("="), 200),
        ("Bearer", "Bearer " + good, 401),
        ("no blank after the scheme", "Basic" + good, 401),
        ("mail in another case", "Basic " + basic(mail.upper() + ":" + password), 401),
        ("wrong password", "Basic " + basic(mail + ":" + password + "x"), 401),
        ("no colon", "Basic " + basic(mail + password), 401),
        ("empty", "Basic ", 401),
    ]
    connection = http.client.HTTPConnection(host, port, timeout=10)
    for what, authorization, status in cases:
        got, body, answer = get(connection, authorization)
        expect(got == status, "%s: %d (wanted %d)" % (what, got, status))
        if got == 401:
            expect(answer.getheader("WWW-Authenticate") == 'Basic realm="Protected Area"' and
                   answer.getheader("Content-Type") == "text/plain" and body == b"Unauthorized" and
                   answer.getheader("Server") is None, what + ": the 401 answer")
            # A 401 closes nothing on HTTP/1.1; reconnect anyway to keep cases apart.
            connection.close()
            connection = http.client.HTTPConnection(host, port, timeout=10)
    got, _, _ = get(connection, None)
    expect(got == 401, "no Authorization header: 401")


def delay(host, port, mail, password):
    good = "Basic " + basic(mail + ":" + password)
    # A wrong user name is refused before any password hash, so the time of
    # a refusal is the server's wait alone.
    bad = "Basic " + basic("nobody:" + password)
    # Another client: another loopback address.
    other = http.client.HTTPConnection(host, port, timeout=20, source_address=("127.0.0.2", 0))
    expect(get(other, good)[0] == 200, "a good login first")
    attacker = http.client.HTTPConnection(host, port, timeout=20)
    # The first five refusals wait for nothing.
    first = []
    for i in range(5):
        start = time.monotonic()
        status = get(attacker, bad)[0]
        first.append(time.monotonic() - start)
        expect(status == 401, "failure %d refused" % (i + 1))
    typical = sorted(first)[2]
    # The waits double from a quarter of a second: the sixth and seventh
    # refusals wait at least 0.25 s and 0.5 s on top of their password hash,
    # the eighth a whole second, far more than a hash takes even on a
    # loaded machine, so it alone is compared with the first five.
    for i, least in ((6, 0.25), (7, 0.5)):
        start = time.monotonic()
        status = get(attacker, bad)[0]
        seconds = time.monotonic() - start
        expect(status == 401 and seconds >= least, "failure %d waits at least %.2f s (%.3f s)" % (i, least, seconds))
    result = {}

    def eighth():
        start = time.monotonic()
        result["status"] = get(attacker, bad)[0]
        result["seconds"] = time.monotonic() - start

    thread = threading.Thread(target=eighth)
    thread.start()
    time.sleep(0.05)
    start = time.monotonic()
    status = get(other, good)[0]
    other_seconds = time.monotonic() - start
    thread.join()
    expect(result["status"] == 401 and result["seconds"] >= 1.0 and result["seconds"] >= typical + 0.7,
           "the eighth failure waits a second (%.3f s; the first five typically %.3f s)" % (result["seconds"], typical))
    expect(status == 200 and other_seconds < result["seconds"] - 0.5,
           "another client served meanwhile (%.3f s)" % other_seconds)
    # The held client's own good login waits its turn like a guess (two
    # seconds after eight failures), and only that ends its delays.
    start = time.monotonic()
    status = get(attacker, good)[0]
    seconds = time.monotonic() - start
    expect(status == 200 and seconds >= 2.0, "a good login of the held client waits its turn (%.3f s)" % seconds)
    start = time.monotonic()
    status = get(attacker, bad)[0]
    seconds = time.monotonic() - start
    expect(status == 401 and seconds < 1.0, "after it a failure is answered at once again (%.3f s)" % seconds)


def guesser(host, port, mail, password):
    """40 connections guessing passwords beside a client polling with good ones."""
    good = "Basic " + basic(mail + ":" + password)
    poller = http.client.HTTPConnection(host, port, timeout=30)
    refusals = []

    def poll(seconds):
        """Latencies of good logins over that many seconds."""
        latencies = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            start = time.monotonic()
            status = get(poller, good)[0]
            latencies.append(time.monotonic() - start)
            if status != 200:
                refusals.append(status)
        return latencies

    def median(values):
        return sorted(values)[len(values) // 2]

    before = median(poll(1.0))
    answers = []
    lock = threading.Lock()
    stop = threading.Event()

    def guess(index):
        connection = None
        attempt = 0
        while not stop.is_set():
            if connection is None:
                connection = http.client.HTTPConnection(host, port, timeout=60, source_address=("127.0.0.2", 0))
            attempt += 1
            try:
                status, _, answer = get(connection, "Basic " + basic("%s:guess-%d-%d" % (mail, index, attempt)))
            except (OSError, http.client.HTTPException):
                connection = None
                continue
            with lock:
                answers.append((time.monotonic(), status))
            if answer.getheader("Connection", "").lower() == "close":
                connection.close()
                connection = None
            if status == 429:
                time.sleep(0.1)  # keeps this process from starving its own polling thread

    threads = [threading.Thread(target=guess, args=(i,), daemon=True) for i in range(40)]
    begin = time.monotonic()
    for thread in threads:
        thread.start()
    during = median(poll(6.0))
    window = time.monotonic() - begin
    stop.set()
    with lock:
        refused = sum(1 for at, status in answers if status == 401 and at - begin <= window)
        throttled = sum(1 for at, status in answers if status == 429)
        other = [status for at, status in answers if status not in (401, 429)]
    # Five failures answered at once, then turns 0.25, 0.75, 1.75, 3.75 and
    # 7.75 s after them: at most nine within six seconds (on a busy machine
    # turns only come later).
    expect(5 <= refused <= 9, "the guesser had %d guesses answered in %.1f s" % (refused, window))
    expect(throttled > 0, "guesses beyond the longest wait are refused with 429 (%d)" % throttled)
    expect(not other, "the guesser got only 401 and 429 (%s)" % other[:5])
    expect(not refusals, "the polling client was always served (%s)" % refusals[:5])
    expect(during <= max(4 * before, before + 0.05),
           "the polling client's median latency stays (%.4f s before, %.4f s during)" % (before, during))


scenarios = {"schemes": schemes, "delay": delay, "guesser": guesser}

if __name__ == "__main__":
    scenarios[sys.argv[1]](sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5])
    sys.exit(1 if failures else 0)

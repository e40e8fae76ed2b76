"""What a REST client waits for: POST one speech synthesis for the memory
destination, poll it every millisecond until it has succeeded and GET its
WAV, all over one keep-alive http.client connection.

Usage: timed_synthesis.py <port> <mail> <password> <text> [repeats]. Prints
one line per repeat: the milliseconds from the POST to the last byte of the
WAV (the connection is opened before the clock starts). Exits non-zero when a
step fails.
"""
import base64
import http.client
import json
import sys
import time

port, mail, password, text = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
repeats = int(sys.argv[5]) if len(sys.argv) > 5 else 1
auth = "Basic " + base64.b64encode(f"{mail}:{password}".encode()).decode()
connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
connection.connect()
body = json.dumps({"language": "ja_JP", "text": text, "destination": "memory"}).encode()


def call(method, target, payload=None):
    headers = {"Authorization": auth}
    if payload is not None:
        headers["Content-Type"] = "application/json"
    connection.request(method, target, body=payload, headers=headers)
    answer = connection.getresponse()
    return answer.status, answer.read()


for _ in range(repeats):
    began = time.perf_counter()
    status, answer = call("POST", "/api/loqua/v1/speech-syntheses", body)
    if status != 201:
        sys.exit(f"POST answered {status}: {answer!r}")
    uuid = json.loads(answer)["uuid"]
    deadline = began + 60
    while True:
        status, answer = call("GET", f"/api/loqua/v1/speech-syntheses/{uuid}")
        state = json.loads(answer).get("state")
        if state == "succeeded":
            break
        if state == "failed" or time.perf_counter() > deadline:
            sys.exit(f"the request ended {state}")
        time.sleep(0.001)
    status, wav = call("GET", f"/api/loqua/v1/speech-syntheses/{uuid}/wav")
    elapsed = (time.perf_counter() - began) * 1000.0
    if status != 200 or wav[0:4] != b"RIFF":
        sys.exit(f"WAV answered {status}")
    call("DELETE", f"/api/loqua/v1/speech-syntheses/{uuid}")
    print(f"{elapsed:.3f}", flush=True)

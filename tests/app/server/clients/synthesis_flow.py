"""The whole speech-synthesis flow with python's http.client: POST a request
for the memory destination, poll it until it has succeeded, GET its WAV and
check the RIFF/WAVE header against the reported duration.

Usage: synthesis_flow.py <port> <mail> <password> <text>. Exits 0 when every
step answers as expected.
"""
import base64
import http.client
import json
import struct
import sys
import time

port, mail, password, text = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
auth = "Basic " + base64.b64encode(f"{mail}:{password}".encode()).decode()
connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)


def call(method, target, body=None):
    headers = {"Authorization": auth}
    if body is not None:
        headers["Content-Type"] = "application/json"
        body = json.dumps(body).encode()
    connection.request(method, target, body=body, headers=headers)
    answer = connection.getresponse()
    return answer.status, answer.getheader("Content-Type"), answer.read()


status, _, body = call("POST", "/api/loqua/v1/speech-syntheses",
                       {"language": "ja_JP", "text": text, "destination": "memory"})
if status != 201:
    sys.exit(f"POST answered {status}: {body!r}")
uuid = json.loads(body)["uuid"]
record = {}
for _ in range(1200):
    status, _, body = call("GET", f"/api/loqua/v1/speech-syntheses/{uuid}")
    record = json.loads(body)
    if record["state"] in ("succeeded", "failed"):
        break
    time.sleep(0.05)
if record.get("state") != "succeeded":
    sys.exit(f"the request ended {record.get('state')}")
status, content_type, wav = call("GET", f"/api/loqua/v1/speech-syntheses/{uuid}/wav")
if status != 200 or content_type != "audio/wav":
    sys.exit(f"WAV answered {status} {content_type}")
if wav[0:4] != b"RIFF" or wav[8:12] != b"WAVE":
    sys.exit("not a RIFF/WAVE file")
# Walk the chunks: the writer may put others before "fmt " and "data".
chunks, at = {}, 12
while at + 8 <= len(wav):
    name, size = wav[at:at + 4], struct.unpack_from("<I", wav, at + 4)[0]
    chunks[name] = (at + 8, size)
    at += 8 + size + (size & 1)
if b"fmt " not in chunks or b"data" not in chunks:
    sys.exit(f"chunks {list(chunks)}")
fmt_at = chunks[b"fmt "][0]
channels, rate = struct.unpack_from("<HI", wav, fmt_at + 2)
bits = struct.unpack_from("<H", wav, fmt_at + 14)[0]
samples = chunks[b"data"][1] // (channels * bits // 8)
expected = record["duration"] * 48000
if (channels, rate, bits) != (1, 48000, 16) or abs(samples - expected) > 1:
    sys.exit(f"{channels} channels, {rate} Hz, {bits} bits, {samples} samples for {record['duration']} s")
print(f"ok {samples} samples")

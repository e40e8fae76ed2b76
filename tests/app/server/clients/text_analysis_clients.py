"""Sixteen asyncio clients post, read and delete text analyses for a while,
each on its own keep-alive connection, then compare the server's list with
the requests they left.

Usage: text_analysis_clients.py <port> <user:password> <seconds>.
Exits 0 when no request failed and the list holds exactly the requests left.
"""
import asyncio
import base64
import json
import sys
import time

port, credentials, seconds = int(sys.argv[1]), sys.argv[2], float(sys.argv[3])
authorization = "Basic " + base64.b64encode(credentials.encode()).decode()
KEEP = 4  # requests each client leaves behind (16 x 4 stays below the limit of 100)


async def call(reader, writer, method, target, body=None):
    data = b"" if body is None else json.dumps(body).encode()
    head = "%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: %s\r\nContent-Length: %d\r\n" % (
        method, target, authorization, len(data))
    if body is not None:
        head += "Content-Type: application/json\r\n"
    writer.write((head + "\r\n").encode() + data)
    await writer.drain()
    status_line = await asyncio.wait_for(reader.readline(), 10)
    status = int(status_line.split()[1])
    length = 0
    while True:
        line = await asyncio.wait_for(reader.readline(), 10)
        if line in (b"\r\n", b""):
            break
        name, _, value = line.decode().partition(":")
        if name.strip().lower() == "content-length":
            length = int(value)
    payload = await asyncio.wait_for(reader.readexactly(length), 10) if length else b""
    return status, payload


async def client(number, deadline, errors, left):
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    kept = []
    count = 0
    while time.monotonic() < deadline:
        count += 1
        text = "client %d request %d" % (number, count)
        status, payload = await call(reader, writer, "POST", "/api/loqua/v1/text-analyses",
                                     {"language": "ja_JP", "text": text})
        if status != 201:
            errors.append("POST %d %r" % (status, payload))
            break
        uuid = json.loads(payload)["uuid"]
        status, payload = await call(reader, writer, "GET", "/api/loqua/v1/text-analyses/" + uuid)
        if status != 200 or json.loads(payload)["text"] != text:
            errors.append("GET %d %r" % (status, payload))
            break
        kept.append(uuid)
        if len(kept) > KEEP:
            status, _ = await call(reader, writer, "DELETE", "/api/loqua/v1/text-analyses/" + kept.pop(0))
            if status != 204:
                errors.append("DELETE %d" % status)
                break
    writer.close()
    left.update(kept)
    return count


async def main():
    errors, left = [], set()
    deadline = time.monotonic() + seconds
    counts = await asyncio.gather(*[client(i, deadline, errors, left) for i in range(16)])
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    status, payload = await call(reader, writer, "GET", "/api/loqua/v1/text-analyses")
    writer.close()
    listed = {item["uuid"] for item in json.loads(payload)["items"]}
    print("requests posted: %d, errors: %d, left: %d, listed: %d" % (sum(counts), len(errors), len(left), len(listed)))
    for error in errors[:10]:
        print("error:", error)
    ok = not errors and status == 200 and listed == left
    sys.exit(0 if ok else 1)


asyncio.run(main())

"""Runs a table of requests with curl against a server and compares each
answer's status, content type and body (or problem detail).

Usage: endpoint_table.py <cases.json> <port> <user:password> <name=value>...
Every "{name}" in a target, body or detail is replaced by its value. A case's
"body" is sent as JSON, "raw" as it stands; "repeat" repeats a body
string's text N times in place of "{repeat}". "detail": null means a
problem without "detail".
"""
import json
import subprocess
import sys

cases_file, port, credentials = sys.argv[1], sys.argv[2], sys.argv[3]
values = dict(argument.split("=", 1) for argument in sys.argv[4:])


def fill(text):
    for name, value in values.items():
        text = text.replace("{" + name + "}", value)
    return text


failures = 0
with open(cases_file, encoding="utf-8") as f:
    cases = json.load(f)
for case in cases:
    if "raw" in case:
        body = fill(case["raw"])
    elif "body" in case:
        body = fill(json.dumps(case["body"], ensure_ascii=False))
    else:
        body = None
    for marker, (text, count) in case.get("repeat", {}).items():
        body = body.replace("{" + marker + "}", text * count)
    method = ["-I"] if case["method"] == "HEAD" else ["-X", case["method"]]
    command = ["curl", "-s", "--max-time", "10", "-u", credentials] + method + \
              ["-o", "-", "-w", "\n%{http_code} %{content_type}"]
    if body is not None:
        command += ["-H", "Content-Type: application/json", "--data-binary", "@-"]
    command.append("http://127.0.0.1:%s%s" % (port, fill(case["target"])))
    done = subprocess.run(command, input=(body or "").encode(), capture_output=True, timeout=20)
    output = done.stdout.decode("utf-8")
    answer, _, tail = output.rpartition("\n")
    status, _, content_type = tail.partition(" ")
    problems = []
    if int(status) != case["status"]:
        problems.append("status %s" % status)
    if "type" in case and content_type != case["type"]:
        problems.append("content type %r" % content_type)
    if "detail" in case:
        try:
            problem = json.loads(answer)
        except ValueError:
            problem = {}
        detail = fill(case["detail"]) if isinstance(case["detail"], str) else case["detail"]
        if content_type != "application/problem+json" or problem.get("detail") != detail \
                or problem.get("status") != case["status"]:
            problems.append("problem %r" % answer)
    if "answer" in case and answer != case["answer"]:
        problems.append("body %r" % answer)
    name = case.get("what", case["method"] + " " + case["target"])
    print(("FAIL " if problems else "ok   ") + name + ("" if not problems else ": " + ", ".join(problems)))
    failures += bool(problems)
sys.exit(1 if failures else 0)

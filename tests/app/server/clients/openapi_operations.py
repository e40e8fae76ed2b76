"""Prints the operations of an OpenAPI description, one per line:
"<operationId> <method> <path> <status>,<status>,... <security>".
Then a line "servers <url>..." and "schemes <name>:<type>:<scheme>...".

Usage: openapi_operations.py <file.yaml>.
"""
import sys

import yaml

with open(sys.argv[1], encoding="utf-8") as f:
    document = yaml.safe_load(f)
default_security = document.get("security", [])
for path, item in document["paths"].items():
    for method, operation in item.items():
        if method == "parameters":
            continue
        statuses = ",".join(sorted(operation["responses"].keys()))
        security = operation.get("security", default_security)
        names = "+".join(sorted(name for entry in security for name in entry)) or "none"
        print(operation["operationId"], method, path, statuses, names)
print("version", document["openapi"])
print("servers", *[server["url"] for server in document.get("servers", [])])
schemes = document.get("components", {}).get("securitySchemes", {})
print("schemes", *["%s:%s:%s" % (name, s.get("type"), s.get("scheme")) for name, s in schemes.items()])

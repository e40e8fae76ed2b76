"""Prints a password record of the older form: Base64 of a 32-byte salt and
SHA-256(mail ":" realm salt ":" password), made with hashlib and base64.

Usage: older_record.py <mail> <password> [<salt bytes>]. The realm text is
the server's fixed one. A third argument changes the record's length, for
records that must be refused.
"""
import base64
import hashlib
import os
import sys

REALM = "Speech Password: "
mail, password = sys.argv[1], sys.argv[2]
alphabet = "!" + "".join(chr(c) for c in range(35, 92)) + "".join(chr(c) for c in range(93, 127))
salt = "".join(alphabet[b % 92] for b in os.urandom(32)).encode()
digest = hashlib.sha256(mail.encode() + b":" + REALM.encode() + salt + b":" + password.encode()).digest()
record = salt + digest
if len(sys.argv) > 3:
    record = (record * 2)[: int(sys.argv[3])]
print(base64.b64encode(record).decode())

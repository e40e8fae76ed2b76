"""Prints random Base64 texts cut at "=" or at a foreign character, each with
the bytes python's base64 decodes from it, as "<text>\t<hex>" lines.

Usage: base64_cases.py <count> <seed>.
"""
import base64
import random
import sys

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
count, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
for _ in range(count):
    body = "".join(rng.choice(ALPHABET) for _ in range(rng.randint(0, 40)))
    tail = rng.choice(["", "=", "==", " ", "*", "-", "_", "\u00e9", "=AAAA", " QUJD"])
    text = body + tail
    # The reference: the text up to the first character outside the
    # alphabet, a dangling single character dropped, padded for base64.
    usable = len(body) - (len(body) % 4 == 1)
    prefix = body[:usable]
    decoded = base64.b64decode(prefix + "=" * (-len(prefix) % 4))
    print(text + "\t" + decoded.hex())

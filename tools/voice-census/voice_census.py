#!/usr/bin/env python3
"""Runs loquen-cli over damaged voices and bad keys and checks every refusal.

Each case makes one damaged copy of a test voice or one bad key file, runs
`loquen-cli params` with it and reads the result:
  - a run that ends by a signal or outlasts its time is a fault;
  - a run that fails must name its cause after "(status N): ";
  - a run that succeeds is fine (a damaged byte that nothing reads).

  voice_census.py --cli <loquen-cli> --voices <test-voice folder> [--table full|representative]

"full" is the whole census (136 runs over the four test voices and the key);
"representative" keeps a few cases of each kind for the test suite. Exit
status 0 when every run was clean, 1 otherwise; a line per run, a summary at
the end.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

VOICES = ["test_voice.voice", "test_voice_hmm.voice", "test_voice_3styles.voice", "test_voice_7styles.voice"]
SENTENCE = "今日は晴れです。"
# The container header: major (4 bytes), minor (4), cipher (1), content (1),
# then the cipher's own header (24 bytes) and the body's chunks.
HEADER_FLIPS = [0, 3, 4, 8, 9, 20]
CAUSE = re.compile(r"\(status -?\d+\): (\S.*)")


def truncation_points(size):
    fixed = [0, 1, 4, 8, 9, 10, 11, 20, 33, 34, 35, 50]
    fractions = [p * size // 100 for p in (10, 20, 30, 40, 50, 60, 70, 80, 90, 95)]
    return sorted({p for p in fixed + fractions + [size - 1] if p < size})[:22]


def voice_cases(voice, data, representative):
    points = truncation_points(len(data))
    flips = HEADER_FLIPS
    if representative:
        points = [0, 9, 11, 34, len(data) // 2, len(data) - 1]
        flips = [0, 8, 9]
    for p in points:
        yield f"{voice} cut at {p} of {len(data)}", voice, data[:p]
    for i in flips:
        damaged = bytearray(data)
        damaged[i] ^= 0xFF
        yield f"{voice} header byte {i} flipped", voice, bytes(damaged)
    yield f"{voice} missing", voice, None


def key_cases(key, representative):
    flipped = bytearray(key)
    flipped[0] ^= 0x01
    cases = [
        ("key missing", None),
        ("key empty", b""),
        ("key of 1 byte", b"k"),
        ("key of 15 bytes", b"k" * 15),
        ("key of 65 bytes", b"k" * 65),
        ("key of 1000 bytes", b"k" * 1000),
        ("key is a folder", "folder"),
        ("key of 16 other bytes", b"k" * 16),
        ("key of 32 other bytes", b"k" * 32),
        ("key of 64 other bytes", b"k" * 64),
        ("key of 32 zero bytes", bytes(32)),
        ("key's first 16 bytes", key[:16]),
        ("key's first 31 bytes", key[:31]),
        ("key and one more byte", key + b"k"),
        ("key twice", key + key),
        ("key with its first bit flipped", bytes(flipped)),
        ("key with its last byte changed", key[:-1] + bytes([key[-1] ^ 0x80])),
        ("key reversed", key[::-1]),
        ("key with a newline after it", key + b"\n"),
        ("key as hex text", key.hex().encode()[:64]),
    ]
    if representative:
        keep = {"key missing", "key empty", "key of 15 bytes", "key of 65 bytes", "key is a folder",
                "key of 32 other bytes", "key with its first bit flipped", "key and one more byte"}
        cases = [c for c in cases if c[0] in keep]
    return cases


def run(cli, voice_path, key_path, work):
    try:
        result = subprocess.run([cli, "params", "--voice", voice_path, "--key-file", key_path, SENTENCE],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=work, timeout=60)
    except subprocess.TimeoutExpired:
        return "hung (over 60 s)", ""
    message = result.stderr.decode("utf-8", "replace").strip()
    if result.returncode < 0:
        return f"ended by signal {-result.returncode}", message
    if result.returncode == 0:
        return None, "loaded and spoke"
    match = CAUSE.search(message)
    if not match:
        return f"exit {result.returncode} without a cause", message
    if match.group(1).endswith(": Success"):
        return "a cause that reads Success", match.group(1)
    return None, match.group(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--voices", required=True, help="the folder of the test voices and voice.key")
    parser.add_argument("--table", choices=["full", "representative"], default="full")
    args = parser.parse_args()
    representative = args.table == "representative"
    args.cli = os.path.abspath(args.cli)
    args.voices = os.path.abspath(args.voices)
    with open(os.path.join(args.voices, "voice.key"), "rb") as f:
        key = f.read()
    good_key = os.path.join(args.voices, "voice.key")
    runs = faults = 0
    with tempfile.TemporaryDirectory(prefix="voice-census-") as work:
        # The undamaged voice and key speak: otherwise every case below would
        # fail for that one reason.
        fault, said = run(args.cli, os.path.join(args.voices, VOICES[0]), good_key, work)
        if fault or said != "loaded and spoke":
            print(f"the test voice itself does not speak: {fault or ''} {said}")
            return 1
        voices = VOICES[:2] if representative else VOICES
        for voice in voices:
            with open(os.path.join(args.voices, voice), "rb") as f:
                data = f.read()
            for name, file_name, damaged in voice_cases(voice, data, representative):
                path = os.path.join(work, file_name)
                if os.path.exists(path):
                    os.remove(path)
                if damaged is not None:
                    with open(path, "wb") as f:
                        f.write(damaged)
                fault, said = run(args.cli, path, good_key, work)
                runs += 1
                faults += fault is not None
                print(f"{'FAULT' if fault else 'ok   '} {name}: {fault + ': ' if fault else ''}{said}")
        good_voice = os.path.join(args.voices, VOICES[0])
        for name, content in key_cases(key, representative):
            path = os.path.join(work, "bad.key")
            if os.path.isdir(path):
                os.rmdir(path)
            elif os.path.exists(path):
                os.remove(path)
            if content == "folder":
                os.mkdir(path)
            elif content is not None:
                with open(path, "wb") as f:
                    f.write(content)
            fault, said = run(args.cli, good_voice, path, work)
            runs += 1
            faults += fault is not None
            print(f"{'FAULT' if fault else 'ok   '} {name}: {fault + ': ' if fault else ''}{said}")
    print(f"{runs} runs, {faults} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

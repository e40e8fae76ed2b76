#!/usr/bin/python3
"""Builds the natural English voice from Debian's festvox-us-slt-hts (as
scripts/setup.sh unpacks it) into the build folder: the converter's parts,
the voice packed with the voice packer, the package's copyright text and the
attribution of the changes.

Usage: build_english_voice.py VOICE COPYRIGHT ATTRIBUTION PACKER KEY OUTDIR NAME

Writes OUTDIR/NAME.voice (content byte 1, cipher 1, key KEY) and
OUTDIR/NAME/ with parts/, COPYRIGHT.txt and ATTRIBUTION.txt. A missing,
changed or unconvertible package file is not an error of the build: the
script says which file and why, removes what an earlier build left of the
voice (so that nothing stale is used), and exits with status 0, so the rest
of the build goes on without the English voice.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_hts_voice  # noqa: E402
from hts_voice import VoiceError  # noqa: E402

# festvox-us-slt-hts 0.2010.10.25-4 (Debian 12).
PACKAGED_SHA256 = "04475446a92233deabaad85fa52a1e2df562cb269cf4acf463752644d6e4ce2e"


class Skipped(Exception):
    pass


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def build(voice, copyright_file, attribution, packer, key, outdir, name):
    for path, what in ((voice, "the HTS voice"), (copyright_file, "the package's copyright text")):
        if not os.path.isfile(path):
            raise Skipped(f"{path}: {what} is missing (scripts/setup.sh fetches festvox-us-slt-hts)")
        if not os.access(path, os.R_OK):
            raise Skipped(f"{path}: {what} cannot be read")
    found = digest(voice)
    if found != PACKAGED_SHA256:
        raise Skipped(f"{voice}: the file is damaged or not the packaged one (SHA-256 {found}, "
                      f"expected {PACKAGED_SHA256})")
    try:
        parts = convert_hts_voice.convert(voice)
    except VoiceError as error:
        raise Skipped(f"{voice}: {error}") from None
    folder = os.path.join(outdir, name)
    os.makedirs(folder, exist_ok=True)
    convert_hts_voice.write_parts(parts, os.path.join(folder, "parts"))
    target = os.path.join(outdir, name + ".voice")
    fd, temporary = tempfile.mkstemp(prefix=f".{name}-", suffix=".voice", dir=outdir)
    os.close(fd)
    try:
        run = subprocess.run([packer, os.path.join(folder, "parts"), key, temporary, "--cipher", "1", "--content", "1"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            raise Skipped(f"{os.path.join(folder, 'parts')}: the voice packer refused the parts: {run.stdout.strip()}")
        shutil.copyfile(copyright_file, os.path.join(folder, "COPYRIGHT.txt"))
        shutil.copyfile(attribution, os.path.join(folder, "ATTRIBUTION.txt"))
        os.replace(temporary, target)
    finally:
        if os.path.exists(temporary):
            os.remove(temporary)


def main(argv):
    if len(argv) != 8:
        sys.stderr.write(__doc__)
        return 2
    voice, copyright_file, attribution, packer, key, outdir, name = argv[1:]
    try:
        build(voice, copyright_file, attribution, packer, key, outdir, name)
    except Skipped as reason:
        shutil.rmtree(os.path.join(outdir, name), ignore_errors=True)
        stale = os.path.join(outdir, name + ".voice")
        if os.path.exists(stale):
            os.remove(stale)
        print(f"build_english_voice: the English voice {name} is not built: {reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Mandarin character readings and the syllable table from Unihan.

    mandarin_readings.py --unihan Unihan_Readings.txt.bz2 \
        --readings OUT.txt --syllables OUT.txt [--initial-readings OUT.txt]

Reading of a character: its kHanyuPinlu reading with the highest count,
otherwise its first kMandarin reading. Tone marks become a tone digit
after the syllable (NFD: macron 1, acute 2, caron 3, grave 4; none is the
neutral tone 5); u with diaeresis is written v; ê is written eh.

readings: one line per character, "character<TAB>syllable+digit", in code
point order. syllables: one line per toneless syllable the readings use,
"syllable<TAB>phonemes", sorted (the initial readings' syllables
included), where the phonemes are "initial,final" or
the final alone for a syllable without initial (the phone set is in
docs/formats.md). A syllable whose final is not in the phone set stops the
run, so the table never holds a phoneme the front end does not know.
initial-readings: for every character whose reading has the neutral tone
and that has a toned reading as well, "character<TAB>syllable+digit" with
that toned reading (its toned kHanyuPinlu reading with the highest count,
otherwise its first toned kMandarin reading): the reading it takes at the
head of a word of two or more characters, where Mandarin has no neutral
tone (西 xi5 alone, as in 东西, but xi1 in 西方).
Files are written through a temporary file and renamed into place.
"""

import argparse
import bz2
import os
import re
import sys
import unicodedata

TONE_MARKS = {"\u0304": "1", "\u0301": "2", "\u030c": "3", "\u0300": "4"}
INITIALS = ["zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "r", "z", "c", "s"]
FINALS = {
    "a", "o", "e", "eh", "ai", "ei", "ao", "ou", "an", "en", "ang", "eng", "ong", "er",
    "i", "ia", "io", "ie", "iao", "iou", "ian", "in", "iang", "ing", "iong",
    "u", "ua", "uo", "uai", "uei", "uan", "uen", "uang", "ueng",
    "v", "ve", "van", "vn",
    "ii", "iii",  # the apical vowels after z, c, s and after zh, ch, sh, r
    "m", "n", "ng",  # syllabic nasals (呣, 嗯)
}


def toned(pinyin):
    """The syllable in letters with its tone digit."""
    text = unicodedata.normalize("NFD", pinyin.lower())
    tone = "5"
    letters = []
    for ch in text:
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == "\u0308":  # diaeresis: ü
            if letters and letters[-1] == "u":
                letters[-1] = "v"
        elif ch == "\u0302":  # circumflex: ê
            if letters and letters[-1] == "e":
                letters[-1] = "eh"
        else:
            letters.append(ch)
    syllable = "".join(letters)
    if not re.fullmatch(r"[a-z]+", syllable):
        raise ValueError("unexpected reading " + pinyin)
    return syllable + tone


def phonemes(syllable):
    """'initial,final' or the final alone."""
    if syllable in ("m", "n", "ng", "eh"):
        return syllable
    if syllable in ("hm", "hng"):
        return "h," + syllable[1:]
    if syllable == "r":  # the erhua suffix written alone (儿 as r)
        return "er"
    if syllable == "wong":  # an old spelling of weng
        return "ueng"
    if syllable.startswith("y"):
        rest = syllable[1:]
        if rest.startswith("u"):
            final = "v" + rest[1:]
        elif rest.startswith("i"):
            final = rest
        else:
            final = "i" + rest
        return check(syllable, final)
    if syllable.startswith("w"):
        rest = syllable[1:]
        return check(syllable, rest if rest.startswith("u") else "u" + rest)
    initial = next((i for i in INITIALS if syllable.startswith(i)), "")
    rest = syllable[len(initial):]
    if initial in ("j", "q", "x") and rest.startswith("u"):
        rest = "v" + rest[1:]
    elif rest == "ui":
        rest = "uei"
    elif rest == "un":
        rest = "uen"
    elif rest == "iu":
        rest = "iou"
    elif rest == "i" and initial in ("z", "c", "s"):
        rest = "ii"
    elif rest == "i" and initial in ("zh", "ch", "sh", "r"):
        rest = "iii"
    final = check(syllable, rest)
    return initial + "," + final if initial else final


def check(syllable, final):
    if final not in FINALS:
        raise ValueError("syllable %s: final %s is not in the phone set" % (syllable, final))
    return final


def read_unihan(path):
    """The reading of every character, and the toned reading of those whose
    reading is neutral."""
    pinlu, mandarin = {}, {}
    with bz2.open(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field == "kHanyuPinlu":
                pinlu[code] = [(toned(reading), int(count)) for reading, count in re.findall(r"(\S+?)\((\d+)\)", value)]
            elif field == "kMandarin":
                mandarin[code] = [toned(reading) for reading in value.split()]
    readings, initial = {}, {}
    for code in set(pinlu) | set(mandarin):
        character = int(code[2:], 16)
        if code in pinlu:
            readings[character] = max(pinlu[code], key=lambda entry: entry[1])[0]
        else:
            readings[character] = mandarin[code][0]
        if readings[character].endswith("5"):
            toned_pinlu = [entry for entry in pinlu.get(code, []) if not entry[0].endswith("5")]
            toned_mandarin = [reading for reading in mandarin.get(code, []) if not reading.endswith("5")]
            if toned_pinlu:
                initial[character] = max(toned_pinlu, key=lambda entry: entry[1])[0]
            elif toned_mandarin:
                initial[character] = toned_mandarin[0]
    return readings, initial


def write_atomically(path, text):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--unihan", required=True)
    parser.add_argument("--readings", required=True)
    parser.add_argument("--syllables", required=True)
    parser.add_argument("--initial-readings")
    args = parser.parse_args()
    readings, initial = read_unihan(args.unihan)
    table = {}
    for reading in list(readings.values()) + list(initial.values()):
        syllable = reading[:-1]
        if syllable not in table:
            table[syllable] = phonemes(syllable)
    os.makedirs(os.path.dirname(os.path.abspath(args.readings)), exist_ok=True)
    os.makedirs(os.path.dirname(os.path.abspath(args.syllables)), exist_ok=True)
    write_atomically(args.readings, "".join("%s\t%s\n" % (chr(c), readings[c]) for c in sorted(readings)))
    write_atomically(args.syllables, "".join("%s\t%s\n" % (s, table[s]) for s in sorted(table)))
    if args.initial_readings:
        os.makedirs(os.path.dirname(os.path.abspath(args.initial_readings)), exist_ok=True)
        write_atomically(args.initial_readings, "".join("%s\t%s\n" % (chr(c), initial[c]) for c in sorted(initial)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ValueError) as error:
        print("mandarin_readings.py: %s" % error, file=sys.stderr)
        sys.exit(1)

#!/usr/bin/env python3
"""Prints the Unicode decomposition of every Hangul syllable as compatibility
jamo, one syllable a line: the code point, the initial, the medial, the
final (0 for none) and the components of a double final (0 0 for a single
final), all in hex. Conjoining jamo are mapped to compatibility jamo by their
names (HANGUL CHOSEONG KIYEOK -> HANGUL LETTER KIYEOK); a double final's
components come from its name (KIYEOK-SIOS -> KIYEOK, SIOS)."""
import unicodedata


def letter(name):
    return ord(unicodedata.lookup("HANGUL LETTER " + name))


def main():
    for code in range(0xAC00, 0xD7A4):
        parts = unicodedata.normalize("NFD", chr(code))
        names = [unicodedata.name(c).split(" ", 2)[2] for c in parts]
        initial, medial = letter(names[0]), letter(names[1])
        final, first, second = 0, 0, 0
        if len(names) == 3:
            final = letter(names[2])
            pieces = names[2].split("-")
            if len(pieces) == 2:
                first, second = letter(pieces[0]), letter(pieces[1])
        print(f"{code:x} {initial:x} {medial:x} {final:x} {first:x} {second:x}")


if __name__ == "__main__":
    main()

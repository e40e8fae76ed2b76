#!/usr/bin/env python3
"""Prints COUNT words of a hunspell dictionary (Debian's hunspell-ko ko.dic),
evenly spread over its entries, one a line: each entry is composed with NFC
(the file holds decomposed jamo), its flags after "/" are dropped, and only
words of two or more Hangul syllables are kept, each once.

usage: hunspell_words.py DIC COUNT"""
import sys
import unicodedata


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    words, seen = [], set()
    with open(path, encoding="utf-8") as dic:
        next(dic)  # the entry count
        for line in dic:
            word = unicodedata.normalize("NFC", line.strip().split("/", 1)[0])
            if len(word) < 2 or word in seen:
                continue
            if all(0xAC00 <= ord(c) <= 0xD7A3 for c in word):
                seen.add(word)
                words.append(word)
    step = max(1, len(words) // count)
    for word in words[::step][:count]:
        print(word)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Runs of Chinese characters from the zh_CN manual pages of Debian's
manpages-zh, each cut into words with part-of-speech tags by Debian's
python3-jieba given a word list.

    jieba_manpage_runs.py --dictionary WORDS --sentences N

WORDS is a word list in jieba's form ("word frequency tag" a line). The
pages are read in path order, their roff requests and escapes removed and
their text cut into sentences at 。！？ and line ends; the first N distinct
sentences holding at least four Chinese characters are taken. Every run of
Chinese characters (U+4E00 to U+9FFF) of those sentences is printed as
"sentence-number<TAB>run<TAB>word/tag word/tag ...", cut by jieba's
posseg with the hidden Markov model off (the dictionary's unigram cut).
"""

import argparse
import gzip
import logging
import re
import subprocess
import sys

import jieba
import jieba.posseg

ROOT = "/usr/share/man/zh_CN"
PACKAGE = "manpages-zh"
HAN_RUN = re.compile("[\u4e00-\u9fff]+")


def page_paths():
    listing = subprocess.run(["dpkg", "-L", PACKAGE], capture_output=True, text=True)
    if listing.returncode != 0:
        raise SystemExit("the package %s is needed (scripts/setup.sh installs it)" % PACKAGE)
    return sorted(p for p in listing.stdout.split("\n") if p.startswith(ROOT + "/man") and p.endswith(".gz"))


def strip_roff(text):
    lines = []
    for line in text.splitlines():
        if line.startswith(".") or line.startswith("'"):
            lines.append("")
            continue
        line = re.sub(r"\\f\[?[A-Z0-9]*\]?", "", line)
        line = re.sub(r"\\[-&e(]..?", "", line)
        lines.append(line.replace("\\", ""))
    return "\n".join(lines)


def sentences(count):
    seen = set()
    for path in page_paths():
        try:
            text = gzip.open(path, "rt", encoding="utf-8", errors="strict").read()
        except (UnicodeDecodeError, OSError):
            continue
        for sentence in re.split("[。！？\n]", strip_roff(text)):
            sentence = sentence.strip()
            if sum(len(run) for run in HAN_RUN.findall(sentence)) < 4 or sentence in seen:
                continue
            seen.add(sentence)
            yield sentence
            if len(seen) == count:
                return


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dictionary", required=True)
    parser.add_argument("--sentences", type=int, required=True)
    args = parser.parse_args()
    jieba.setLogLevel(logging.WARNING)
    tokenizer = jieba.Tokenizer(dictionary=args.dictionary)
    tagger = jieba.posseg.POSTokenizer(tokenizer)
    out = []
    for number, sentence in enumerate(sentences(args.sentences)):
        for run in HAN_RUN.findall(sentence):
            words = ["%s/%s" % (pair.word, pair.flag) for pair in tagger.cut(run, HMM=False)]
            out.append("%d\t%s\t%s\n" % (number, run, " ".join(words)))
    sys.stdout.write("".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())

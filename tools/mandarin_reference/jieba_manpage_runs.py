#!/usr/bin/python3
"""Runs of Chinese characters from the zh_CN manual pages of Debian's
manpages-zh, each cut into words with part-of-speech tags by Debian's
python3-jieba given a word list.

    jieba_manpage_runs.py --dictionary WORDS --sentences N [--skip M]

WORDS is a word list in jieba's form ("word frequency tag" a line). The
pages are read in path order, their roff requests and escapes removed and
their text cut into sentences at 。！？ and line ends; the first N distinct
sentences holding at least four Chinese characters are taken (after the
first M of them with --skip). Every run of
Chinese characters (U+4E00 to U+9FFF) of those sentences is printed as
"sentence-number<TAB>run<TAB>word/tag word/tag ...", cut by jieba's
posseg with the hidden Markov model off (the dictionary's unigram cut).
"""

import argparse
import logging
import os
import re
import sys

import jieba
import jieba.posseg

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../ja_manpages"))
import manpage_sentences  # noqa: E402

ROOT = "/usr/share/man/zh_CN"
PACKAGE = "manpages-zh"
HAN_RUN = re.compile("[\u4e00-\u9fff]+")


def sentences(count, skip=0):
    seen = set()
    for text in manpage_sentences.page_texts(PACKAGE, ROOT, keep_line_ends=True):
        for sentence in re.split("[。！？\n]", text):
            sentence = sentence.strip()
            if sum(len(run) for run in HAN_RUN.findall(sentence)) < 4 or sentence in seen:
                continue
            seen.add(sentence)
            if len(seen) > skip:
                yield sentence
            if len(seen) == skip + count:
                return


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dictionary", required=True)
    parser.add_argument("--sentences", type=int, required=True)
    parser.add_argument("--skip", type=int, default=0)
    args = parser.parse_args()
    jieba.setLogLevel(logging.WARNING)
    tokenizer = jieba.Tokenizer(dictionary=args.dictionary)
    tagger = jieba.posseg.POSTokenizer(tokenizer)
    out = []
    for number, sentence in enumerate(sentences(args.sentences, args.skip)):
        for run in HAN_RUN.findall(sentence):
            words = ["%s/%s" % (pair.word, pair.flag) for pair in tagger.cut(run, HMM=False)]
            out.append("%d\t%s\t%s\n" % (number, run, " ".join(words)))
    sys.stdout.write("".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Sentences of Debian's manpages-ja-dev for the language-data builder.

  corpus_sentences.py OUTPUT

writes, one a line, the pieces between full stops of manpages-ja-dev's pages
(lines joined) that hold kana, each once, leaving out every piece that also
occurs in manpages-ja, from which the test fixtures come. The file is written
through a temporary file and renamed into place; a package that is not
installed fails with a message.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manpage_sentences  # noqa: E402

KANA = re.compile(r"[\u3041-\u30ff]")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: corpus_sentences.py OUTPUT")
    output = sys.argv[1]
    fixtures = set(manpage_sentences.pieces(join_lines=True))
    fixtures.update(manpage_sentences.pieces(join_lines=False))
    seen = set()
    lines = []
    for piece in manpage_sentences.pieces(join_lines=True, package="manpages-ja-dev"):
        if not piece or len(piece) > 300 or piece in fixtures or piece in seen or not KANA.search(piece):
            continue
        seen.add(piece)
        lines.append(piece + "。\n")
    if not lines:
        sys.exit("manpages-ja-dev gave no sentences")
    temporary = output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.writelines(lines)
    os.replace(temporary, output)


if __name__ == "__main__":
    main()

"""Sentence pieces of Debian's manual pages (by default the Japanese ones of
manpages-ja; the Mandarin reference tool reads manpages-zh through the same
functions).

The fixture generators take their sentences from /usr/share/man/ja: every
gzipped page of one package (its own file list, since manpages-ja and
manpages-ja-dev share the folder) read as UTF-8 (pages that do not decode are
left out), its roff requests and escapes removed, and the text cut at full
stops.
"""

import gzip
import re
import subprocess

ROOT = "/usr/share/man/ja"
PACKAGE = "manpages-ja"


def strip_roff(text, keep_line_ends=False):
    """The page text without roff: request lines become line breaks, font and
    character escapes are dropped, and so is every other backslash. Text lines
    are joined without a break unless keep_line_ends is set."""
    lines = []
    for line in text.splitlines():
        if line.startswith(".") or line.startswith("'"):
            lines.append("\n")
            continue
        line = re.sub(r"\\f\[?[A-Z0-9]*\]?", "", line)
        line = re.sub(r"\\[-&e(]..?", "", line)
        line = line.replace("\\", "")
        lines.append(line + "\n" if keep_line_ends else line)
    return "".join(lines)


def page_paths(package=PACKAGE, root=ROOT):
    """The gzipped pages of the package under root, in path order; a package
    that is not installed is an error."""
    listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
    if listing.returncode != 0:
        raise SystemExit("the package %s is needed (scripts/setup.sh installs it)" % package)
    return sorted(p for p in listing.stdout.split("\n")
                  if p.startswith(root + "/man") and p.endswith(".gz"))


def page_texts(package=PACKAGE, root=ROOT, keep_line_ends=False):
    """The roff-free text of each page, pages in path order."""
    for path in page_paths(package, root):
        try:
            text = gzip.open(path, "rt", encoding="utf-8", errors="strict").read()
        except (UnicodeDecodeError, OSError):
            continue
        yield strip_roff(text, keep_line_ends)


def pieces(join_lines, package=PACKAGE, root=ROOT):
    """The stripped pieces between full stops of every page, in page order;
    with join_lines the line breaks are removed before cutting, so a piece may
    run over several lines."""
    for text in page_texts(package, root):
        if join_lines:
            text = text.replace("\n", "")
        for piece in text.split("。"):
            yield piece.strip()

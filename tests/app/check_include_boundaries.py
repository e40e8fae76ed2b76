#!/usr/bin/env python3
"""Holds the application's sources to their layers.

Every #include of a file under app/ is checked:
- an engine header (one under src/) must be the facade's or one of the few
  engine parts the application may use (ALLOWED_ENGINE_HEADERS);
- a header of another application library must belong to a library built
  before the including one, in the order that app/CMakeLists.txt lists them
  (libraries on one line of that list do not use each other).

Usage: check_include_boundaries.py <source folder>. Prints one line per
offending include and exits 1 when there is any.
"""

import pathlib
import re
import sys

# The engine parts the application uses besides the facade: the status
# object, the resampler of the audio cache, and the XML reader and the
# input-stream wrapper of the foreign project import.
ALLOWED_ENGINE_PREFIXES = ("facade/",)
ALLOWED_ENGINE_HEADERS = {
    "foundation/status/status_code.h",
    "synthesis/resampling/resampler.h",
    "foundation/xml/xml_parser.h",
    "foundation/xml/xml_data.h",
    "foundation/stream/input_stream_wrapper.h",
}
# The facade's own private part is not the facade.
FORBIDDEN_FACADE_HEADERS = {"facade/pl_synth_condition_impl.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def library_tiers(app_lists: str) -> list[list[str]]:
    """The folders of the plloquen2_add_subdirectories call, one list per line."""
    call = re.search(r"plloquen2_add_subdirectories\((.*?)\)", app_lists, re.DOTALL)
    if call is None:
        raise SystemExit("app/CMakeLists.txt: no plloquen2_add_subdirectories(...) list")
    tiers = []
    for line in call.group(1).splitlines():
        line = line.split("#", 1)[0]
        names = line.split()
        if names:
            tiers.append(names)
    return tiers


def strip_comments(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


def check(source_dir: pathlib.Path) -> list[str]:
    app = source_dir / "app"
    src = source_dir / "src"
    tiers = library_tiers((app / "CMakeLists.txt").read_text(encoding="utf-8"))
    tier_of = {name: index for index, names in enumerate(tiers) for name in names}
    problems = []
    for path in sorted(app.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(app)
        library = relative.parts[0]
        if len(relative.parts) < 2 or library not in tier_of:
            problems.append(f"app/{relative}: not in a library folder listed in app/CMakeLists.txt")
            continue
        text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
        for match in INCLUDE.finditer(text):
            header = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            where = f"app/{relative}:{line}: #include \"{header}\""
            # The application's own platform layer is named from the root
            # ("app/platform/..."), so that it is never the engine's.
            named = header[len("app/"):] if header.startswith("app/") else header
            first = named.split("/", 1)[0]
            if "/" in named and first in tier_of and (app / named).is_file():
                if first != library and tier_of[first] >= tier_of[library]:
                    problems.append(f"{where}: {library}/ may not use {first}/, which is not built before it")
                continue
            if (path.parent / header).is_file():
                continue  # beside the including file
            if (src / header).is_file():
                allowed = (header.startswith(ALLOWED_ENGINE_PREFIXES) or header in ALLOWED_ENGINE_HEADERS) \
                    and header not in FORBIDDEN_FACADE_HEADERS
                if not allowed:
                    problems.append(f"{where}: the application uses the engine through the facade only")
                continue
            if (source_dir / header).is_file():
                problems.append(f"{where}: names a file of the tree outside app/ and the allowed engine headers")
    return problems


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    problems = check(pathlib.Path(sys.argv[1]))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) cross the application's boundaries")
        return 1
    print("every include of app/ keeps to the facade and to the libraries' order")
    return 0


if __name__ == "__main__":
    sys.exit(main())

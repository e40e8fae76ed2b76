#!/usr/bin/env python3
"""Splits a sanitizer build into what the tests need and the test programs.

A sanitizer build's test programs take some 40 MB each, over 15 GB for the
whole tree; scripts/test-sanitizers.sh can build and run them a batch at a
time and remove each batch after it ran. This helper reads the build folder:

  sanitizer_batches.py others <build dir>
      every default target that is not a test program (libraries, tools,
      generated data), one a line
  sanitizer_batches.py batches <build dir> <size> [ctest selection...]
      the selected tests (not the GUI ones) in batches of <size> programs:
      one line each, "<test names separated by |> <program paths...>"
"""

import json
import os
import re
import subprocess
import sys


def declared_programs(build_dir):
    """The programs of the build folder each test runs, as the test files
    declare them (ctest itself names no program it cannot find yet): its
    command and any of its arguments that names one."""
    declared = {}
    rule = re.compile(r'^add_test\(\[=\[([^\]]+)\]=\] (.*)\)$')
    inside = re.compile(re.escape(os.path.abspath(build_dir)) + r'/[^" ;]+')
    for folder, _, files in os.walk(build_dir):
        if "CTestTestfile.cmake" in files:
            with open(os.path.join(folder, "CTestTestfile.cmake"), encoding="utf-8") as declarations:
                for line in declarations:
                    match = rule.match(line.rstrip("\n"))
                    if match:
                        declared[match.group(1)] = [os.path.relpath(path, build_dir)
                                                    for path in inside.findall(match.group(2))]
    return declared


def linked_programs(build_dir):
    linked = set()
    rule = re.compile(r"^build ([^:]+): CXX_EXECUTABLE_LINKER")
    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8") as ninja:
        for line in ninja:
            match = rule.match(line)
            if match:
                linked.add(match.group(1).strip())
    return linked


def test_programs(build_dir, selection):
    listed = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1", *selection], check=True,
                            capture_output=True, text=True).stdout
    declared = declared_programs(build_dir)
    linked = linked_programs(build_dir)
    tools = {path for path in linked if path.startswith("tools/") or path.startswith("app/")}
    return [(test["name"], [path for path in declared.get(test["name"], []) if path in linked and path not in tools])
            for test in json.loads(listed)["tests"]]


def default_targets(build_dir):
    phony = {}
    rule = re.compile(r"^build ([^:]+): phony(.*)$")
    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8") as ninja:
        for line in ninja:
            match = rule.match(line.rstrip("\n"))
            if match:
                phony[match.group(1).strip()] = match.group(2).split("||")[0].split()
    leaves, seen, stack = [], set(), ["all"]
    while stack:
        target = stack.pop()
        if target in seen:
            continue
        seen.add(target)
        if target == "all" or target.endswith("/all"):
            stack.extend(phony.get(target, []))
        else:
            leaves.append(target)
    return leaves


def main():
    kind, build_dir = sys.argv[1], sys.argv[2]
    if kind == "others":
        # Every test program, GUI ones included.
        programs = {program for _, used in test_programs(build_dir, []) for program in used}
        for target in default_targets(build_dir):
            if target not in programs:
                print(target)
        return 0
    size = int(sys.argv[3])
    tests = test_programs(build_dir, ["--label-exclude", "gui", *sys.argv[4:]])
    # A test goes with its first program; the batch builds every program its
    # tests run.
    by_program = {}
    for name, used in tests:
        by_program.setdefault(used[0] if used else "", []).append((name, used))
    programs = sorted(by_program)
    for start in range(0, len(programs), size):
        chunk = [test for program in programs[start:start + size] for test in by_program[program]]
        needed = sorted({program for _, used in chunk for program in used})
        print("|".join(name for name, _ in chunk), *needed)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${PLLOQUEN2_BUILD_DIR:-"$here/build"}
bash "$here/scripts/setup.sh"
PLLOQUEN2_BUILD_DIR="$build_dir" bash "$here/scripts/build.sh"
cd "$build_dir"
jobs=$(nproc)
# Tests without a display first, then the GUI-labelled ones under a virtual X server.
ctest --output-on-failure --parallel "$jobs" --label-exclude gui
# (The list is read whole first: grep -q would close the pipe early and, under
# pipefail, the interrupted ctest would make the test look false.)
gui_tests=$(ctest --show-only=json-v1 --label-regex gui 2>/dev/null || true)
if grep -q '"name"' <<<"$gui_tests"; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$jobs" --label-regex gui
fi

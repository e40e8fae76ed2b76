#!/usr/bin/env bash
# Times the editor from its start to its main window on a virtual X display,
# with no project and with a project of 500 sentences, and prints both times
# and their ratio (medians of five starts each). Nothing is asserted.
#
#   scripts/measure_editor_startup.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-${PLLOQUEN2_BUILD_DIR:-"$here/build"}}
editor="$build_dir/app/install/loqua-editor"
builder="$build_dir/tools/project-builder/loquen-project-builder"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build_dir"
fi
home="$build_dir/startup-home"
rm -rf "$home"
mkdir -p "$home"
project="$home/sentences-500.plqprj"
HOME="$home" "$builder" "$project" 500

# Seconds from the start to a window named "$2" (the program quits after).
time_to_window() {
  local started window=""
  started=$(date +%s.%N)
  HOME="$home" "$editor" ${1:+"$1"} >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 600); do
    window=$(xdotool search --name "$2" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.02
  done
  python3 -c "import time; print(round(time.time() - $started, 3))"
  kill -INT $pid
  wait $pid || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

empty=$(for _ in 1 2 3 4 5; do time_to_window "" "Kavenor Loqua Editor$"; done | median)
full=$(for _ in 1 2 3 4 5; do time_to_window "$project" "^sentences-500 - Kavenor Loqua Editor$"; done | median)
echo "start to window: no project ${empty} s, 500 sentences ${full} s, ratio $(python3 -c "print(round($full / $empty, 2))")"

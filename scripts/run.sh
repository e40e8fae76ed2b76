#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the tree and runs the main job.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${PLLOQUEN2_BUILD_DIR:-"$here/build"}
start=$SECONDS
# One line a step with the time since the start, so a first build (several
# minutes on a fresh clone) never looks hung; the build tool shows its own
# progress ([done/all] lines) while it runs.
step() { echo "run: [$((SECONDS - start)) s] $*"; }
step "installing or checking the dependencies (scripts/setup.sh)"
bash "$here/scripts/setup.sh"
step "building into $build_dir (a first build takes several minutes)"
PLLOQUEN2_BUILD_DIR="$build_dir" bash "$here/scripts/build.sh"
step "built; running the engine's command-line tool"
"$build_dir/tools/loquen-cli/loquen-cli" version
"$build_dir/tools/loquen-cli/loquen-cli" self-test
# Speak a Japanese sentence with the natural voice the build converts from the
# public HTS voice (build/real-voice/, the tool's default voice).
out_dir="$build_dir/out"
mkdir -p "$out_dir"
"$build_dir/tools/loquen-cli/loquen-cli" synth --out "$out_dir/hello.wav" "今日は晴れです。" >/dev/null
echo "spoke 今日は晴れです。 into $out_dir/hello.wav ($(soxi -D "$out_dir/hello.wav") s)"
echo "voice: tohoku-f01-neutral, converted; Copyright (c) 2015 Intelligent Communication Network (Ito-Nose)" \
  "Laboratory, Tohoku University; CC BY 4.0 https://creativecommons.org/licenses/by/4.0/;" \
  "changes in $build_dir/real-voice/ATTRIBUTION.txt"
# The editor on a virtual X display: its REST API asked for the same sentence
# into $out_dir/hello-rest.wav and a screenshot in $out_dir/editor.png.
step "starting the editor under a virtual display"
bash "$here/scripts/run_editor.sh" "$build_dir"
step "done; the outputs are in $out_dir/"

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
# And an English sentence with the natural English voice the build converts
# from Debian's festvox-us-slt-hts (the tool's default voice for en_US), at
# 48 kHz.
if [ -f "$build_dir/real-voice/cmu_us_slt_arctic_hts.voice" ]; then
  "$build_dir/tools/loquen-cli/loquen-cli" synth --locale en_US --rate 48000 --out "$out_dir/hello-en.wav" \
    "Hello, the weather is fine today." >/dev/null
  echo "spoke \"Hello, the weather is fine today.\" into $out_dir/hello-en.wav ($(soxi -D "$out_dir/hello-en.wav") s)"
  echo "voice: cmu_us_slt_arctic_hts (CMU ARCTIC SLT), converted; Copyright (c) 2003 Carnegie Mellon University;" \
    "its own permissive licence and BSD-3-clause (Debian's festvox-us-slt-hts);" \
    "licences and changes in $build_dir/real-voice/cmu_us_slt_arctic_hts/"
else
  echo "no English voice in $build_dir/real-voice/ (the build said why): the English sentence is left out"
fi
# The editor on a virtual X display: its REST API asked for the same sentence
# into $out_dir/hello-rest.wav and a screenshot in $out_dir/editor.png.
step "starting the editor under a virtual display"
bash "$here/scripts/run_editor.sh" "$build_dir"
step "done; the outputs are in $out_dir/"

#!/usr/bin/env bash
# Starts the editor on a virtual X display with a HOME in the build folder
# (the synthetic test voice installed, the REST API switched on at a free
# port with a password), asks its REST API for a memory synthesis of
# 「今日は晴れです。」 into build/out/hello-rest.wav, saves a screenshot of
# the display as build/out/editor.png and stops the editor with SIGINT.
#
#   scripts/run_editor.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-${PLLOQUEN2_BUILD_DIR:-"$here/build"}}
editor="$build_dir/app/install/loqua-editor"
api_host="$build_dir/tools/loquen-api-host/loquen-api-host"
out_dir="$build_dir/out"
mkdir -p "$out_dir"

if [ ! -x "$editor" ]; then
  echo "no $editor: build the target loqua-editor" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "no xvfb-run: the editor is not started (scripts/setup.sh installs it)"
    exit 0
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build_dir"
fi

home="$build_dir/editor-home"
rm -rf "$home"
data="$home/.config/Pellaris/Kavenor Loqua/Loquen"
voices="$home/.config/Pellaris/Kavenor Loqua/voices/Loquen"
mkdir -p "$data" "$voices/testvoice/1.0"

# The synthetic test voice, its key and a catalogue naming it.
if [ -f "$build_dir/test-voice/test_voice.voice" ]; then
  cp "$build_dir/test-voice/test_voice.voice" "$voices/testvoice/1.0/testvoice.voice"
  cp "$build_dir/test-voice/voice.key" "$voices/voice.key"
fi
hash=$(md5sum "$voices/testvoice/1.0/testvoice.voice" 2>/dev/null | cut -d' ' -f1 || true)
cat >"$data/voice_catalogue.json" <<JSON
[{"voices": {"language": {"name": "ja_JP"}, "type": {"id": 2}, "speaker": {"name": "testvoice"},
  "voicefiles": [{"name": "testvoice.voice", "version": "1.0", "hash": "${hash:-0}"}]}}]
JSON

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
password="run-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
user="user@example.org"
# The settings the REST API starts from; the password record is made for the
# mail address, so it is stored after it.
python3 - "$data/config.json" "$port" "$user" <<'PY'
import json, os, sys
path, port, user = sys.argv[1], int(sys.argv[2]), sys.argv[3]
config = json.load(open(path)) if os.path.exists(path) else {}
config.update({"http_server_enabled": True, "http_server_listen_port": port, "mail": user})
json.dump(config, open(path, "w"))
PY
rest=false
if [ -x "$api_host" ] && printf '%s\n' "$password" | HOME="$home" "$api_host" --set-password >/dev/null; then
  rest=true
fi

started=$(date +%s.%N)
HOME="$home" "$editor" >"$out_dir/editor.log" 2>&1 &
pid=$!
trap 'kill -INT $pid 2>/dev/null || true' EXIT
window=""
for _ in $(seq 1 200); do
  window=$(xdotool search --name "Kavenor Loqua Editor$" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "the editor opened no window (log: $out_dir/editor.log)" >&2
  exit 1
fi
echo "editor window \"$(xdotool getwindowname "$window")\" after $(python3 -c "import time; print(round(time.time() - $started, 2))") s"

if $rest; then
  api="http://127.0.0.1:$port/api/loqua/v1"
  for _ in $(seq 1 100); do
    curl -s --max-time 10 -o /dev/null -u "$user:$password" "$api/voices" && break
    sleep 0.1
  done
  body='{"force_enqueue": true, "language": "ja_JP", "text": "今日は晴れです。", "destination": "memory"}'
  answer=$(curl -s --max-time 10 -u "$user:$password" -H "Content-Type: application/json" -d "$body" "$api/speech-syntheses" || true)
  uuid=$(printf '%s' "$answer" | python3 -c 'import json, sys; print(json.load(sys.stdin).get("uuid", ""))' 2>/dev/null || true)
  [ -n "$uuid" ] || echo "the REST API refused the synthesis: $answer"
  state=""
  if [ -n "$uuid" ]; then
    for _ in $(seq 1 300); do
      state=$(curl -s --max-time 10 -u "$user:$password" "$api/speech-syntheses/$uuid" |
        python3 -c 'import json, sys; print(json.load(sys.stdin).get("state", ""))' 2>/dev/null || true)
      [ "$state" = "succeeded" ] || [ "$state" = "failed" ] && break
      sleep 0.1
    done
  fi
  if [ "$state" = "succeeded" ] &&
    curl -s --max-time 10 -f -u "$user:$password" -o "$out_dir/hello-rest.wav" "$api/speech-syntheses/$uuid/wav"; then
    echo "the REST API spoke 今日は晴れです。 into $out_dir/hello-rest.wav ($(soxi -D "$out_dir/hello-rest.wav") s)"
  else
    echo "the REST synthesis did not succeed (request ${uuid:-not accepted}, state ${state:-none})"
    [ -n "$uuid" ] && curl -s --max-time 10 -u "$user:$password" "$api/speech-syntheses/$uuid" && echo
  fi
else
  echo "no $api_host: the REST API password cannot be stored, so the REST step is left out"
fi

import -window root "$out_dir/editor.png"
echo "screenshot of the editor in $out_dir/editor.png"
kill -INT $pid
trap - EXIT
wait $pid || true

#!/usr/bin/env bash
# Starts the editor on a virtual X display with a HOME in the build folder
# (the two natural voices the build converts installed, the REST API switched
# on at a free port with a password), asks its REST API for a memory
# synthesis of 「今日は晴れです。」 into build/out/hello-rest.wav and of an
# English sentence into build/out/hello-en-rest.wav, saves a screenshot of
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
mkdir -p "$data" "$voices"

# The natural voices as an installed voice is found: each in its folder
# <speaker>/<version>/, their shared key voice.key beside them, and a
# catalogue entry a speaker (language, speaker name, file, version, MD5).
real="$build_dir/real-voice"
entries=()
install_voice() {  # speaker language
  local file="$real/$1.voice"
  [ -f "$file" ] || return 0
  mkdir -p "$voices/$1/1.0"
  cp "$file" "$voices/$1/1.0/$1.voice"
  entries+=("{\"voices\": {\"language\": {\"name\": \"$2\"}, \"type\": {\"id\": 2}, \"speaker\": {\"name\": \"$1\"},
  \"voicefiles\": [{\"name\": \"$1.voice\", \"version\": \"1.0\", \"hash\": \"$(md5sum "$file" | cut -d' ' -f1)\"}]}}")
}
if [ -f "$real/voice.key" ]; then
  cp "$real/voice.key" "$voices/voice.key"
  install_voice tohoku-f01-neutral ja_JP
  install_voice cmu_us_slt_arctic_hts en_US
fi
if [ ${#entries[@]} -eq 0 ]; then
  echo "no natural voice in $real: the editor starts without voices"
fi
(IFS=,; printf '[%s]\n' "${entries[*]}") >"$data/voice_catalogue.json"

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
  # One memory synthesis: body, text (for the message), output file.
  speak() {
    local body=$1 text=$2 out=$3 answer uuid state=""
    answer=$(curl -s --max-time 10 -u "$user:$password" -H "Content-Type: application/json" -d "$body" "$api/speech-syntheses" || true)
    uuid=$(printf '%s' "$answer" | python3 -c 'import json, sys; print(json.load(sys.stdin).get("uuid", ""))' 2>/dev/null || true)
    [ -n "$uuid" ] || echo "the REST API refused the synthesis: $answer"
    if [ -n "$uuid" ]; then
      for _ in $(seq 1 300); do
        state=$(curl -s --max-time 10 -u "$user:$password" "$api/speech-syntheses/$uuid" |
          python3 -c 'import json, sys; print(json.load(sys.stdin).get("state", ""))' 2>/dev/null || true)
        [ "$state" = "succeeded" ] || [ "$state" = "failed" ] && break
        sleep 0.1
      done
    fi
    if [ "$state" = "succeeded" ] &&
      curl -s --max-time 10 -f -u "$user:$password" -o "$out" "$api/speech-syntheses/$uuid/wav"; then
      echo "the REST API spoke $text into $out ($(soxi -D "$out") s)"
    else
      echo "the REST synthesis of $text did not succeed (request ${uuid:-not accepted}, state ${state:-none})"
      [ -n "$uuid" ] && curl -s --max-time 10 -u "$user:$password" "$api/speech-syntheses/$uuid" && echo
    fi
  }
  speak '{"force_enqueue": true, "language": "ja_JP", "text": "今日は晴れです。", "destination": "memory"}' \
    今日は晴れです。 "$out_dir/hello-rest.wav"
  if [ -f "$voices/cmu_us_slt_arctic_hts/1.0/cmu_us_slt_arctic_hts.voice" ]; then
    speak '{"force_enqueue": true, "language": "en_US", "voice_name": "cmu_us_slt_arctic_hts_en_US", "text": "Hello, the weather is fine today.", "destination": "memory"}' \
      '"Hello, the weather is fine today."' "$out_dir/hello-en-rest.wav"
  fi
else
  echo "no $api_host: the REST API password cannot be stored, so the REST step is left out"
fi

import -window root "$out_dir/editor.png"
echo "screenshot of the editor in $out_dir/editor.png"
kill -INT $pid
trap - EXIT
wait $pid || true

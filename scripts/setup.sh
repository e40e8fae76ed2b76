#!/usr/bin/env bash
# Installs everything the project needs to build, run and test on Debian 12.
# Idempotent: a second run checks what is there and does nothing slow.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  # one package a line, so that additions merge cleanly
  build-essential
  cmake
  ninja-build
  ccache
  pkg-config
  git
  unicode-data
  juce-modules-source
  juce-tools
  libpng-dev
  libjpeg-dev
  libflac-dev
  libvorbis-dev
  libogg-dev
  zlib1g-dev
  libasound2-dev
  libfreetype-dev
  libfontconfig1-dev
  libx11-dev
  libxrandr-dev
  libxinerama-dev
  libxcursor-dev
  libxext-dev
  libcurl4-openssl-dev
  libboost1.81-dev
  libboost-system1.81-dev
  libboost-json1.81-dev
  libboost-url1.81-dev
  libsodium-dev
  libspeexdsp-dev
  libsptk-dev
  sptk
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  sox
  python3
  python3-onnx
  python3-numpy
  mecab
  mecab-utils
  open-jtalk
  open-jtalk-mecab-naist-jdic
  manpages-ja
  manpages-ja-dev
  htsengine
  festlex-cmu
  festlex-poslex
  libfst-tools
  darts
  python3-num2words
  espeak-ng
  wfrench
  manpages-fr
  python3-pyphen
  hyphen-fr
  wamerican
  pocketsphinx-en-us
  python3-yaml
  xvfb
  xauth
  curl
  fonts-noto-cjk
  fonts-liberation2
  jq
  libxml2-utils
  openssl
  xclip
  xdotool
  x11-utils
  util-linux
  imagemagick
  chromium
  wrk
  hunspell-ko
  python3-jieba
  manpages-zh
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm packs onnxruntime below; a machine that has no npm of its own gets Debian's.
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# onnxruntime 1.20.1: the shared library inside the npm package. Only the
# library is extracted; the package's install scripts never run.
ort_dir="$here/.deps/onnxruntime/lib"
ort_lib="$ort_dir/libonnxruntime.so.1.20.1"
if [ ! -f "$ort_lib" ]; then
  echo "setup: fetching onnxruntime 1.20.1"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm pack --silent onnxruntime-node@1.20.1 >/dev/null)
  tarball=$(ls "$tmp"/onnxruntime-node-1.20.1.tgz)
  tar -xzf "$tarball" -C "$tmp" package/bin/napi-v3/linux/x64/libonnxruntime.so.1.20.1
  mkdir -p "$ort_dir"
  cp "$tmp/package/bin/napi-v3/linux/x64/libonnxruntime.so.1.20.1" "$ort_lib.part"
  mv "$ort_lib.part" "$ort_lib"
fi
ln -sfn libonnxruntime.so.1.20.1 "$ort_dir/libonnxruntime.so.1"
ln -sfn libonnxruntime.so.1 "$ort_dir/libonnxruntime.so"

# The REST API's reference page: the Redoc standalone bundle from the npm
# package (licence kept beside it for the notices). Only the two files are
# taken out of the packed tarball; nothing of the package runs.
redoc_dir="$here/.deps/redoc"
if [ ! -f "$redoc_dir/redoc.standalone.js" ]; then
  echo "setup: fetching redoc 2.5.4"
  tmp_redoc=$(mktemp -d)
  (cd "$tmp_redoc" && npm pack --silent redoc@2.5.4 >/dev/null)
  tar -xzf "$tmp_redoc/redoc-2.5.4.tgz" -C "$tmp_redoc" package/bundles/redoc.standalone.js package/LICENSE
  mkdir -p "$redoc_dir"
  cp "$tmp_redoc/package/LICENSE" "$redoc_dir/LICENSE"
  cp "$tmp_redoc/package/bundles/redoc.standalone.js" "$redoc_dir/redoc.standalone.js.part"
  mv "$redoc_dir/redoc.standalone.js.part" "$redoc_dir/redoc.standalone.js"
  rm -rf "$tmp_redoc"
fi

# OpenAPI validators for the tests of the API description, at versions that
# run on Debian's Node 20. Install scripts are not run.
npm_tools="$here/.deps/npm-tools"
if [ ! -x "$npm_tools/node_modules/.bin/redocly" ] || [ ! -d "$npm_tools/node_modules/@apidevtools/swagger-parser" ]; then
  echo "setup: installing @redocly/cli 2.77.0 and @apidevtools/swagger-parser 12.1.0"
  mkdir -p "$npm_tools"
  npm install --silent --no-audit --no-fund --ignore-scripts --prefix "$npm_tools" \
    @redocly/cli@2.77.0 @apidevtools/swagger-parser@12.1.0 >/dev/null
fi

# The Mandarin number tests compare with n2words 4.0.0 (MIT), a reference
# kept in a git-ignored folder. Install scripts are not run.
n2words="$here/.deps/n2words"
if [ ! -f "$n2words/node_modules/n2words/package.json" ]; then
  echo "setup: installing n2words 4.0.0"
  mkdir -p "$n2words"
  npm install --silent --no-audit --no-fund --ignore-scripts --prefix "$n2words" n2words@4.0.0 >/dev/null
fi

# The Korean pronunciation and number tests compare with es-hangul 2.4.0
# (MIT), a reference kept in a git-ignored folder. Install scripts are not
# run.
es_hangul="$here/.deps/es-hangul"
if [ ! -f "$es_hangul/node_modules/es-hangul/package.json" ]; then
  echo "setup: installing es-hangul 2.4.0"
  mkdir -p "$es_hangul"
  npm install --silent --no-audit --no-fund --ignore-scripts --prefix "$es_hangul" es-hangul@2.4.0 >/dev/null
fi

# The Mandarin pinyin tests compare with pinyin-pro 3.29.5 (MIT), a
# reference kept in a git-ignored folder. Install scripts are not run.
pinyin_pro="$here/.deps/pinyin-pro"
if [ ! -f "$pinyin_pro/node_modules/pinyin-pro/package.json" ]; then
  echo "setup: installing pinyin-pro 3.29.5"
  mkdir -p "$pinyin_pro"
  npm install --silent --no-audit --no-fund --ignore-scripts --prefix "$pinyin_pro" pinyin-pro@3.29.5 >/dev/null
fi

# The natural English voice: Debian's festvox-us-slt-hts, of which only the
# HTS voice file and its copyright text are used. The package is fetched with
# apt-get download and unpacked (dpkg-deb -x) into a git-ignored folder, so
# neither Festival nor the package's scripts are installed or run. The build
# converts the voice into build/real-voice/.
slt_dir="$here/.deps/festvox-us-slt-hts"
slt_voice="$slt_dir/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice"
if [ ! -f "$slt_voice" ] || [ ! -f "$slt_dir/usr/share/doc/festvox-us-slt-hts/copyright" ]; then
  echo "setup: fetching festvox-us-slt-hts"
  tmp_slt=$(mktemp -d)
  chmod 755 "$tmp_slt"
  if ! (cd "$tmp_slt" && apt-get download -q festvox-us-slt-hts >/dev/null 2>&1); then
    "${sudo_cmd[@]}" apt-get update -q
    (cd "$tmp_slt" && apt-get download -q festvox-us-slt-hts >/dev/null)
  fi
  rm -rf "$slt_dir.part"
  dpkg-deb -x "$tmp_slt"/festvox-us-slt-hts_*.deb "$slt_dir.part"
  rm -rf "$slt_dir"
  mv "$slt_dir.part" "$slt_dir"
  rm -rf "$tmp_slt"
fi

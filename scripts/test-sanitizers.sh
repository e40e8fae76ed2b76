#!/usr/bin/env bash
# Builds the tree under a sanitizer in its own build folder and runs the
# tests there (not the GUI ones). Longer than CI's budget: run by hand.
#   scripts/test-sanitizers.sh address   AddressSanitizer + UndefinedBehaviorSanitizer
#   scripts/test-sanitizers.sh thread    ThreadSanitizer
# Further arguments go to ctest (for example -R '^facade_').
# PLLOQUEN2_SANITIZER_BATCH=N builds and runs the test programs N at a time and
# removes each batch's programs after it ran (a sanitizer build of every test
# program takes over 15 GB); the further arguments then select the tests.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:-}
shift || true
case "$kind" in
  address) option=PLLOQUEN2_SANITIZE_ADDRESS ;;
  thread) option=PLLOQUEN2_SANITIZE_THREAD ;;
  *) echo "usage: $0 address|thread [ctest arguments...]" >&2; exit 2 ;;
esac
build_dir=${PLLOQUEN2_SANITIZER_BUILD_DIR:-"$here/build-$kind"}
jobs=${PLLOQUEN2_JOBS:-$(nproc)}
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -D"$option"=ON \
  -DPLLOQUEN2_BUILD_BENCHMARKS=OFF
batch=${PLLOQUEN2_SANITIZER_BATCH:-0}
if [ "$batch" -gt 0 ]; then
  mapfile -t others < <(python3 "$here/scripts/sanitizer_batches.py" others "$build_dir")
  cmake --build "$build_dir" -j "$jobs" --target "${others[@]}"
else
  cmake --build "$build_dir" -j "$jobs"
fi
cd "$build_dir"
# onnxruntime is not instrumented: its own threads' allocations are not ours to report.
export TSAN_OPTIONS="halt_on_error=1 detect_deadlocks=1 second_deadlock_stack=1 suppressions=$here/scripts/tsan-suppressions.txt"
# libX11's allocations for window titles live until exit (see lsan-suppressions.txt);
# the full stacks let the suppression name JUCE's caller.
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=1 fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan-suppressions.txt"
# JUCE's zero-length memcmp (see ubsan-suppressions.txt) is let go by name.
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 suppressions=$here/scripts/ubsan-suppressions.txt"
if [ "$batch" -le 0 ]; then
  exec ctest --output-on-failure --parallel "$jobs" --label-exclude gui "$@"
fi
failed=()
while read -r -u 3 names programs; do
  read -ra built <<<"$programs"
  [ "${#built[@]}" -eq 0 ] || cmake --build "$build_dir" -j "$jobs" --target "${built[@]}"
  ctest --output-on-failure --parallel "$jobs" --label-exclude gui -R "^(${names})\$" ||
    mapfile -t -O "${#failed[@]}" failed < <(cut -d: -f2 Testing/Temporary/LastTestsFailed.log)
  [ "${#built[@]}" -eq 0 ] || rm -f "${built[@]}"
done 3< <(python3 "$here/scripts/sanitizer_batches.py" batches "$build_dir" "$batch" "$@")
if [ "${#failed[@]}" -gt 0 ]; then
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "all selected tests passed"

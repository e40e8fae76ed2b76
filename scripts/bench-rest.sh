#!/usr/bin/env bash
# The REST API's speed figures, measured and printed; nothing is asserted.
#  - memory-destination synthesis over HTTP (python http.client, one
#    keep-alive connection, polling every millisecond) against synthesising
#    the same text straight through the facade (goal: ratio <= 1.3);
#  - wrk -t2 -c32 -d10s --latency on GET /languages with Basic credentials
#    (goal: p99 <= 5 ms with the remembered credentials), with a bare HTTP
#    server's p99 in the same run as the reference.
# The machine's load average is printed before each, since both figures
# depend on it.
#
#   scripts/bench-rest.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-${PLLOQUEN2_BUILD_DIR:-"$here/build"}}
cmake --build "$build_dir" --target app_server_rest_synthesis_benchmark app_server_api_latency_benchmark \
  ja_jp_language_data plloquen2_test_voice >/dev/null
bench_dir="$build_dir/tests/app/server"
for bench in app_server_rest_synthesis_benchmark app_server_api_latency_benchmark; do
  echo "== $bench (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
  "$bench_dir/$bench" --benchmark_counters_tabular=true
done

// First-block latency of the vibrato stage on one voiced run with vibrato
// (goal: independent of how long the run goes on), with the counter
// vs_short_run: the time of the first 240 frames of a 10-minute run over the
// time of the first 240 frames of a 2-second run, in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "synthesis/modifiers/vibrato_adder.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/vocoder/signal_fakes.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kBlock = 240;

// Seconds to open the stage over a voiced run of the given frames and read
// its first block.
double FirstBlock(uint64_t frames) {
  std::vector<double> logF0(frames, 5.3);
  logF0[0] = -1e10;
  std::vector<double> vibrato;
  vibrato.reserve(2 * frames);
  for (uint64_t f = 0; f < frames; ++f) {
    vibrato.push_back(60.0);
    vibrato.push_back(5.5);
  }
  test::FrameSource lf0(1, std::move(logF0));
  test::FrameSource vib(2, std::move(vibrato));
  GeneratedParameters<double> out(kBlock, 1);
  const auto start = std::chrono::steady_clock::now();
  VibratoAdder adder(lf0, vib, 0.005);
  adder.Open();
  benchmark::DoNotOptimize(adder.Read(kBlock, out));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void VibratoFirstBlock(benchmark::State& state) {
  double longRun = 0.0;
  double shortRun = 0.0;
  for (auto _ : state) {
    longRun += FirstBlock(200 * 600);
    shortRun += FirstBlock(200 * 2);
  }
  state.counters["first_block_us"] = 1e6 * longRun / static_cast<double>(state.iterations());
  state.counters["vs_short_run"] = longRun / shortRun;
}
BENCHMARK(VibratoFirstBlock)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plloquen2

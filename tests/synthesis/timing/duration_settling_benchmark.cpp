// Settling a whole text's state durations (about 1,000 sentences: 162,505
// states) to a target, with the counter vs_no_remainder: the time when 800
// frames of rounding remainder must be settled one at a time over the time
// when the rounded durations already meet the target, in the same run (goal:
// a few times at most; scanning every state for each frame made it about 150
// times).

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "synthesis/support/stage_fixtures.h"
#include "synthesis/timing/duration_decider.h"

namespace plloquen2 {
namespace {

constexpr size_t kStates = 162505;
constexpr uint64_t kRemainder = 800;

std::vector<DurationDecider::StateRecord> WholeText(uint64_t& natural) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> mean(1, 12);
  std::uniform_real_distribution<double> variance(0.5, 30.0);
  std::vector<DurationDecider::StateRecord> records(kStates);
  natural = 0;
  for (auto& record : records) {
    // Whole means round to themselves: the natural target leaves no remainder.
    record.mean = mean(random);
    record.variance = variance(random);
    natural += static_cast<uint64_t>(record.mean);
  }
  return records;
}

// Seconds to settle a copy of the records to target.
double Settle(const DurationDecider& decider, const std::vector<DurationDecider::StateRecord>& records,
              uint64_t target) {
  std::vector<DurationDecider::StateRecord> copy = records;
  const auto start = std::chrono::steady_clock::now();
  decider.SetSpecifiedDuration(copy.data(), copy.size(), target);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(copy.data());
  return seconds;
}

void DurationSettling(benchmark::State& state) {
  uint64_t natural = 0;
  const std::vector<DurationDecider::StateRecord> records = WholeText(natural);
  test::VectorSource none({});
  const DurationDecider decider(&none, nullptr, 5, false, nullptr);
  double withRemainder = 0.0;
  double without = 0.0;
  for (auto _ : state) {
    withRemainder += Settle(decider, records, natural + kRemainder);
    without += Settle(decider, records, natural);
  }
  state.counters["remainder_ms"] = 1e3 * withRemainder / static_cast<double>(state.iterations());
  state.counters["vs_no_remainder"] = withRemainder / without;
}
BENCHMARK(DurationSettling)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace plloquen2

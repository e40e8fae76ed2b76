// The cost of a credential check: the first check of a record pays the
// Argon2id hash, a remembered one only a keyed digest. Compare the two
// (goal: the remembered check at least 100 times faster).

#include "app/server/support/server_test_support.h"

#include <benchmark/benchmark.h>

namespace {

void FirstCheckAgainstAnArgon2idRecord(benchmark::State& state) {
  loquen::test::MemoryApiSettings made;
  made.setApiPassword("secret");
  for (auto _ : state) {
    loquen::test::MemoryApiSettings fresh;  // nothing remembered
    fresh.record = made.record;
    benchmark::DoNotOptimize(fresh.checkApiCredentials(fresh.mail, "secret"));
  }
}
BENCHMARK(FirstCheckAgainstAnArgon2idRecord)->Unit(benchmark::kMillisecond);

void RememberedCheck(benchmark::State& state) {
  loquen::test::MemoryApiSettings settings;
  settings.setApiPassword("secret");
  settings.checkApiCredentials(settings.mail, "secret");
  for (auto _ : state) benchmark::DoNotOptimize(settings.checkApiCredentials(settings.mail, "secret"));
}
BENCHMARK(RememberedCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

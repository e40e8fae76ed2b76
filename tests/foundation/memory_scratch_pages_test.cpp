#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/memory/scratch_pages.h"

namespace plloquen2 {
namespace {

// The memory the process has resident, in kB (VmRSS). Workers that a busy
// machine starts add stacks and arenas to the address space, but only the
// few pages they touch to what is resident.
size_t ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
  }
  return 0;
}

// Bytes each round writes into its mapping.
constexpr size_t kWrittenBytes = size_t{1} << 20;

// Maps 64 MB a round and lets it go, one mapping at a time, after writing
// its first megabyte.
void MapAndLetGo(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    ScratchPages pages(size_t{64} << 20, false);
    std::memset(pages.GetData(), round + 1, kWrittenBytes);
  }
}

// The pages read as zero and keep what is written into them (while a worker
// is still faulting them in, or not); their size is not rounded down.
TEST(ScratchPages, ReadAsZeroAndKeepWhatIsWrittenWhileFaultedIn) {
  for (const bool beside : {true, false})
    for (const size_t bytes : {size_t{0}, size_t{1}, size_t{4097}, size_t{24} << 20}) {
      SCOPED_TRACE(std::to_string(bytes) + (beside ? " faulted in beside" : " faulted in as written"));
      ScratchPages pages(bytes, beside);
      auto* words = static_cast<uint64_t*>(pages.GetData());
      const size_t count = std::max<size_t>(bytes / sizeof(uint64_t), 1);
      EXPECT_TRUE(std::all_of(words, words + count, [](uint64_t w) { return w == 0; }));
      for (size_t i = 0; i < count; ++i) words[i] = i * 2654435761u + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      size_t wrong = 0;
      for (size_t i = 0; i < count; ++i) wrong += words[i] != i * 2654435761u + 1;
      EXPECT_EQ(wrong, 0u);
    }
}

// Every mapping goes back to the system once its pages are let go (on a
// worker, so shortly after): 200 rounds kept would hold 200 MB.
TEST(ScratchPages, MappingsAreGivenBack) {
  MapAndLetGo(20);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const size_t before = ResidentKilobytes();
  MapAndLetGo(200);
  constexpr size_t kMarginKilobytes = 50 * 1024;
  size_t after = ResidentKilobytes();
  for (int wait = 0; wait < 300 && after > before + kMarginKilobytes; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after = ResidentKilobytes();
  }
  EXPECT_LE(after, before + kMarginKilobytes);
}

}  // namespace
}  // namespace plloquen2

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/memory/scratch_pages.h"

namespace plloquen2 {
namespace {

// The address space the process has mapped, in kB (VmSize).
size_t MappedKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7));
  }
  return 0;
}

// Maps and lets go of 64 MB a round, one mapping at a time (a page of each
// written).
void MapAndLetGo(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    ScratchPages pages(size_t{64} << 20, false);
    static_cast<char*>(pages.GetData())[round] = 1;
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
// worker, so shortly after).
TEST(ScratchPages, MappingsAreGivenBack) {
  // The workers the first rounds start stay, with their stacks and arenas
  // (a few more may start on a busy machine: the margin is a gigabyte).
  MapAndLetGo(20);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const size_t before = MappedKilobytes();
  MapAndLetGo(100);  // 6.4 GB in all
  size_t after = MappedKilobytes();
  for (int wait = 0; wait < 200 && after > before + 1048576; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after = MappedKilobytes();
  }
  EXPECT_LE(after, before + 1048576);
}

}  // namespace
}  // namespace plloquen2

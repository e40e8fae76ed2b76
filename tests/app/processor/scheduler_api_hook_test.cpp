// The synthesis scheduler starts in the processor's base constructor and
// runs until the derived destructor stops it. Its hook for the REST sentence
// (getPendingApiUtterance) is overridden by a derived class whose members are
// made in the derived constructor and taken apart in the derived destructor:
// the scheduler must not call the hook outside that span.

#include <gtest/gtest.h>

#include <atomic>

#include "app/processor/processor_fixture.h"
#include "app/support/app_test_support.h"

namespace loquen::test {
namespace {

// Counts survive the processor.
struct HookCalls {
  static inline std::atomic<int> total{0};
  static inline std::atomic<int> outsideLifetime{0};
};

// A processor whose hook depends on something its own constructor makes
// slowly, during which several idle scheduler passes (100 ms each) go by.
class SlowlyMadeProcessor : public TestProcessor {
 public:
  static constexpr int slowMs = 350;

  SlowlyMadeProcessor() {
    juce::Thread::sleep(slowMs);
    ready = true;
    enablePendingApiUtterance(true);
  }

  ~SlowlyMadeProcessor() override {
    enablePendingApiUtterance(false);
    ready = false;
    juce::Thread::sleep(slowMs);
  }

  juce::ValueTree getPendingApiUtterance() override {
    ++HookCalls::total;
    if (!ready) ++HookCalls::outsideLifetime;
    return {};
  }

 private:
  std::atomic<bool> ready{false};
};

TEST(SchedulerApiHook, IsAskedOnlyWhileTheDerivedProcessorIsComplete) {
  HookCalls::total = 0;
  HookCalls::outsideLifetime = 0;
  {
    SlowlyMadeProcessor processor;
    // An empty project: every pass asks the hook once it is allowed.
    EXPECT_TRUE(pumpUntil([] { return HookCalls::total.load() > 0; }, 5000));
  }
  EXPECT_EQ(HookCalls::outsideLifetime.load(), 0);
}

}  // namespace
}  // namespace loquen::test

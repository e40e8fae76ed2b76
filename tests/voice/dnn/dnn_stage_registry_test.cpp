/*
 * Checks ownership, teardown order, level releases and name lookup of the stage registry with
 * probe objects that do no synthesis. Each probe appends its name and the event to a log shared by
 * reference, so a test reads the order of the registry's calls straight from that log. The log has
 * to outlive the registry, because probes still write to it while they are being destroyed.
 */
#include "voice/dnn_synthesizer/dnn_stage_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "synthesis/stages/parameter_shifter.h"

namespace plloquen2 {
namespace {

using Log = std::vector<std::string>;

// A stage that reports its stop, release and destruction.
class ProbeStage : public IRandomAccessParameter<double>, public IAsyncGenerator, public IParameterCacheReleaser {
 public:
  ProbeStage(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  ~ProbeStage() override { log_.push_back("delete " + name_); }
  const ILabel* GetLabel() override { return nullptr; }
  bool Open() override { return true; }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase) override { return static_cast<uint64_t>(offset); }
  uint64_t GetPosition() override { return 0; }
  uint64_t Read(uint64_t, IParameters<double>&) override { return 0; }
  void Stop() override { log_.push_back("stop " + name_); }
  void ReleaseCache() override { log_.push_back("release " + name_); }

 private:
  std::string name_;
  Log& log_;
};

class ProbeCache : public IParameterCache<double>, public IAsyncGenerator {
 public:
  ProbeCache(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  ~ProbeCache() override { log_.push_back("delete " + name_); }
  uint64_t Cache(uint64_t, uint64_t) override { return 0; }
  uint64_t Get(uint64_t, uint64_t, IParameters<double>&, bool) override { return 0; }
  const double* GetCachedParameterVector(uint64_t) override { return nullptr; }
  uint64_t GetDimension() override { return 1; }
  void ReleaseCache() override { log_.push_back("release " + name_); }
  void Stop() override { log_.push_back("stop " + name_); }

 private:
  std::string name_;
  Log& log_;
};

TEST(DnnStageRegistry, TeardownStopsEverythingThenDeletesStagesThenCachesLastFirst) {
  // Declared outside the inner block, so the comparison runs after the registry's destructor as
  // well and would show anything it stopped or deleted a second time.
  Log log;
  {
    DnnStageRegistry registry;
    ProbeStage* a = registry.AddStage(std::make_unique<ProbeStage>("a", log));
    ProbeCache* cache = registry.AddCache(std::make_unique<ProbeCache>("cache", log));
    ProbeStage* b = registry.AddStage(std::make_unique<ProbeStage>("b", log));
    // Registered as a, cache, b and stopped as b, cache, a. The cache was created between the two
    // stages yet is deleted after both, so deletion follows the kind of object first and reverse
    // creation order second.
    registry.AddGenerator(a);
    registry.AddGenerator(cache);
    registry.AddGenerator(b);
    registry.Clear();
    EXPECT_EQ(registry.GetStageCount(), 0u);
    EXPECT_EQ(registry.GetCacheCount(), 0u);
    EXPECT_EQ(registry.GetGeneratorCount(), 0u);
    registry.Clear();  // an empty registry tears down quietly
  }
  const Log expected = {"stop b", "stop cache", "stop a", "delete b", "delete a", "delete cache"};
  EXPECT_EQ(log, expected);
}

TEST(DnnStageRegistry, ReleasingALevelReleasesItAndEveryLaterLevelInOrder) {
  Log log;
  DnnStageRegistry registry;
  // One probe per level, named by its number. Release(5) logging exactly 5, 6 and 7 also pins the
  // level count at 7.
  for (int level = 1; level <= DnnStageRegistry::kLevelCount; ++level) {
    registry.AddToLevel(level, registry.AddStage(std::make_unique<ProbeStage>(std::to_string(level), log)));
  }
  std::vector<int> hooks;
  registry.Release(5, [&](int k) { hooks.push_back(k); });
  EXPECT_EQ(log, (Log{"release 5", "release 6", "release 7"}));
  EXPECT_EQ(hooks, (std::vector<int>{5, 6, 7}));
  log.clear();
  // Levels outside 1 to 7 release nothing, and 0 does not mean all levels. Adding to such a level
  // throws instead.
  registry.Release(8);
  registry.Release(0);
  EXPECT_TRUE(log.empty());
  EXPECT_THROW(registry.AddToLevel(8, nullptr), std::out_of_range);
}

TEST(DnnStageRegistry, NamesAreNeverReplacedAndChangersUnderOneNameFormOneSet) {
  Log log;
  DnnStageRegistry registry;
  ProbeStage* first = registry.AddStage(std::make_unique<ProbeStage>("first", log));
  ProbeStage* second = registry.AddStage(std::make_unique<ProbeStage>("second", log));
  EXPECT_TRUE(registry.AddStream("LF0", first));
  EXPECT_FALSE(registry.AddStream("LF0", second));
  EXPECT_EQ(registry.FindStream("LF0"), first);
  // A null stream still takes its name. FindStream gives nullptr for it just as for an unknown
  // name, so only HasStream tells the two apart.
  EXPECT_TRUE(registry.AddStream("NULL_STREAM", nullptr));
  EXPECT_TRUE(registry.HasStream("NULL_STREAM"));
  EXPECT_EQ(registry.FindStream("missing"), nullptr);

  // These live on the stack and are destroyed before the registry, which therefore must not own
  // them.
  ParameterShifter<double> one(first);
  ParameterShifter<double> two(second);
  EXPECT_TRUE(registry.AddVocoderParameterChanger("LF0", &one));
  // Unlike a second stream, a second changer under a used name is accepted, and one SetChange then
  // reaches both.
  EXPECT_TRUE(registry.AddVocoderParameterChanger("LF0", &two));
  registry.FindVocoderParameterChanger("LF0")->SetChange(0, 0.25);
  EXPECT_EQ(one.GetChange(0), 0.25);
  EXPECT_EQ(two.GetChange(0), 0.25);
  // Vocoder and global changers are looked up separately, so a name added to one is not found in
  // the other.
  EXPECT_EQ(registry.FindGlobalParameterChanger("LF0"), nullptr);
  try {
    registry.AddGlobalParameterChanger("C0", nullptr);
    FAIL() << "a null changer was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "ParameterChangerSet::PushBack() NULL pointer.");
  }
  // The rejected null leaves no empty set behind under its name.
  EXPECT_EQ(registry.FindGlobalParameterChanger("C0"), nullptr);
}

TEST(DnnStageRegistry, OnlyTheLastStageCanBeTakenBack) {
  Log log;
  DnnStageRegistry registry;
  ProbeStage* a = registry.AddStage(std::make_unique<ProbeStage>("a", log));
  ProbeStage* b = registry.AddStage(std::make_unique<ProbeStage>("b", log));
  EXPECT_FALSE(registry.DeleteLastStage(a));
  EXPECT_TRUE(registry.DeleteLastStage(b));
  // Only b is logged, so the refused call for a deleted nothing; a goes later, with the registry.
  EXPECT_EQ(log, (Log{"delete b"}));
  EXPECT_EQ(registry.GetStageCount(), 1u);
}

}  // namespace
}  // namespace plloquen2

// The DNN synthesizer's use of its timing generator: release levels, speed
// and timing tune, and per-state user timing in seconds.
#include <gtest/gtest.h>

#include <climits>

#include "dnn_pipeline_fixtures.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

using Log = std::vector<std::string>;

// Stands in for the timing generator: it appends release, open, close and timing-store calls to a
// log in call order, and keeps speed, tune and state ends in public members that the tests read
// and write directly. The label and generator getters return null, so it serves only tests that
// need no real timing.
class RecordingTiming : public IDualTimingGenerator {
 public:
  explicit RecordingTiming(Log& log) : log_(log) {}
  void Construct(StatusCode& result, const SynthesisConfiguration&) override { result = StatusCode::SUCCESS; }
  void ReleaseGenerationCache() override { log_.push_back("ReleaseGenerationCache"); }
  void ReleaseCache() override { log_.push_back("ReleaseCache"); }
  bool Open() override {
    log_.push_back("Open");
    return true;
  }
  void Close() override { log_.push_back("Close"); }
  bool SetDurationExtensionType(int) override { return true; }
  const ILabel* GetLabel() override { return nullptr; }
  TimingGenerator* GetGenerationTiming() override { return nullptr; }
  TimingGenerator* GetGenerationTimingSource() override { return nullptr; }
  TimingGenerator* GetOutputTiming() override { return nullptr; }
  // Leaves no log entry, so what the log shows after a speed change is just the releases the
  // synthesizer asked for.
  void SetSpeedRatio(double ratio) override { speed = ratio; }
  double GetSpeedRatio() override { return speed; }
  bool SetTimingTune(double value) override {
    tune = value;
    return true;
  }
  double GetTimingTune() override { return tune; }
  bool GetTimingParameters(std::vector<unsigned long long>& ends) override {
    ends = stored;
    return true;
  }
  // Compares against the last stored ends, so giving the same frames twice counts as no change.
  bool IsTimingParametersChanged(const std::vector<unsigned long long>& ends) override { return ends != stored; }
  bool SetTimingParameters(const std::vector<unsigned long long>& ends) override {
    log_.push_back("SetTimingParameters");
    stored = ends;
    return true;
  }
  void ResetTimingParameters() override { stored.clear(); }

  double speed = 1.0;
  double tune = 0.0;
  std::vector<unsigned long long> stored;

 private:
  Log& log_;
};

class DnnSynthesizerTiming : public ::testing::Test {
 protected:
  DnnSynthesizerTiming() : fixture(test::AcousticNetworks()), synthesizer(fixture.voice, fixture.analyzer) {
    auto generator = std::make_unique<RecordingTiming>(log);
    // The raw pointer is taken before the move, which leaves the unique_ptr empty; the tests use
    // it to look inside the generator they handed over.
    timing = generator.get();
    synthesizer.SetTimingGenerator(std::move(generator));
  }

  Log log;  // outlives the synthesizer, whose teardown still records
  // Declared before the synthesizer because members are built in declaration order and the
  // synthesizer's constructor takes this fixture's voice and analyzer.
  test::HandBuiltVoice fixture;
  DnnSynthesizer synthesizer;
  RecordingTiming* timing = nullptr;
};

TEST_F(DnnSynthesizerTiming, SpeedAndTuneDropTheTimingOnlyWhenTheyChange) {
  // 1.0 and 0.0 are the values the generator already holds, so neither call may release anything.
  synthesizer.SetSpeedRatio(1.0);
  synthesizer.SetTimingTune(0.0);
  EXPECT_TRUE(log.empty());
  synthesizer.SetSpeedRatio(2.0);
  EXPECT_EQ(log, Log{"ReleaseCache"});  // level 3: the output timing, not the generation caches
  EXPECT_EQ(synthesizer.GetSpeedRatio(), 2.0);
  log.clear();
  synthesizer.SetTimingTune(0.5);
  EXPECT_EQ(log, Log{"ReleaseCache"});
  EXPECT_EQ(synthesizer.GetTimingTune(), 0.5);
  log.clear();
  // A full release reaches both levels, generation caches first; comparing the whole log checks
  // the order too.
  synthesizer.ReleaseCache();
  EXPECT_EQ(log, (Log{"ReleaseGenerationCache", "ReleaseCache"}));
}

TEST_F(DnnSynthesizerTiming, UserTimingIsGivenInSecondsAndStoredInFrames) {
  // The expected frames imply 5 ms per frame: 0.1 s gives 20, and 0.0125 s is 2.5 frames, rounded
  // up to 3. The hugely negative -2e10 marks a state as unspecified, while the small negative -0.5
  // is clamped to 0.
  const std::vector<double> seconds = {0.1, -2e10, 0.0125, -0.5};
  ASSERT_TRUE(synthesizer.SetTimingParameters(2, &seconds));
  const unsigned long long unspecified = ULLONG_MAX;
  EXPECT_EQ(timing->stored, (std::vector<unsigned long long>{20, unspecified, 3, 0}));
  log.clear();
  ASSERT_TRUE(synthesizer.SetTimingParameters(2, &seconds));
  // The same seconds convert to the same frames, so nothing is stored again. Only this entry is
  // counted, which leaves other calls free to be logged.
  EXPECT_EQ(std::count(log.begin(), log.end(), "SetTimingParameters"), 0);

  // Unlike -2e10 above, -1e10 makes the whole list refused, and the four ends stored earlier stay
  // in place.
  const std::vector<double> unset = {0.1, -1e10};
  EXPECT_FALSE(synthesizer.SetTimingParameters(2, &unset));
  EXPECT_EQ(timing->stored.size(), 4u);

  // Set directly in frames to test the way back alone: 20 and 40 frames read as 0.1 and 0.2
  // seconds.
  timing->stored = {20, 40};
  std::vector<double> read;
  ASSERT_TRUE(synthesizer.GetTimingParameters(2, read));
  EXPECT_EQ(read, (std::vector<double>{0.1, 0.2}));
  ASSERT_TRUE(synthesizer.ResetTimingParameters(2));
  EXPECT_TRUE(timing->stored.empty());
  // Kind 3 is refused even with the values that kind 2 accepted.
  EXPECT_FALSE(synthesizer.SetTimingParameters(3, &seconds));
}

// Neither Construct nor SetTimingGenerator is called here, so each call in the table must throw
// with its own exact message.
TEST(DnnSynthesizerWithoutTiming, TimingOperationsReportNotConstructed) {
  test::HandBuiltVoice fixture(test::AcousticNetworks());
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  for (const auto& [call, text] : std::vector<std::pair<std::function<void()>, std::string>>{
           {[&] { synthesizer.SetSpeedRatio(2.0); }, "DnnSynthesizer::SetSpeedRatio() Not constructed."},
           {[&] { synthesizer.GetSpeedRatio(); }, "DnnSynthesizer::GetSpeedRatio() Not constructed."},
           {[&] { synthesizer.IsEnd(); }, "DnnSynthesizer::IsEnd() Not constructed."},
           {[&] { synthesizer.GetFramePeriod(); }, "DnnSynthesizer::GetFramePeriod() Not constructed."},
           {[&] { synthesizer.GetPosition(); }, "DnnSynthesizer::GetPosition() Not initialized."},
           {[&] { synthesizer.Seek(0, FROM_BEGIN); }, "DnnSynthesizer::Seek() Not initialized."},
       }) {
    try {
      call();
      // Reached only when the call did not throw; it records the failure without ending the loop,
      // so the remaining calls are still checked.
      ADD_FAILURE() << text;
    } catch (const SynthesizerException& e) {
      EXPECT_EQ(e.what(), text);
    }
  }
  std::vector<double> values;
  // Reading the timing differs from the calls above: it returns false instead of throwing.
  EXPECT_FALSE(synthesizer.GetTimingParameters(2, values));
}

}  // namespace
}  // namespace plloquen2

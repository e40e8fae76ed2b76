// A new label while a network run of the old one is still in flight: the
// close ends that run through the synthesizer's run stop instead of waiting
// for it, the run counts as cancelled (no read of the new label raises it),
// and the new label speaks exactly as on a synthesizer that never held the
// old one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/status/exceptions.h"
#include "spectrum_filter_fixtures.h"
#include "synthesis/stages/parameter_containers.h"

namespace plloquen2::test {
namespace {

// What the test sets for the CNN1 runs and what it learns of them.
struct CnnRuns {
  // The log F0 every CNN1 frame gets.
  std::atomic<float> logF0{0.0F};
  // Runs given a stop off the test's thread wait, as a long run in flight,
  // until the stop is set or kHeldAtMost has passed.
  std::atomic<bool> hold{false};
  std::thread::id reader = std::this_thread::get_id();
  std::atomic<int> held{0};
  std::atomic<bool> outlasted{false};
};

constexpr auto kHeldAtMost = std::chrono::seconds(10);

// CNN1 rows of the log F0 the test set and a voicing value of 1. A held run
// that sees the stop ends as an onnxruntime run does, with
// CancelledException.
class HeldCnn1 : public IDnnProcessor {
 public:
  explicit HeldCnn1(CnnRuns& runs) : runs_(runs) {}
  bool Run(const float*, float* output) override {
    const float logF0 = runs_.logF0.load();
    for (uint64_t i = 0; i < 240; ++i) {
      output[2 * i] = logF0;
      output[2 * i + 1] = 1.0F;
    }
    return true;
  }
  bool RunWithStop(const float* input, float* output, DnnRunStop& stop) override {
    stop.ThrowIfStopped("HeldCnn1::RunWithStop()");
    if (runs_.hold.load() && std::this_thread::get_id() != runs_.reader) {
      ++runs_.held;
      const auto until = std::chrono::steady_clock::now() + kHeldAtMost;
      while (!stop.IsStopped() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (!stop.IsStopped()) runs_.outlasted = true;
      stop.ThrowIfStopped("HeldCnn1::RunWithStop()");
    }
    return Run(input, output);
  }

 private:
  CnnRuns& runs_;
};

class HeldNetworks : public SteadyNetworks {
 public:
  explicit HeldNetworks(CnnRuns& runs)
      : SteadyNetworks({0.0F, 1.0F}, std::vector<float>(41, 0.0F)), runs_(runs) {}
  IDnnProcessor* CreateProcessor(int32_t type, int32_t language) override {
    if (type == DNN_MODEL_CNN1) return new HeldCnn1(runs_);
    return SteadyNetworks::CreateProcessor(type, language);
  }

 private:
  CnnRuns& runs_;
};

// The steady voice of the filter tests (one state a phoneme, 4 frames each)
// over the held CNN1.
struct HeldVoice {
  explicit HeldVoice(CnnRuns& runs) : networks(runs), fixture({}) {
    const std::vector<NetworkShape> shapes = {{DNN_MODEL_FFNN, 0, 1, 1, 10},
                                              {DNN_MODEL_CNN1, 0, 2, 2, 240},
                                              {DNN_MODEL_CNN2, 0, 4, 41, 240},
                                              {DNN_MODEL_DURNN, 0, 1, 4, 10}};
    loaded = fixture.LoadSettings({{"NUM_STATES", "1"},
                                   {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                   {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                   {"EMOTION_CODE", "1"},
                                   {"ALPHA", "0.42"},
                                   {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                   {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,19,22"}},
                                  shapes, &networks);
  }
  HeldNetworks networks;
  HandBuiltVoice fixture;
  bool loaded = false;
};

// A synthesizer over the voice with the label set and opened.
std::unique_ptr<DnnSynthesizer> Open(HeldVoice& voice, const AnalyzedLabel& label) {
  SynthesisConfiguration configuration;
  configuration.numThreads = 4;
  StatusCode status;
  auto synthesizer = MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer, configuration, status);
  if (synthesizer == nullptr || !synthesizer->SetLabel(label, nullptr) || !synthesizer->Open()) return nullptr;
  return synthesizer;
}

TEST(DnnCloseInFlight, ANewLabelEndsTheOldLabelsRunInFlightAndSpeaksAsOnAFreshSynthesizer) {
  CnnRuns runs;
  HeldVoice voice(runs);
  ASSERT_TRUE(voice.loaded);
  const AnalyzedLabel old = Phonemes(400);
  const AnalyzedLabel next = Phonemes(90);

  runs.logF0 = static_cast<float>(std::log(150.0));
  auto synthesizer = Open(voice, old);
  ASSERT_NE(synthesizer, nullptr);
  // The first 0.1 s of the old label, its networks run to the end: their
  // frames are in the caches when the label goes.
  GeneratedParameters<double> frames(20, synthesizer->GetFramePeriod());
  ASSERT_EQ(synthesizer->Read(20, frames), 20u);

  // From now on the fills on the pool hold their CNN1 runs open. A look at
  // log F0 frames far ahead that does not generate them leaves their
  // making to such a fill; this thread reads nothing more of the label.
  runs.hold = true;
  std::vector<double> ahead;
  DnnSynthesizer::ParameterContainer container;
  container.destination = &ahead;
  container.capacity = 100;
  uint64_t got = 0;
  ASSERT_TRUE(synthesizer->GetFrameParameters("ORIGINAL_LF0", 1000, 100, 1, false, container, got));
  for (int i = 0; i < 10000 && runs.held.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(runs.held.load(), 0) << "no fill on the pool ran CNN1";

  runs.logF0 = static_cast<float>(std::log(220.0));
  ASSERT_NO_THROW(ASSERT_TRUE(synthesizer->SetLabel(next, nullptr)));
  EXPECT_FALSE(runs.outlasted.load()) << "the close waited for the run instead of ending it";
  EXPECT_GE(synthesizer->GetRunStop().GetStoppedRunCount(), 1u);
  EXPECT_FALSE(synthesizer->GetRunStop().IsStopped());
  runs.hold = false;

  ASSERT_TRUE(synthesizer->Open());
  std::vector<double> spoken;
  ASSERT_NO_THROW(spoken = Speak(*synthesizer));

  auto fresh = Open(voice, next);
  ASSERT_NE(fresh, nullptr);
  const std::vector<double> expected = Speak(*fresh);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(spoken, expected);
}

}  // namespace
}  // namespace plloquen2::test

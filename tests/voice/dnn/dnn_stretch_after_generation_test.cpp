// The pipeline that stretches after generation: the networks run on the
// model's own (natural) timing, and every stream cut from their outputs is
// mapped onto the output timing. The voice's label feature is the frame's
// place on the timing the networks see, so the streams show which timing
// generated them: at speed 2 (or 0.5) the stretched streams must be the
// natural ones read at twice (half) the pace, and a speed change must not
// rerun any network.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "dnn_synthesizer_readers.h"
#include "label/analyzed_label.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kFramePeriod = 240;
constexpr int kPhonemes = 30;
constexpr uint64_t kNaturalFrames = 8;  // per phoneme, from the duration network
constexpr double kBase = 5.0;
constexpr double kStep = 0.01;

// Writes the frame's place on the timing it is given, kBase + kStep x frame
// (phonemes of equal length), into every column it is asked for.
class FramePlaceCompiler : public test::EmptyCompiler {
 public:
  StatusCode Compile(StatusCode& status, const FixedLengthStringList&, const ITimingInfoGetter::TimingInfo& timing,
                     double* out, size_t begin, size_t end) const override {
    const double place = static_cast<double>(timing.phoneme) * timing.phonemeFrames + timing.frameInPhoneme;
    for (size_t i = begin; i < end; ++i) out[i - begin] = kBase + kStep * place;
    return status = StatusCode::SUCCESS;
  }
};

// Per frame: the output columns are fixed values, some replaced by an
// input column plus an offset. Counts its runs.
class MappingProcessor : public IDnnProcessor {
 public:
  struct Copy {
    uint64_t from;
    uint64_t to;
    double offset;
  };
  MappingProcessor(std::vector<float> row, uint64_t segment, uint64_t inputWidth, std::vector<Copy> copies,
                   std::atomic<int>& runs)
      : row_(std::move(row)), segment_(segment), inputWidth_(inputWidth), copies_(std::move(copies)), runs_(runs) {}
  bool Run(const float* input, float* output) override {
    ++runs_;
    for (uint64_t i = 0; i < segment_; ++i) {
      float* target = output + i * row_.size();
      std::copy(row_.begin(), row_.end(), target);
      for (const Copy& c : copies_) {
        target[c.to] = static_cast<float>(input[i * inputWidth_ + c.from] + c.offset);
      }
    }
    return true;
  }

 private:
  std::vector<float> row_;
  uint64_t segment_;
  uint64_t inputWidth_;
  std::vector<Copy> copies_;
  std::atomic<int>& runs_;
};

class Networks : public test::SilentLoader {
 public:
  IDnnLabelCompiler* CreateLabelCompiler() override { return new FramePlaceCompiler; }
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    std::atomic<int>& count = runs[type];
    const float n = static_cast<float>(kNaturalFrames);
    switch (type) {
      case DNN_MODEL_DURNN: return new MappingProcessor({n, 0.0F, n, 0.0F}, 10, 1, {}, count);
      case DNN_MODEL_FFNN: return new MappingProcessor({0.0F}, 10, 1, {}, count);
      // CNN1 input [frame place | FFNN]; output [LF0 | C0 | VIB amplitude,
      // frequency], all from the place.
      case DNN_MODEL_CNN1:
        return new MappingProcessor({0.0F, 0.0F, 0.0F, 0.0F}, 240, 2,
                                    {{0, 0, 0.0}, {0, 1, 1.0 - kBase}, {0, 2, 0.0}, {0, 3, 0.0}}, count);
      // CNN2 input [LF0 | C0 | VIB | frame place | FFNN]; the first
      // coefficient after c0 and the last aperiodicity band are the place
      // again, less the base.
      case DNN_MODEL_CNN2: {
        return new MappingProcessor(test::VoicedSpectrumRow(24), 240, 6, {{0, 0, -kBase}, {0, 24 + 21, -kBase}},
                                    count);
      }
      default: return new test::SilentProcessor;
    }
  }
  std::map<int32_t, int> Counts() {
    std::map<int32_t, int> counts;
    for (auto& [type, n] : runs) counts[type] = n.load();
    return counts;
  }
  std::map<int32_t, std::atomic<int>> runs;
};

std::vector<test::NetworkShape> Shapes() {
  return {{DNN_MODEL_FFNN, 0, 1, 1, 10},
          {DNN_MODEL_CNN1, 0, 2, 4, 240},
          {DNN_MODEL_CNN2, 0, 6, 46, 240},
          {DNN_MODEL_DURNN, 0, 1, 4, 10}};
}

class StretchVoice {
 public:
  explicit StretchVoice(bool stretchAfterGeneration) {
    loaded = fixture_.LoadSettings({{"NUM_STATES", "1"},
                                    {"FRAME_CONTEXT_DIMENSIONS", "1"},
                                    {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                    {"ACOUSTIC_FEATURES", "LF0,MGC0,VIB,MGC1,BAP"},
                                    {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,2,24,22"}},
                                   Shapes(), &networks);
    if (!loaded) return;
    SynthesisConfiguration configuration;
    configuration.numThreads = 2;
    configuration.stretchAfterGeneration = stretchAfterGeneration;
    synthesizer = MakeDnnSynthesizer(fixture_.voice, fixture_.analyzer, configuration, status);
    if (!synthesizer) return;
    opened = synthesizer->SetLabel(test::Phonemes(kPhonemes), nullptr) && synthesizer->Open();
  }
  ~StretchVoice() {
    if (synthesizer) synthesizer->Close();
  }

  uint64_t Frames() { return test::TimingFrames(*synthesizer, 48000.0, kFramePeriod); }
  // Column `column` of every frame of a stream of `dimension` values.
  std::vector<double> Stream(const std::string& name, uint64_t dimension, uint64_t column) {
    return test::FrameValues(*synthesizer, name, Frames(), dimension, column);
  }
  uint64_t Samples() { return test::Speak(*synthesizer).size(); }

  Networks networks;
  bool loaded = false;
  bool opened = false;
  StatusCode status;
  std::unique_ptr<DnnSynthesizer> synthesizer;

 private:
  test::HandBuiltVoice fixture_{Shapes()};
};

// Streams cut from CNN1 ("LF0", "C0", both columns of "VIB") and from CNN2
// (the first coefficient after c0 of "MGC", the last band of "BAP"), with the
// value the place p of a frame gives them.
struct CutStream {
  const char* name;
  uint64_t dimension;
  uint64_t column;
  double offset;  // the stream's value is offset + kStep x p
};
const CutStream kCutStreams[] = {
    {"LF0", 1, 0, kBase},
    {"C0", 1, 0, 1.0},
    {"VIB", 2, 0, kBase},
    {"VIB", 2, 1, kBase},
    {"MGC", 25, 1, 0.0},
    {"BAP", 22, 21, 0.0},
};

TEST(DnnStretchAfterGeneration, AtAnotherSpeedTheStreamsAreTheNaturalOnesResampledAndNoNetworkReruns) {
  StretchVoice voice(true);
  ASSERT_TRUE(voice.loaded);
  ASSERT_NE(voice.synthesizer, nullptr) << voice.status.GetCode();
  ASSERT_TRUE(voice.opened);
  // The crossfaders and output caches of both CNNs and the prefetcher in
  // front of CNN2 hang at level 2, so that the speed (level 3) leaves them
  // alone.
  EXPECT_EQ(voice.synthesizer->GetRegistry().GetLevelSize(2), 5u);
  EXPECT_EQ(voice.synthesizer->GetRegistry().GetLevelSize(4), 0u);

  const uint64_t natural = voice.Frames();
  ASSERT_EQ(natural, kPhonemes * kNaturalFrames);
  EXPECT_EQ(voice.Samples(), natural * kFramePeriod);
  for (const CutStream& s : kCutStreams) {
    const std::vector<double> values = voice.Stream(s.name, s.dimension, s.column);
    ASSERT_EQ(values.size(), natural) << s.name;
    for (uint64_t f = 0; f < natural; ++f) {
      ASSERT_NEAR(values[f], s.offset + kStep * static_cast<double>(f), 1e-5) << s.name << " frame " << f;
    }
  }
  const std::map<int32_t, int> before = voice.networks.Counts();

  // Output frame j of phoneme p (L frames) comes from natural place
  // 8p + 8r / L, r = j - Lp: place j x speed, linear between frames, the last
  // natural frame held past the end.
  for (const double speed : {2.0, 0.5}) {
    voice.synthesizer->SetSpeedRatio(speed);
    const uint64_t frames = voice.Frames();
    ASSERT_EQ(frames, static_cast<uint64_t>(static_cast<double>(natural) / speed)) << "speed " << speed;
    EXPECT_EQ(voice.Samples(), frames * kFramePeriod) << "speed " << speed;
    for (const CutStream& s : kCutStreams) {
      const std::vector<double> values = voice.Stream(s.name, s.dimension, s.column);
      ASSERT_EQ(values.size(), frames) << s.name;
      for (uint64_t j = 0; j < frames; ++j) {
        const double place = std::min(static_cast<double>(j) * speed, static_cast<double>(natural - 1));
        ASSERT_NEAR(values[j], s.offset + kStep * place, 1e-5) << s.name << " speed " << speed << " frame " << j;
      }
    }
    EXPECT_EQ(voice.networks.Counts(), before) << "a speed change reran a network";
  }
}

TEST(DnnStretchAfterGeneration, StretchingInGenerationRunsTheNetworksOnTheOutputTiming) {
  // The reference variant: at speed 2 the networks see 4 frames a phoneme,
  // so frame j of phoneme p carries the place 4p + r = j.
  StretchVoice voice(false);
  ASSERT_TRUE(voice.loaded);
  ASSERT_NE(voice.synthesizer, nullptr) << voice.status.GetCode();
  ASSERT_TRUE(voice.opened);
  EXPECT_EQ(voice.synthesizer->GetRegistry().GetLevelSize(2), 0u);
  voice.synthesizer->SetSpeedRatio(2.0);
  const uint64_t fast = voice.Frames();
  ASSERT_EQ(fast, kPhonemes * kNaturalFrames / 2);
  const std::vector<double> lf0 = voice.Stream("LF0", 1, 0);
  ASSERT_EQ(lf0.size(), fast);
  for (uint64_t j = 0; j < fast; ++j) ASSERT_NEAR(lf0[j], kBase + kStep * static_cast<double>(j), 1e-5) << j;
}

}  // namespace
}  // namespace plloquen2

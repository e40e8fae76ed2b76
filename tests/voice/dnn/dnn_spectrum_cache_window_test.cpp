// The CNN2 output cache keeps the last minute of frames behind its newest
// request: on a text longer than that, frames read again after they were
// dropped are made again by the network and come out exactly as the first
// time, while frames inside the minute are served without a network run.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "label/analyzed_label.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kSegment = 240;
// 3,600 phonemes of 4 frames: 14,400 frames of 5 ms, 72 s.
constexpr int kPhonemes = 3600;
constexpr uint64_t kFrames = 4 * kPhonemes;
constexpr uint64_t kBlock = 1000;
constexpr uint64_t kBapWidth = 22;

// CNN2 answers a voiced spectrum row whose first MGC value and first band
// repeat the frame's input column 0 (the CNN1 log F0, which changes from
// frame to frame), counting its runs.
class EchoingSpectrumNetwork : public IDnnProcessor {
 public:
  explicit EchoingSpectrumNetwork(std::atomic<int>& runs) : runs_(runs) {}
  bool Run(const float* input, float* output) override {
    ++runs_;
    const std::vector<float> row = test::VoicedSpectrumRow(24);
    for (uint64_t i = 0; i < kSegment; ++i) {
      float* frame = output + i * row.size();
      std::copy(row.begin(), row.end(), frame);
      frame[0] = input[i * 4];
      frame[24] = 0.5F + 0.01F * input[i * 4];
    }
    return true;
  }

 private:
  std::atomic<int>& runs_;
};

class Networks : public test::SteadyNetworks {
 public:
  // CNN1's log F0 rises by 0.001 from frame to frame of each segment.
  Networks()
      : SteadyNetworks({static_cast<float>(std::log(200.0)), 7.0F}, test::VoicedSpectrumRow(24),
                       [](uint64_t i) { return static_cast<float>(std::log(200.0) + 0.001 * static_cast<double>(i)); }) {}
  IDnnProcessor* CreateProcessor(int32_t type, int32_t language) override {
    if (type == DNN_MODEL_CNN2) return new EchoingSpectrumNetwork(cnn2Runs);
    return SteadyNetworks::CreateProcessor(type, language);
  }
  std::atomic<int> cnn2Runs{0};
};

class DnnSpectrumCacheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture_.LoadSettings({{"NUM_STATES", "1"},
                                       {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                       {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                       {"EMOTION_CODE", "1"},
                                       {"ALPHA", "0.55"},
                                       {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                       {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"}},
                                      Shapes(), &networks_));
    SynthesisConfiguration configuration;
    configuration.numThreads = 2;
    StatusCode status;
    synthesizer_ = MakeDnnSynthesizer(fixture_.voice, fixture_.analyzer, configuration, status);
    ASSERT_NE(synthesizer_, nullptr) << status.GetCode();
    ASSERT_TRUE(synthesizer_->SetLabel(test::Phonemes(kPhonemes), nullptr));
    ASSERT_TRUE(synthesizer_->Open());
  }
  void TearDown() override {
    if (synthesizer_) synthesizer_->Close();
  }

  static std::vector<test::NetworkShape> Shapes() {
    return {{DNN_MODEL_FFNN, 0, 1, 1, 10},
            {DNN_MODEL_CNN1, 0, 2, 2, kSegment},
            {DNN_MODEL_CNN2, 0, 4, 46, kSegment},
            {DNN_MODEL_DURNN, 0, 1, 4, 10}};
  }

  // The aperiodicity of frames [first, end), read a block at a time as a
  // player's readers do.
  std::vector<double> Bands(uint64_t first, uint64_t end) {
    std::vector<double> values;
    for (uint64_t at = first; at < end; at += kBlock) {
      std::vector<double> chunk;
      DnnSynthesizer::ParameterContainer container;
      container.destination = &chunk;
      container.first = 0;
      container.width = kBapWidth;
      container.capacity = std::min(kBlock, end - at);
      uint64_t read = 0;
      EXPECT_TRUE(synthesizer_->GetFrameParameters("BAP", at, container.capacity, kBapWidth, true, container, read));
      EXPECT_EQ(read, container.capacity) << "at frame " << at;
      values.insert(values.end(), chunk.begin(), chunk.end());
    }
    return values;
  }

  Networks networks_;
  std::unique_ptr<DnnSynthesizer> synthesizer_;

 private:
  test::HandBuiltVoice fixture_{Shapes()};
};

TEST_F(DnnSpectrumCacheWindow, DroppedFramesAreMadeAgainExactlyAndTheLastMinuteIsKept) {
  const std::vector<double> first = Bands(0, kFrames);
  ASSERT_EQ(first.size(), kFrames * kBapWidth);
  // The echoed column changes over each segment, so a frame made from the
  // wrong network input would not match.
  EXPECT_NE(first[0], first[100 * kBapWidth]);

  // The last minute (12,000 frames) behind the last block is still there:
  // 10,000 frames made again would take 250 runs of 40 new frames. The few
  // runs allowed are the stream's own prefetching, which starts again from
  // the stream's position (frame 0, dropped) after every read by frame.
  const int afterFirstPass = networks_.cnn2Runs.load();
  const std::vector<double> lastMinute = Bands(kFrames - 10 * kBlock, kFrames);
  EXPECT_LT(networks_.cnn2Runs.load() - afterFirstPass, 100);
  EXPECT_EQ(lastMinute, std::vector<double>(first.end() - static_cast<std::ptrdiff_t>(lastMinute.size()), first.end()));

  // The start of the text was dropped: reading it again runs the network
  // again and gives every value as before.
  const std::vector<double> again = Bands(0, kFrames);
  EXPECT_GT(networks_.cnn2Runs.load(), afterFirstPass);
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(again[i], first[i]) << "frame " << i / kBapWidth << ", band " << i % kBapWidth;
  }
}

}  // namespace
}  // namespace plloquen2

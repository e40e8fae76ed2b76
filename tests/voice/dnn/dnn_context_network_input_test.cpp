// The columns the context networks read are the ones their label converters
// fill: the state and phoneme context, which lie after the frame context.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "label/analyzed_label.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

using test::AcousticNetworks;
using test::HandBuiltVoice;
using test::NetworkShape;

// Writes 100 + column into every column it is asked for, so a network input
// shows which label columns it was given.
class ColumnCompiler : public test::EmptyCompiler {
 public:
  StatusCode Compile(StatusCode& status, const FixedLengthStringList&, const ITimingInfoGetter::TimingInfo&,
                     double* out, size_t begin, size_t end) const override {
    for (size_t c = begin; c < end; ++c) out[c - begin] = 100.0 + static_cast<double>(c);
    return status = StatusCode::SUCCESS;
  }
};

// Keeps the last input it ran on.
class RecordingProcessor : public IDnnProcessor {
 public:
  RecordingProcessor(std::vector<float>& record, size_t width, size_t outputWidth)
      : record_(record), width_(width), outputWidth_(outputWidth) {}
  bool Run(const float* input, float* output) override {
    record_.assign(input, input + width_);
    std::fill(output, output + outputWidth_, 0.0F);
    return true;
  }

 private:
  std::vector<float>& record_;
  size_t width_;
  size_t outputWidth_;
};

TEST(DnnContextNetworkInput, ContextNetworksReadTheLabelColumnsAfterTheFrameContext) {
  // Frame context 4, state context 2, phoneme context 3: the label columns
  // are [4, 9) and both context networks take those 5.
  std::vector<float> unique;
  std::vector<float> common;
  class Loader : public test::SilentLoader {
   public:
    Loader(std::vector<float>& unique, std::vector<float>& common) : unique_(unique), common_(common) {}
    IDnnLabelCompiler* CreateLabelCompiler() override { return new ColumnCompiler; }
    IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
      if (type == DNN_MODEL_UNIQUE_CTXNN) return new RecordingProcessor(unique_, 5, 6);
      if (type == DNN_MODEL_COMMON_CTXNN) return new RecordingProcessor(common_, 5, 4);
      return new test::SilentProcessor;
    }

   private:
    std::vector<float>& unique_;
    std::vector<float>& common_;
  };
  std::vector<NetworkShape> networks = AcousticNetworks();
  networks[0] = {DNN_MODEL_FFNN, 0, 10, 8, 1};
  networks.push_back({DNN_MODEL_UNIQUE_CTXNN, LANGUAGE_JA_JP, 5, 6, 1});
  networks.push_back({DNN_MODEL_COMMON_CTXNN, 0, 5, 4, 1});
  Loader loader(unique, common);
  HandBuiltVoice fixture(networks, {LANGUAGE_JA_JP}, &loader);
  ASSERT_TRUE(fixture.loaded);
  fixture.voice.frameContextDimensions = 4;
  fixture.voice.stateContextDimensions = 2;
  fixture.voice.phonemeContextDimensions = 3;
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess());
  ASSERT_TRUE(synthesizer.GetEngineManager().Build(fixture.voice).IsSuccess());
  ASSERT_TRUE(synthesizer.BuildFeedForwardNetworks().IsSuccess());

  AnalyzedLabel label;
  AnalyzedLabel::Entry entry;
  entry.language = LANGUAGE_JA_JP;
  label.Add(entry);
  ASSERT_TRUE(synthesizer.SetLabel(label, nullptr));
  ASSERT_TRUE(synthesizer.Open());
  GeneratedParameters<double> rows(5, 8);
  EXPECT_EQ(synthesizer.GetBuildCursor()->Read(5, rows), 5u);
  synthesizer.Close();

  const std::vector<float> labelColumns = {104.0F, 105.0F, 106.0F, 107.0F, 108.0F};
  EXPECT_EQ(unique, labelColumns);
  EXPECT_EQ(common, labelColumns);
}

// A context network of any other width than the label columns would read
// columns nothing filled (wider) or drop some (narrower): the build refuses
// the voice as one whose networks do not fit its settings.
TEST(DnnContextNetworkInput, AContextNetworkOfAnotherWidthThanTheLabelColumnsIsRefused) {
  struct Case {
    const char* what;
    uint64_t japanese;
    uint64_t english;
    uint64_t common;
    uint8_t status;
  };
  const Case cases[] = {
      {"every network takes the 5 label columns", 5, 5, 5, 0},
      {"a narrower language network", 4, 5, 5, 5},
      {"a wider language network", 6, 5, 5, 5},
      {"the second language's network wider", 5, 6, 5, 5},
      {"a narrower common network", 5, 5, 4, 5},
      {"a wider common network", 5, 5, 6, 5},
  };
  for (const Case& c : cases) {
    std::vector<NetworkShape> networks = AcousticNetworks();
    networks[0] = {DNN_MODEL_FFNN, 0, 10, 8, 1};
    networks.push_back({DNN_MODEL_UNIQUE_CTXNN, LANGUAGE_JA_JP, c.japanese, 6, 1});
    networks.push_back({DNN_MODEL_UNIQUE_CTXNN, LANGUAGE_EN_US, c.english, 6, 1});
    networks.push_back({DNN_MODEL_COMMON_CTXNN, 0, c.common, 4, 1});
    HandBuiltVoice fixture(networks, {LANGUAGE_JA_JP, LANGUAGE_EN_US});
    ASSERT_TRUE(fixture.loaded) << c.what;
    fixture.voice.frameContextDimensions = 4;
    fixture.voice.stateContextDimensions = 2;
    fixture.voice.phonemeContextDimensions = 3;
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess()) << c.what;
    ASSERT_TRUE(synthesizer.GetEngineManager().Build(fixture.voice).IsSuccess()) << c.what;
    EXPECT_EQ(synthesizer.BuildFeedForwardNetworks().GetCode(), c.status) << c.what;
    EXPECT_EQ(synthesizer.GetBuildCursor() != nullptr, c.status == 0) << c.what;
  }
}

}  // namespace
}  // namespace plloquen2

// Teardown of a built synthesizer: whether torn down on request or by a
// rebuild that fails, it reports the settings of a synthesizer that was
// never built, not those of the pipeline it no longer has.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "foundation/status/exceptions.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

std::vector<test::NetworkShape> Shapes() {
  return {{DNN_MODEL_FFNN, 0, 1, 1, 10},
          {DNN_MODEL_CNN1, 0, 2, 2, 240},
          {DNN_MODEL_CNN2, 0, 4, 46, 240},
          {DNN_MODEL_DURNN, 0, 1, 8, 10}};
}

// Every flag the build copies from the configuration, set.
SynthesisConfiguration EveryFlag() {
  SynthesisConfiguration configuration;
  configuration.numThreads = 2;
  configuration.useGivenExcitation = true;
  configuration.realtimeSpeedControl = true;
  configuration.stretchAfterGeneration = true;
  configuration.forcedFrameParameters = true;
  return configuration;
}

void ExpectConstructedState(DnnSynthesizer& synthesizer, const char* how) {
  EXPECT_FALSE(synthesizer.IsGivenExcitationUsed()) << how;
  EXPECT_FALSE(synthesizer.IsRealtimeSpeedControlEnabled()) << how;
  EXPECT_EQ(synthesizer.GetPipelineType(), 0u) << how;
  EXPECT_FALSE(synthesizer.IsForcedFrameParameters()) << how;
  EXPECT_EQ(synthesizer.GetDefaultStyleWeights(), std::vector<double>{1.0}) << how;
  EXPECT_EQ(synthesizer.GetDefaultEmotionWeights(), std::vector<double>{1.0}) << how;
  EXPECT_EQ(synthesizer.GetLabelHolder().GetLastStateIndex(), 0u) << how;
  EXPECT_EQ(synthesizer.GetRegistry().GetStageCount(), 0u) << how;
  EXPECT_EQ(synthesizer.GetTimingGenerator(), nullptr) << how;
  EXPECT_THROW(synthesizer.GetFramePeriod(), SynthesizerException) << how;
}

TEST(DnnTeardown, ATornDownSynthesizerReportsTheConstructedSettings) {
  test::HandBuiltVoice fixture{Shapes()};
  // A 24 kHz voice: the two-band filter, made for 48 kHz, refuses it.
  ASSERT_TRUE(fixture.LoadSettings({{"NUM_STATES", "3"},
                                    {"SAMPLING_FREQUENCY", "24000"},
                                    {"FRAME_PERIOD", "120"},
                                    {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                    {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                    {"EMOTION_CODE", "1;1"},
                                    {"ACOUSTIC_FEATURES", "LF0,MGC0,MGC1,BAP"},
                                    {"ACOUSTIC_FEATURE_DIMENSIONS", "1,1,24,22"}},
                                   Shapes()));
  SynthesisConfiguration failing = EveryFlag();
  failing.useGivenExcitation = false;
  failing.mlsaType = SynthesisConfiguration::MLSA_TWOBAND;

  struct Teardown {
    const char* how;
    std::function<void(DnnSynthesizer&)> run;
  };
  const Teardown teardowns[] = {
      {"Destruct", [](DnnSynthesizer& s) { s.Destruct(); }},
      {"a rebuild that fails at the vocoder",
       [&failing](DnnSynthesizer& s) { EXPECT_EQ(s.Construct(failing).GetCode(), 5); }},
  };
  for (const Teardown& teardown : teardowns) {
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    ASSERT_EQ(synthesizer.Construct(EveryFlag()).GetCode(), 0) << teardown.how;
    // The build took the flags and the voice's weights and states.
    ASSERT_TRUE(synthesizer.IsGivenExcitationUsed());
    ASSERT_TRUE(synthesizer.IsRealtimeSpeedControlEnabled());
    ASSERT_EQ(synthesizer.GetPipelineType(), 1u);
    ASSERT_TRUE(synthesizer.IsForcedFrameParameters());
    ASSERT_TRUE(synthesizer.SetDefaultStyleWeights({1.0, 3.0}));
    ASSERT_EQ(synthesizer.GetLabelHolder().GetLastStateIndex(), 2u);

    teardown.run(synthesizer);
    ExpectConstructedState(synthesizer, teardown.how);
    // Parameter access on the torn-down synthesizer refuses, nothing throws.
    std::vector<double> values;
    EXPECT_FALSE(synthesizer.SetGlobalParameter(5, 0.1)) << teardown.how;
    EXPECT_FALSE(synthesizer.GetTimingParameters(2, values)) << teardown.how;
    EXPECT_FALSE(synthesizer.GetAcousticParameters(5, values, 0.0, 1.0, true)) << teardown.how;
    EXPECT_FALSE(synthesizer.SetAcousticParameters(1, &values)) << teardown.how;
    EXPECT_FALSE(synthesizer.GetDurationModelParameters(1, values)) << teardown.how;

    // And it builds again as new.
    SynthesisConfiguration plain;
    plain.numThreads = 2;
    ASSERT_EQ(synthesizer.Construct(plain).GetCode(), 0) << teardown.how;
    EXPECT_FALSE(synthesizer.IsForcedFrameParameters()) << teardown.how;
    EXPECT_EQ(synthesizer.GetDefaultStyleWeights(), (std::vector<double>{1.0, 0.0})) << teardown.how;
  }
}

}  // namespace
}  // namespace plloquen2

#pragma once
// A hand-made voice whose networks answer steady rows, built from voice
// settings, and the synthesizer over it: the streams that the pipeline
// derives from those rows then have values that follow in closed form from
// the settings, the weights and the user's parameters.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "dnn_synthesizer_readers.h"
#include "label/analyzed_label.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2::test {

constexpr uint64_t kSteadyFramePeriod = 240;
constexpr double kSteadyRate = 48000.0;

// One state a phoneme, `emotionWidth` emotion-code columns. `settings` adds
// to or replaces the defaults; the acoustic features must put every CNN1
// feature first, then "MGC1" (24) and "BAP" (22). A `first` function
// replaces value 0 of the CNN1 row frame by frame.
class SteadyVoice {
 public:
  SteadyVoice(std::map<std::string, std::string> settings, std::vector<float> cnn1Row, uint64_t emotionWidth,
              FrameValue first = {})
      : networks_(cnn1Row, VoicedSpectrumRow(24), std::move(first)), fixture_(std::vector<NetworkShape>{}) {
    std::map<std::string, std::string> values = {{"NUM_STATES", "1"},
                                                 {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                                 {"EMOTION_CONTEXT_DIMENSIONS", std::to_string(emotionWidth)}};
    for (const auto& [key, value] : settings) values[key] = value;
    const uint64_t w1 = cnn1Row.size();
    const uint64_t cnn1Input = 1 + emotionWidth;
    shapes_ = {{DNN_MODEL_FFNN, 0, 1, 1, 10},
               {DNN_MODEL_CNN1, 0, cnn1Input, w1, 240},
               {DNN_MODEL_CNN2, 0, w1 + cnn1Input, 46, 240},
               {DNN_MODEL_DURNN, 0, 1, 4, 10}};
    loaded = fixture_.LoadSettings(values, shapes_, &networks_);
  }

  LabelAnalyzer& Analyzer() { return fixture_.analyzer; }
  DnnVoice& Voice() { return fixture_.voice; }

  // Builds the synthesizer, gives it the label and opens it.
  std::unique_ptr<DnnSynthesizer> Build(SynthesisConfiguration configuration, const AnalyzedLabel& label,
                                        StatusCode& status) {
    configuration.numThreads = 2;
    std::unique_ptr<DnnSynthesizer> synthesizer =
        MakeDnnSynthesizer(fixture_.voice, fixture_.analyzer, configuration, status);
    if (synthesizer == nullptr) return nullptr;
    if (!synthesizer->SetLabel(label, nullptr) || !synthesizer->Open()) return nullptr;
    return synthesizer;
  }

  bool loaded = false;

 private:
  SteadyNetworks networks_;
  std::vector<NetworkShape> shapes_;
  HandBuiltVoice fixture_;
};

// Every frame of a generated stream (GetAcousticParameters with full).
inline std::vector<double> ReadStream(DnnSynthesizer& synthesizer, int type) {
  std::vector<double> values;
  EXPECT_TRUE(synthesizer.GetAcousticParameters(type, values, 0.0, 0.0, true)) << "type " << type;
  return values;
}

// The first frame of every phoneme and the frame after the last.
inline std::vector<uint64_t> PhonemeStarts(DnnSynthesizer& synthesizer) {
  std::vector<double> ends;
  EXPECT_TRUE(synthesizer.GetTimingParameters(2, ends));
  std::vector<uint64_t> starts = {0};
  for (double end : ends) {
    starts.push_back(static_cast<uint64_t>(std::llround(end * kSteadyRate / static_cast<double>(kSteadyFramePeriod))));
  }
  return starts;
}

}  // namespace plloquen2::test

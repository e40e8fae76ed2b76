#pragma once
// A small steady voice for the spectrum and filter tests: a duration network
// of 4 frames per one-state phoneme, and CNN1 / CNN2 networks that answer
// every frame with the rows a test gives, so each generated stream has a
// closed-form value. A helper opens a synthesizer over it.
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

constexpr uint64_t kSteadyFramesPerPhoneme = 4;

// A voice of the given settings (merged over one emotion code and one
// state) whose CNN1 and CNN2 give the two rows.
struct SteadyVoice {
  SteadyVoice(std::map<std::string, std::string> settings, std::vector<float> cnn1, std::vector<float> cnn2)
      : networks(cnn1, cnn2), fixture({}) {
    std::map<std::string, std::string> values = {{"NUM_STATES", "1"},
                                                 {"PHONEME_CONTEXT_DIMENSIONS", "1"},
                                                 {"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                                 {"EMOTION_CODE", "1"},
                                                 {"ALPHA", "0.42"}};
    for (auto& [key, value] : settings) values[key] = value;
    // CNN1 reads the emotion context and the FFNN output; CNN2 the CNN1
    // output and the CNN1 input.
    const uint64_t cnn1Input = std::stoull(values["EMOTION_CONTEXT_DIMENSIONS"]) + 1;
    const std::vector<NetworkShape> shapes = {{DNN_MODEL_FFNN, 0, 1, 1, 10},
                                              {DNN_MODEL_CNN1, 0, cnn1Input, cnn1.size(), 240},
                                              {DNN_MODEL_CNN2, 0, cnn1.size() + cnn1Input, cnn2.size(), 240},
                                              {DNN_MODEL_DURNN, 0, 1, 4, 10}};
    loaded = fixture.LoadSettings(values, shapes, &networks);
  }
  SteadyNetworks networks;
  HandBuiltVoice fixture;
  bool loaded = false;
};

// A synthesizer built over the voice with the label set and opened; null
// (with a failure) when that does not work. `before` runs between the
// build and the label (default weights and the like).
inline std::unique_ptr<DnnSynthesizer> OpenSteady(SteadyVoice& voice, const SynthesisConfiguration& configuration,
                                                  const AnalyzedLabel& label, NeuralVocoder* record = nullptr,
                                                  const std::function<void(DnnSynthesizer&)>& before = {}) {
  StatusCode status;
  std::unique_ptr<DnnSynthesizer> synthesizer =
      MakeDnnSynthesizer(voice.fixture.voice, voice.fixture.analyzer, nullptr, record, configuration, status);
  EXPECT_NE(synthesizer, nullptr) << "build status " << static_cast<int>(status.GetCode());
  if (synthesizer == nullptr) return nullptr;
  if (before) before(*synthesizer);
  if (!synthesizer->SetLabel(label, nullptr) || !synthesizer->Open()) {
    ADD_FAILURE() << "the synthesizer does not open";
    return nullptr;
  }
  return synthesizer;
}

}  // namespace plloquen2::test

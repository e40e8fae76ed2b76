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
#include "label/analyzed_label.h"
#include "voice/dnn/dnn_synthesizer.h"

namespace plloquen2::test {

constexpr uint64_t kSteadyFramePeriod = 240;
constexpr double kSteadyRate = 48000.0;

// Gives value 0 of the CNN1 row a value of its own in every frame of a
// segment (the frame's index in the segment).
using FrameValue = std::function<float(uint64_t)>;

class FrameValueProcessor : public IDnnProcessor {
 public:
  FrameValueProcessor(std::vector<float> row, uint64_t segment, FrameValue value)
      : row_(std::move(row)), segment_(segment), value_(std::move(value)) {}
  bool Run(const float*, float* output) override {
    for (uint64_t i = 0; i < segment_; ++i) {
      std::copy(row_.begin(), row_.end(), output + i * row_.size());
      output[i * row_.size()] = value_(i);
    }
    return true;
  }

 private:
  std::vector<float> row_;
  uint64_t segment_;
  FrameValue value_;
};

class SteadyNetworks : public SilentLoader {
 public:
  SteadyNetworks(std::vector<float> cnn1Row, std::vector<float> cnn2Row, FrameValue first = {})
      : cnn1Row_(std::move(cnn1Row)), cnn2Row_(std::move(cnn2Row)), first_(std::move(first)) {}
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    switch (type) {
      case DNN_MODEL_DURNN: return new ConstantProcessor({4.0F, 4.0F, 4.0F, 4.0F}, 10);
      case DNN_MODEL_FFNN: return new ConstantProcessor({0.0F}, 10);
      case DNN_MODEL_CNN1:
        if (first_) return new FrameValueProcessor(cnn1Row_, 240, first_);
        return new ConstantProcessor(cnn1Row_, 240);
      case DNN_MODEL_CNN2: return new ConstantProcessor(cnn2Row_, 240);
      default: return new SilentProcessor;
    }
  }

 private:
  std::vector<float> cnn1Row_;
  std::vector<float> cnn2Row_;
  FrameValue first_;
};

// The CNN2 row of the steady voices: 24 mel-cepstrum values of 0 and 22
// aperiodicity bands, the lower half 1.
inline std::vector<float> SteadyCnn2Row() {
  std::vector<float> row(24 + 22, 0.0F);
  std::fill(row.begin() + 24, row.begin() + 24 + 11, 1.0F);
  return row;
}

// One state a phoneme, `emotionWidth` emotion-code columns. `settings` adds
// to or replaces the defaults; the acoustic features must put every CNN1
// feature first, then "MGC1" (24) and "BAP" (22). A `first` function
// replaces value 0 of the CNN1 row frame by frame.
class SteadyVoice {
 public:
  SteadyVoice(std::map<std::string, std::string> settings, std::vector<float> cnn1Row, uint64_t emotionWidth,
              FrameValue first = {})
      : networks_(cnn1Row, SteadyCnn2Row(), std::move(first)), fixture_(std::vector<NetworkShape>{}) {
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

// The whole utterance from frame 0.
inline std::vector<double> SpeakAll(DnnSynthesizer& synthesizer) {
  synthesizer.Seek(0, FROM_BEGIN);
  std::vector<double> samples;
  GeneratedParameters<double> block(20, kSteadyFramePeriod);
  for (uint64_t n; (n = synthesizer.Read(20, block)) != 0;) {
    for (uint64_t i = 0; i < n; ++i) {
      samples.insert(samples.end(), block.GetVector(i), block.GetVector(i) + kSteadyFramePeriod);
    }
  }
  return samples;
}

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

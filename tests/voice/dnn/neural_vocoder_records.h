#pragma once
// Neural vocoder records over one generated network, as a voice package
// holds them: the record's settings block, then its network set.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "synthesis/vocoder/neural_vocoder.h"
#include "voice/runtime/onnxruntime_model_set_writer.h"

namespace plloquen2::test {

// A network segment of `length` frames: its core between a left and a right
// margin.
struct Segments {
  uint64_t length;
  uint64_t left;
  uint64_t right;
  uint64_t Core() const { return length - left - right; }
};

// What a record tells of its network's input and output.
struct VocoderLayout {
  std::string type;  // NEURAL_VOCODER_TYPE
  std::string features;
  std::string dimensions;
  uint64_t frameFeatures;
  uint64_t sampleFeatures;
  uint64_t rate;
  uint64_t period;
};

// Loads the record of the given layout and segments over the network into
// vocoder; false when it does not load.
inline bool LoadVocoderRecord(NeuralVocoder& vocoder, const VocoderLayout& layout, const Segments& segments,
                              const std::string& network) {
  Configuration settings;
  settings.Set("NEURAL_VOCODER_TYPE", layout.type);
  settings.Set("RUNTIME_TYPE", "onnxruntime");
  settings.Set("ACOUSTIC_FEATURES", layout.features);
  settings.Set("ACOUSTIC_FEATURE_DIMENSIONS", layout.dimensions);
  settings.Set("FRAME_FEATURE_DIMENSION", std::to_string(layout.frameFeatures));
  settings.Set("SAMPLE_FEATURE_DIMENSION", std::to_string(layout.sampleFeatures));
  settings.Set("SAMPLING_FREQUENCY", std::to_string(layout.rate));
  settings.Set("FRAME_PERIOD", std::to_string(layout.period));
  settings.Set("SEGMENT_LENGTH", std::to_string(segments.length));
  settings.Set("LEFT_MARGIN_LENGTH", std::to_string(segments.left));
  settings.Set("RIGHT_MARGIN_LENGTH", std::to_string(segments.right));
  MemoryStream stream;
  settings.ToStream(stream);
  WriteOnnxRuntimeModelSet(stream, Configuration(), {network});
  stream.Rewind();
  return vocoder.Load(stream, {}).IsSuccess();
}

// The same record on its own; null when it does not load.
inline std::unique_ptr<NeuralVocoder> MakeVocoderRecord(const VocoderLayout& layout, const Segments& segments,
                                                        const std::string& network) {
  auto record = std::make_unique<NeuralVocoder>();
  if (!LoadVocoderRecord(*record, layout, segments, network)) return nullptr;
  return record;
}

}  // namespace plloquen2::test

#pragma once
// Neural vocoder records over one generated network, as a voice package
// holds them: the record's settings block, then its network set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "synthesis/vocoder/neural_vocoder.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_model_set_writer.h"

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

// An excitation network over segments of `period`-sample frames:
// out[t] = samples[t + left * period] * (bias + the sum of the frame
// features of the frame holding t), over the segment's core. The shift is a
// convolution with one unit tap; the frame features are spread over their
// frame's samples by a matrix product.
inline std::string ExcitationNetwork(const Segments& s, uint64_t period, uint64_t frameDimension, float bias) {
  const auto n = [](uint64_t v) { return static_cast<int64_t>(v); };
  const uint64_t taps = (s.left + s.right) * period + 1;
  std::vector<float> kernel(taps, 0.0F);
  kernel[s.left * period] = 1.0F;
  const uint64_t coreSamples = s.Core() * period;
  std::vector<float> spread(s.length * frameDimension * coreSamples, 0.0F);
  for (uint64_t j = 0; j < coreSamples; ++j) {
    const uint64_t frame = s.left + j / period;
    for (uint64_t d = 0; d < frameDimension; ++d) spread[(frame * frameDimension + d) * coreSamples + j] = 1.0F;
  }
  OnnxModelDescription model;
  model.graphName = "excitation_network";
  model.inputs = {{"samples", {1, 1, n(s.length * period)}}, {"frames", {1, 1, n(s.length * frameDimension)}}};
  model.outputs = {{"excitation", {1, 1, n(coreSamples)}}};
  model.initializers = {{"kernel", {1, 1, n(taps)}, kernel},
                        {"spread", {n(s.length * frameDimension), n(coreSamples)}, spread},
                        {"bias", {1}, {bias}}};
  model.nodes = {{"Conv", {"samples", "kernel"}, {"core"}},
                 {"MatMul", {"frames", "spread"}, {"latent"}},
                 {"Add", {"latent", "bias"}, {"gain"}},
                 {"Mul", {"core", "gain"}, {"excitation"}}};
  return EncodeOnnxModel(model);
}

// A network of `sampleValues` values per sample whose output is silence
// (its sample input is declared, not read).
inline std::string SilentNetwork(const Segments& s, uint64_t period, uint64_t frameDimension, uint64_t sampleValues) {
  const auto n = [](uint64_t v) { return static_cast<int64_t>(v); };
  const uint64_t coreSamples = s.Core() * period;
  OnnxModelDescription model;
  model.graphName = "silent_network";
  model.inputs = {{"samples", {1, 1, n(s.length * period * sampleValues)}},
                  {"frames", {1, 1, n(s.length * frameDimension)}}};
  model.outputs = {{"output", {1, 1, n(coreSamples)}}};
  model.initializers = {{"zero", {n(s.length * frameDimension), n(coreSamples)},
                         std::vector<float>(s.length * frameDimension * coreSamples, 0.0F)}};
  model.nodes = {{"MatMul", {"frames", "zero"}, {"output"}}};
  return EncodeOnnxModel(model);
}

}  // namespace plloquen2::test

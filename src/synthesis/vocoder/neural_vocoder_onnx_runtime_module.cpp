#include "synthesis/vocoder/neural_vocoder_onnx_runtime_module.h"

#include <cstdint>
#include <exception>
#include <stdexcept>

namespace plloquen2 {

namespace {

// The element count of a fixed shape (the model set refuses any other), or
// -1 when it is too large to count.
int64_t ElementCount(const std::vector<int64_t>& shape) {
  int64_t count = 1;
  for (int64_t dimension : shape) {
    if (dimension < 0) return -1;
    if (dimension != 0 && count > INT64_MAX / dimension) return -1;
    count *= dimension;
  }
  return count;
}

bool HasCount(uint64_t expected, int64_t declared) {
  return declared >= 0 && static_cast<uint64_t>(declared) == expected;
}

// The model set tells a tensor's shape by index and refuses an index past
// the last one: probing one index further counts them.
bool InputAt(const OnnxRuntimeModelSet& models, size_t index, std::vector<int64_t>* shape) {
  try {
    return models.GetNumInputDimensions(0, index, shape);
  } catch (const std::out_of_range&) {
    return false;
  }
}

bool OutputAt(const OnnxRuntimeModelSet& models, size_t index, std::vector<int64_t>* shape) {
  try {
    return models.GetNumOutputDimensions(0, index, shape);
  } catch (const std::out_of_range&) {
    return false;
  }
}

}  // namespace

bool NeuralVocoderOnnxRuntimeModule::AcceptLayout(const NeuralVocoderBufferSizes& sizes) {
  accepted_ = false;
  // A voice may carry the settings without the network (enough to check
  // that the vocoder fits the voice): it loads, and every run fails.
  if (models_.GetSize() == 0) return true;
  std::vector<int64_t> samples;
  std::vector<int64_t> frames;
  std::vector<int64_t> output;
  std::vector<int64_t> unused;
  if (!InputAt(models_, 0, &samples) || !InputAt(models_, 1, &frames) || InputAt(models_, 2, &unused) ||
      !OutputAt(models_, 0, &output) || OutputAt(models_, 1, &unused)) {
    return false;
  }
  if (!HasCount(sizes.sampleFeatures, ElementCount(samples)) || !HasCount(sizes.frameFeatures, ElementCount(frames)) ||
      !HasCount(sizes.output, ElementCount(output))) {
    return false;
  }
  sizes_ = sizes;
  accepted_ = true;
  return true;
}

void NeuralVocoderOnnxRuntimeModule::Unload() {
  accepted_ = false;
  models_.Clear();
}

bool NeuralVocoderOnnxRuntimeModule::Run(bool, std::vector<float>& frameFeatures, std::vector<float>& sampleFeatures,
                                         std::vector<float>& recurrentState, std::vector<float>& output) {
  if (frameFeatures.empty() || output.empty() || !recurrentState.empty()) return false;
  if (!accepted_ || frameFeatures.size() < sizes_.frameFeatures || sampleFeatures.size() < sizes_.sampleFeatures ||
      output.size() < sizes_.output) {
    return false;
  }
  // A network without sample features still names the input; onnxruntime
  // reads nothing through it.
  static const float kNoSamples = 0.0F;
  const float* samples = sampleFeatures.empty() ? &kNoSamples : sampleFeatures.data();
  try {
    StatusCode status;
    models_.Run(status, 0, {samples, frameFeatures.data()}, {output.data()});
    return status.IsSuccess();
  } catch (const std::exception&) {
    // A failed run is reported like any other; the stage turns it into its
    // own exception.
    return false;
  }
}

}  // namespace plloquen2

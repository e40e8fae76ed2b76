#include "synthesis/vocoder/neural_vocoder_model.h"

#include <cstddef>
#include <limits>
#include <stdexcept>

namespace plloquen2 {

namespace {

// The runner keeps each buffer in doubles as well as in floats.
constexpr uint64_t kLargestBuffer = static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(double);

bool Multiply(uint64_t a, uint64_t b, uint64_t* product) {
  if (a != 0 && b > kLargestBuffer / a) return false;
  *product = a * b;
  return true;
}

}  // namespace

bool NeuralVocoderModel::ComputeBufferSizes(uint64_t frameFeatureDimension, uint64_t sampleFeatureDimension,
                                            uint64_t framePeriod, uint64_t segmentLength, uint64_t leftMargin,
                                            uint64_t rightMargin, NeuralVocoderBufferSizes* sizes) {
  if (segmentLength == 0 || leftMargin >= segmentLength || rightMargin >= segmentLength - leftMargin) return false;
  const uint64_t core = segmentLength - leftMargin - rightMargin;
  uint64_t perFrame = 0;
  NeuralVocoderBufferSizes result;
  if (!Multiply(segmentLength, frameFeatureDimension, &result.frameFeatures) ||
      !Multiply(framePeriod, sampleFeatureDimension, &perFrame) ||
      !Multiply(segmentLength, perFrame, &result.sampleFeatures) || !Multiply(core, framePeriod, &result.output)) {
    return false;
  }
  *sizes = result;
  return true;
}

NeuralVocoderModel& NeuralVocoderModel::operator=(const NeuralVocoderModel& other) {
  // The mutex is not copied: each holder keeps its own.
  module_ = other.module_;
  frameFeatureDimension_ = other.frameFeatureDimension_;
  sampleFeatureDimension_ = other.sampleFeatureDimension_;
  recurrentFeatureDimension_ = other.recurrentFeatureDimension_;
  samplingFrequency_ = other.samplingFrequency_;
  framePeriod_ = other.framePeriod_;
  segmentLength_ = other.segmentLength_;
  leftMargin_ = other.leftMargin_;
  rightMargin_ = other.rightMargin_;
  bufferSizes_ = other.bufferSizes_;
  return *this;
}

StatusCode NeuralVocoderModel::Init(INeuralVocoderModule* module, uint64_t frameFeatureDimension,
                                    uint64_t sampleFeatureDimension, uint64_t recurrentFeatureDimension,
                                    uint64_t samplingFrequency, uint64_t framePeriod, uint64_t segmentLength,
                                    uint64_t leftMargin, uint64_t rightMargin) {
  NeuralVocoderBufferSizes sizes;
  if (!ComputeBufferSizes(frameFeatureDimension, sampleFeatureDimension, framePeriod, segmentLength, leftMargin,
                          rightMargin, &sizes)) {
    return StatusCode::IO_ERROR;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  module_ = module;
  bufferSizes_ = sizes;
  frameFeatureDimension_ = frameFeatureDimension;
  sampleFeatureDimension_ = sampleFeatureDimension;
  recurrentFeatureDimension_ = recurrentFeatureDimension;
  samplingFrequency_ = samplingFrequency;
  framePeriod_ = framePeriod;
  segmentLength_ = segmentLength;
  leftMargin_ = leftMargin;
  rightMargin_ = rightMargin;
  return StatusCode::SUCCESS;
}

StatusCode NeuralVocoderModel::Run(bool continuation, std::vector<float>& frameFeatures,
                                   std::vector<float>& sampleFeatures, std::vector<float>& recurrentState,
                                   std::vector<float>& output) {
  if (module_ == nullptr) throw std::logic_error("NeuralVocoderModel::Run() Not set.");
  std::lock_guard<std::mutex> lock(mutex_);
  const bool ok = module_->Run(continuation, frameFeatures, sampleFeatures, recurrentState, output);
  return ok ? StatusCode::SUCCESS : StatusCode::IO_ERROR;
}

}  // namespace plloquen2

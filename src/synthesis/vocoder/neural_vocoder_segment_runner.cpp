#include "synthesis/vocoder/neural_vocoder_segment_runner.h"

#include <algorithm>

#include "foundation/status/exceptions.h"
#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

NeuralVocoderSegmentRunner::NeuralVocoderSegmentRunner(NeuralVocoderModel& model, std::string className)
    : model_(model), className_(std::move(className)) {}

void NeuralVocoderSegmentRunner::SeekGenerator(IRandomAccessParameter<double>& generator, uint64_t target,
                                               const char* which) {
  if (generator.Seek(static_cast<int32_t>(target), FROM_BEGIN) != target) {
    throw SynthesizerException(className_ + "::Read() Failed to seek " + which + " feature generator.");
  }
}

bool NeuralVocoderSegmentRunner::RunSegment(IRandomAccessParameter<double>& frames,
                                            IRandomAccessParameter<double>& samples) {
  const uint64_t period = model_.GetFramePeriod();
  const uint64_t segment = model_.GetSegmentLength();
  const uint64_t left = model_.GetLeftMarginLength();
  const uint64_t right = model_.GetRightMarginLength();
  const uint64_t frameDimension = model_.GetFrameFeatureDimension();
  const uint64_t sampleDimension = model_.GetSampleFeatureDimension() * period;
  const uint64_t p = position_;

  const uint64_t context = std::min(p, left);
  const uint64_t filler = left - context;
  SeekGenerator(frames, p - context, "frame");
  VectorParameterWrapper<double> frameBuffer(frameFeatures_.data(), frameDimension);
  ParameterAccessor<double> frameTarget(frameBuffer, filler, 0, frameDimension);
  uint64_t read = frames.Read(segment - filler, frameTarget);
  if (read <= context) return false;
  for (uint64_t f = 0; f < filler; ++f) std::copy_n(frameBuffer.GetVector(filler), frameDimension, frameBuffer.GetVector(f));
  for (uint64_t f = read + filler; f < segment; ++f) {
    std::copy_n(frameBuffer.GetVector(read + filler - 1), frameDimension, frameBuffer.GetVector(f));
  }

  if (model_.GetSampleFeatureDimension() > 0) {
    SeekGenerator(samples, p - context, "sample");
    VectorParameterWrapper<double> sampleBuffer(sampleFeatures_.data(), sampleDimension);
    ParameterAccessor<double> sampleTarget(sampleBuffer, filler, 0, sampleDimension);
    const uint64_t sampleRead = samples.Read(segment - filler, sampleTarget);
    if (sampleRead <= context) return false;
    for (uint64_t f = 0; f < filler; ++f) std::fill_n(sampleBuffer.GetVector(f), sampleDimension, 0.0);
    for (uint64_t f = sampleRead + filler; f < segment; ++f) std::fill_n(sampleBuffer.GetVector(f), sampleDimension, 0.0);
    read = std::min(read, sampleRead);
  }

  const uint64_t yielded = read + std::min(segment - read - filler, right) - context - right;
  SeekGenerator(frames, p + yielded, "frame");
  if (model_.GetSampleFeatureDimension() > 0) SeekGenerator(samples, p + yielded, "sample");

  std::copy(frameFeatures_.begin(), frameFeatures_.end(), frameFeaturesSingle_.begin());
  std::copy(sampleFeatures_.begin(), sampleFeatures_.end(), sampleFeaturesSingle_.begin());
  if (recurrentState_.size() != model_.GetRecurrentFeatureDimension()) {
    recurrentState_.assign(model_.GetRecurrentFeatureDimension(), 0.0f);
  }
  if (!model_.Run(continuation_, frameFeaturesSingle_, sampleFeaturesSingle_, recurrentState_, networkOutput_)
           .IsSuccess()) {
    throw SynthesizerException(className_ + "::Read() Failed to run DNN.");
  }
  outputCache_.assign(networkOutput_.begin(), networkOutput_.begin() + static_cast<std::ptrdiff_t>(yielded * period));
  cacheIndex_ = 0;
  cacheFrames_ = yielded;
  continuation_ = true;
  return true;
}

uint64_t NeuralVocoderSegmentRunner::Read(uint64_t count, IParameters<double>& out,
                                          IRandomAccessParameter<double>& frames,
                                          IRandomAccessParameter<double>& samples) {
  if (count == 0) return 0;
  const uint64_t period = model_.GetFramePeriod();
  if (out.GetDimension() != period) {
    throw SynthesizerException(className_ + "::Read() Dimension of parameters is wrong.");
  }
  // The sizes the model's layout was checked for (and a loaded network's
  // tensors were matched against).
  const NeuralVocoderBufferSizes& sizes = model_.GetBufferSizes();
  frameFeatures_.resize(sizes.frameFeatures);
  frameFeaturesSingle_.resize(frameFeatures_.size());
  sampleFeatures_.resize(sizes.sampleFeatures);
  sampleFeaturesSingle_.resize(sampleFeatures_.size());
  networkOutput_.resize(sizes.output);

  uint64_t delivered = 0;
  while (delivered < count) {
    if (cacheIndex_ < cacheFrames_) {
      std::copy_n(outputCache_.begin() + static_cast<std::ptrdiff_t>(cacheIndex_ * period), period,
                  out.GetVector(delivered));
      ++cacheIndex_;
      ++position_;
      ++delivered;
      continue;
    }
    if (!RunSegment(frames, samples)) break;
  }
  return delivered;
}

bool NeuralVocoderSegmentRunner::SeekWithinCache(uint64_t target) {
  if (target == position_) return true;
  const uint64_t first = position_ - cacheIndex_;
  if (target >= first && target <= first + cacheFrames_) {
    cacheIndex_ = target - first;
    position_ = target;
    return true;
  }
  position_ = target;
  return false;
}

void NeuralVocoderSegmentRunner::ReleaseCache() {
  cacheIndex_ = 0;
  cacheFrames_ = 0;
  continuation_ = false;
  recurrentState_.clear();
  outputCache_.clear();
}

}  // namespace plloquen2

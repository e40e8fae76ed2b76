#include "synthesis/vocoder/neural_vocoder_sample_features.h"

#include <algorithm>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"

namespace plloquen2 {

bool NeuralVocoderSampleFeatures::Open() {
  position_ = 0;
  return upstream_.Open();
}

void NeuralVocoderSampleFeatures::Close() {
  upstream_.Close();
  position_ = 0;
}

void NeuralVocoderSampleFeatures::ReleaseCache() {
  cacheIndex_ = 0;
  cacheFrames_ = 0;
  cache_.clear();
}

uint64_t NeuralVocoderSampleFeatures::Seek(int32_t offset, SeekBase base) {
  const uint64_t target = ComputeSeekPosition(position_, offset, base);
  const uint64_t first = position_ - cacheIndex_;
  if (target >= first && target <= first + cacheFrames_) {
    cacheIndex_ = target - first;
  } else {
    ReleaseCache();
  }
  position_ = target;
  return position_;
}

uint64_t NeuralVocoderSampleFeatures::KeepHistory(uint64_t history) {
  const uint64_t kept = std::min(cacheFrames_, history);
  const auto from = static_cast<std::ptrdiff_t>((cacheFrames_ - kept) * width_);
  std::copy(cache_.begin() + from, cache_.begin() + from + static_cast<std::ptrdiff_t>(kept * width_), cache_.begin());
  cache_.resize(kept * width_);
  cacheIndex_ = kept;
  cacheFrames_ = kept;
  return kept;
}

uint64_t NeuralVocoderSampleFeatures::Read(uint64_t count, IParameters<double>& out) {
  if (count == 0) return 0;
  // A row of another width would be written past (or left short of) the
  // network's sample features.
  if (out.GetDimension() != width_) {
    throw SynthesizerException("SampleFeatureGenerator::Read() Dimension of parameters is wrong.");
  }
  uint64_t delivered = 0;
  while (delivered < count) {
    if (cacheIndex_ < cacheFrames_) {
      std::copy_n(cache_.begin() + static_cast<std::ptrdiff_t>(cacheIndex_ * width_), width_, out.GetVector(delivered));
      ++cacheIndex_;
      ++position_;
      ++delivered;
      continue;
    }
    Refill(count - delivered);
    if (cacheIndex_ >= cacheFrames_) break;
  }
  return delivered;
}

}  // namespace plloquen2

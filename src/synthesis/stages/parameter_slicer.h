#pragma once

#include <algorithm>

#include "foundation/status/exceptions.h"
#include "synthesis/stages/forwarding_parameter_stage.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

// Passes the columns [begin, begin + length) of its upstream's frames.
template <typename T>
class ParameterSlicer : public ForwardingParameterStage<T> {
 public:
  ParameterSlicer(IRandomAccessParameter<T>* upstream, uint64_t upstreamDimension)
      : ForwardingParameterStage<T>(upstream), length_(upstreamDimension), buffer_(1, upstreamDimension) {}

  void Set(uint64_t begin, uint64_t length) {
    if (begin + length > buffer_.GetDimension()) {
      throw SynthesizerException("ParameterSlicer::Set() Vector length is smaller than begin index + length.");
    }
    begin_ = begin;
    length_ = length;
  }

  uint64_t Read(uint64_t count, IParameters<T>& out) override {
    if (out.GetDimension() < length_) {
      throw SynthesizerException("ParameterSlicer::Read() Vector length is smaller than begin index + length.");
    }
    // Frames come from the upstream a block at a time: a read per frame
    // would pass through the whole chain above (its caches' locks included)
    // once for every frame of a long read, such as a whole text's durations.
    uint64_t copied = 0;
    while (copied < count) {
      const uint64_t want = std::min(count - copied, kBlockFrames);
      if (buffer_.GetFrameCount() < want) buffer_.Resize(want, buffer_.GetDimension());
      const uint64_t n = std::min(upstream_->Read(want, buffer_), want);
      if (n == 0) break;
      for (uint64_t i = 0; i < n; ++i) {
        const T* frame = buffer_.GetVector(i);
        std::copy(frame + begin_, frame + begin_ + length_, out.GetVector(copied + i));
      }
      copied += n;
    }
    return copied;
  }

 private:
  using ForwardingParameterStage<T>::upstream_;
  static constexpr uint64_t kBlockFrames = 256;

  uint64_t begin_ = 0;
  uint64_t length_;
  GeneratedParameters<T> buffer_;
};

}  // namespace plloquen2

#pragma once

// The per-sample feature stream of a neural vocoder stage: one frame holds
// the features of one frame period's samples, made in blocks from a
// frame-rate upstream and served from a cache. A seek inside the cached
// frames keeps them; any other seek drops them.

#include <cstdint>
#include <vector>

#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

class NeuralVocoderSampleFeatures : public IRandomAccessParameter<double>, public IParameterCacheReleaser {
 public:
  const ILabel* GetLabel() override { return upstream_.GetLabel(); }
  bool Open() override;
  void Close() override;
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override;
  void ReleaseCache() override;

 protected:
  // width: values per frame of the stream.
  NeuralVocoderSampleFeatures(IRandomAccessParameter<double>& upstream, uint64_t width)
      : upstream_(upstream), width_(width) {}

  // Makes the next block from position_ on, at most needed frames, once the
  // cache has been read to its end. It may keep frames made before at the
  // front of the cache: cacheIndex_ becomes their count and cacheFrames_
  // that count plus the frames made (none at the end of the stream).
  virtual void Refill(uint64_t needed) = 0;

  // For a Refill that keeps history: moves the last min(history, cached)
  // frames of a cache read to its end to its front and returns their count;
  // cacheIndex_ and cacheFrames_ become that count.
  uint64_t KeepHistory(uint64_t history);

  IRandomAccessParameter<double>& upstream_;
  uint64_t position_ = 0;
  uint64_t cacheIndex_ = 0;
  uint64_t cacheFrames_ = 0;
  std::vector<double> cache_;

 private:
  uint64_t width_;
};

}  // namespace plloquen2

#pragma once

// The network of a voice's neural vocoder as the stages see it: its
// dimensions and segment layout, and a run that serialises the calls of all
// synthesizers sharing the voice.

#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/status/status_code.h"
#include "synthesis/vocoder/neural_vocoder_module_interface.h"

namespace plloquen2 {

// Values per network run in each buffer the segment reader hands to the
// back end, all flat and row-major.
struct NeuralVocoderBufferSizes {
  uint64_t frameFeatures = 0;   // segment length × frame feature dimension
  uint64_t sampleFeatures = 0;  // segment length × frame period × sample feature dimension
  uint64_t output = 0;          // core (segment less both margins) × frame period
};

class NeuralVocoderModel {
 public:
  // The buffer sizes of a segment layout. False when the margins leave no
  // core or a buffer would not fit in memory (its size, also in doubles,
  // overflows).
  static bool ComputeBufferSizes(uint64_t frameFeatureDimension, uint64_t sampleFeatureDimension,
                                 uint64_t framePeriod, uint64_t segmentLength, uint64_t leftMargin,
                                 uint64_t rightMargin, NeuralVocoderBufferSizes* sizes);

  // Status 2 (and nothing stored) for a layout ComputeBufferSizes refuses.
  StatusCode Init(INeuralVocoderModule* module, uint64_t frameFeatureDimension, uint64_t sampleFeatureDimension,
                  uint64_t recurrentFeatureDimension, uint64_t samplingFrequency, uint64_t framePeriod,
                  uint64_t segmentLength, uint64_t leftMargin, uint64_t rightMargin);
  void Clear() { *this = NeuralVocoderModel(); }
  NeuralVocoderModel() = default;
  NeuralVocoderModel& operator=(const NeuralVocoderModel& other);

  // Status 2 when the back end fails; std::logic_error without a back end.
  StatusCode Run(bool continuation, std::vector<float>& frameFeatures, std::vector<float>& sampleFeatures,
                 std::vector<float>& recurrentState, std::vector<float>& output);

  bool HasModule() const { return module_ != nullptr; }
  uint64_t GetFrameFeatureDimension() const { return frameFeatureDimension_; }
  uint64_t GetSampleFeatureDimension() const { return sampleFeatureDimension_; }
  uint64_t GetRecurrentFeatureDimension() const { return recurrentFeatureDimension_; }
  uint64_t GetSamplingFrequency() const { return samplingFrequency_; }
  uint64_t GetFramePeriod() const { return framePeriod_; }
  uint64_t GetSegmentLength() const { return segmentLength_; }
  uint64_t GetLeftMarginLength() const { return leftMargin_; }
  uint64_t GetRightMarginLength() const { return rightMargin_; }
  const NeuralVocoderBufferSizes& GetBufferSizes() const { return bufferSizes_; }

 private:
  std::mutex mutex_;
  INeuralVocoderModule* module_ = nullptr;
  uint64_t frameFeatureDimension_ = 0;
  uint64_t sampleFeatureDimension_ = 0;
  uint64_t recurrentFeatureDimension_ = 0;
  uint64_t samplingFrequency_ = 0;
  uint64_t framePeriod_ = 0;
  uint64_t segmentLength_ = 0;
  uint64_t leftMargin_ = 0;
  uint64_t rightMargin_ = 0;
  NeuralVocoderBufferSizes bufferSizes_;
};

}  // namespace plloquen2

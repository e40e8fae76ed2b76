#pragma once

// Small stages, timings and labels shared by the synthesis tests.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "label/analyzed_label.h"
#include "label/label_analyzer.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/split_parameter_reader.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2::test {

// The value every fixture source gives column c of frame f; exact in double.
inline double FrameValue(uint64_t frame, uint64_t column) { return static_cast<double>(frame) * 16.0 + column; }

// A stage of `frames` frames whose values are FrameValue; it counts every
// frame it is asked for, so tests can tell which frames came from upstream.
class CountingSource : public IRandomAccessParameter<double> {
 public:
  CountingSource(uint64_t frames, uint64_t dimension) : frames_(frames), dimension_(dimension), requests_(frames + 1, 0) {}

  const ILabel* label = nullptr;
  bool openResult = true;
  // When set, Read throws once the position reaches this frame: a
  // std::runtime_error, or with cancels a CancelledException (work given up).
  // A test may change it while a background step still reads.
  std::atomic<uint64_t> failAt{UINT64_MAX};
  bool cancels = false;
  std::atomic<uint64_t> failures{0};
  // When set, Seek answers this instead of the requested frame.
  bool brokenSeek = false;

  const ILabel* GetLabel() override { return label; }
  bool Open() override {
    ++opens;
    position_ = 0;
    return openResult;
  }
  void Close() override { ++closes; }
  uint64_t Seek(int32_t offset, SeekBase base) override {
    position_ = ComputeSeekPosition(position_, offset, base);
    return brokenSeek ? position_ + 1 : position_;
  }
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    if (position_ >= failAt) {
      ++failures;
      if (cancels) throw CancelledException("CountingSource::Read() Injected cancellation.");
      throw std::runtime_error("CountingSource::Read() Injected failure.");
    }
    uint64_t n = 0;
    while (n < count && position_ < frames_) {
      double* frame = out.GetVector(n);
      for (uint64_t c = 0; c < out.GetDimension() && c < dimension_; ++c) frame[c] = FrameValue(position_, c);
      ++requests_[position_];
      ++position_;
      ++n;
    }
    readFrames += n;
    return n;
  }

  uint64_t Requests(uint64_t frame) const { return requests_[frame]; }
  uint64_t opens = 0;
  uint64_t closes = 0;
  std::atomic<uint64_t> readFrames{0};

 private:
  uint64_t frames_;
  uint64_t dimension_;
  uint64_t position_ = 0;
  std::vector<uint64_t> requests_;
};

// What a stage serving given frames has whatever its interface: the frames,
// a label to give, and a position that opens at 0 and seeks.
template <typename Interface>
class FrameSourceBase : public Interface {
 public:
  explicit FrameSourceBase(std::vector<std::vector<double>> frames) : frames_(std::move(frames)) {}
  const ILabel* label = nullptr;
  const ILabel* GetLabel() override { return label; }
  bool Open() override {
    position_ = 0;
    return true;
  }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase base) override { return position_ = ComputeSeekPosition(position_, offset, base); }
  uint64_t GetPosition() override { return position_; }

 protected:
  std::vector<std::vector<double>> frames_;
  uint64_t position_ = 0;
};

// A stage that serves given frames.
class VectorSource : public FrameSourceBase<IRandomAccessParameter<double>> {
 public:
  VectorSource(std::vector<std::vector<double>> frames) : FrameSourceBase(std::move(frames)) {}
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    uint64_t n = 0;
    for (; n < count && position_ < frames_.size(); ++n, ++position_) {
      for (uint64_t c = 0; c < out.GetDimension() && c < frames_[position_].size(); ++c) out.GetVector(n)[c] = frames_[position_][c];
    }
    return n;
  }
};

// A stage that serves given frames, also in the three steps of a split
// read; the frame at `missing` has no value (a read ends before it). It
// counts how often each frame is written, from any thread.
class SplitVectorSource : public FrameSourceBase<ISplitParameterReader> {
 public:
  static constexpr uint64_t kNoneMissing = UINT64_MAX;

  explicit SplitVectorSource(std::vector<std::vector<double>> frames, uint64_t missing = kNoneMissing)
      : FrameSourceBase(std::move(frames)), missing_(missing), writes_(frames_.size()) {}
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    ReadRows(0, BeginRead(count, out), out);
    return EndRead();
  }
  uint64_t BeginRead(uint64_t count, IParameters<double>&) override {
    ++begun;
    listed_ = std::min<uint64_t>(count, frames_.size() - std::min<uint64_t>(position_, frames_.size()));
    return listed_;
  }
  bool ReadRows(uint64_t first, uint64_t end, IParameters<double>& out) override {
    for (uint64_t row = first; row < end && row < listed_; ++row) {
      if (position_ + row == missing_) return false;
      const std::vector<double>& frame = frames_[position_ + row];
      for (uint64_t c = 0; c < out.GetDimension() && c < frame.size(); ++c) out.GetVector(row)[c] = frame[c];
      ++writes_[position_ + row];
    }
    return true;
  }
  uint64_t EndRead() override {
    const uint64_t read = missing_ >= position_ ? std::min(listed_, missing_ - position_) : listed_;
    position_ += read;
    return read;
  }
  uint64_t Writes(uint64_t frame) const { return writes_[frame].load(); }
  uint64_t begun = 0;

 private:
  uint64_t missing_;
  std::vector<std::atomic<uint64_t>> writes_;
  uint64_t listed_ = 0;
};

// Timing from explicit state lengths: lengths[p][k] frames for state k of
// phoneme p.
class FixedTiming : public ITimingInfoGetter {
 public:
  explicit FixedTiming(const std::vector<std::vector<uint32_t>>& lengths) {
    for (size_t p = 0; p < lengths.size(); ++p) {
      uint32_t total = 0;
      for (uint32_t length : lengths[p]) total += length;
      uint32_t inPhoneme = 0;
      for (size_t k = 0; k < lengths[p].size(); ++k) {
        for (uint32_t f = 0; f < lengths[p][k]; ++f) {
          TimingInfo info;
          info.phoneme = static_cast<uint16_t>(p);
          info.state = static_cast<uint8_t>(k);
          info.frameInPhoneme = inPhoneme++;
          info.frameInState = f;
          info.phonemeFrames = total;
          info.stateFrames = lengths[p][k];
          info.states = static_cast<uint8_t>(lengths[p].size());
          records_.push_back(info);
        }
      }
    }
  }
  const TimingInfo* GetTimingInfo(uint64_t frame) override { return frame < records_.size() ? &records_[frame] : &empty_; }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return -1; }
  uint64_t GetFrameCount() const { return records_.size(); }

 private:
  std::vector<TimingInfo> records_;
  TimingInfo empty_;
};

class StaticLabelHolder : public ILabelHolder {
 public:
  explicit StaticLabelHolder(const ILabel* label) : label_(label) {}
  const ILabel* GetLabel() override { return label_; }
  void Set(const ILabel* label) { label_ = label; }

 private:
  const ILabel* label_;
};

// Labels over the template "*-*+*": the current phoneme is the middle field.
inline const char* TestLabelTemplate() { return "*-*+*"; }

inline AnalyzedLabel MakeLabel(const LabelAnalyzer& analyzer, const std::vector<std::string>& phonemes) {
  AnalyzedLabel label;
  for (size_t i = 0; i < phonemes.size(); ++i) {
    AnalyzedLabel::Entry entry;
    entry.fields.Reset(analyzer.GetFieldCount());
    const std::string previous = i == 0 ? "xx" : phonemes[i - 1];
    const std::string next = i + 1 == phonemes.size() ? "xx" : phonemes[i + 1];
    analyzer.Analyze(previous + "-" + phonemes[i] + "+" + next, entry.fields);
    label.Add(std::move(entry));
  }
  return label;
}

inline std::vector<double> Row(GeneratedParameters<double>& frames, uint64_t index) {
  return std::vector<double>(frames.GetVector(index), frames.GetVector(index) + frames.GetDimension());
}

}  // namespace plloquen2::test

#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "synthesis/stages/generation_skip_patterns.h"
#include "synthesis/stages/matrix.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

// 1 skips a phoneme state, 0 generates it.
enum class GenerationPhonemeType : uint32_t { kGenerate = 0, kSkip = 1 };

// Fills the frames of chosen phonemes and states with a constant instead of
// asking its expensive upstream for them; the other frames are read in runs
// as long as possible.
template <typename T>
class GenerationSkipper : public IRandomAccessParameter<T> {
 public:
  using PhonemeType = GenerationPhonemeType;
  using PatternTable = GenerationSkipPatternTable;

  GenerationSkipper(IRandomAccessParameter<T>* upstream, ITimingInfoGetter* timing, const LabelAnalyzer& analyzer,
                    uint64_t statesPerPhoneme, T fillValue)
      : upstream_(upstream), timing_(timing), patterns_(analyzer, statesPerPhoneme), fillValue_(fillValue),
        states_(statesPerPhoneme) {}
  ~GenerationSkipper() override {
    skip_.Resize(0, 0);
    patterns_.Clear();
  }

  // Replaces the rules from a comma-separated text; false at the first
  // invalid rule.
  bool SetPatterns(std::string_view text) {
    patterns_.Clear();
    size_t start = 0;
    while (start <= text.size()) {
      size_t comma = text.find(',', start);
      if (comma == std::string_view::npos) comma = text.size();
      std::string_view part = text.substr(start, comma - start);
      const size_t b = part.find_first_not_of(" \t\r\n");
      if (b != std::string_view::npos) {
        part = part.substr(b, part.find_last_not_of(" \t\r\n") - b + 1);
        if (!patterns_.Add(part)) return false;
      }
      start = comma + 1;
    }
    return true;
  }
  const PatternTable& GetPatternTable() const { return patterns_; }

  const ILabel* GetLabel() override { return upstream_->GetLabel(); }
  bool Open() override {
    skip_.Resize(0, 0);
    const ILabel* label = upstream_->GetLabel();
    if (label == nullptr) throw SynthesizerException("GenerationSkipper::Open() Label is nullptr.");
    if (!upstream_->Open()) return false;
    position_ = 0;
    const uint64_t phonemes = label->GetSize();
    skip_.Resize(phonemes, states_);
    for (uint64_t i = 0; i < phonemes; ++i) {
      const FixedLengthStringList& fields = label->GetFields(i);
      for (const PatternTable::Rule& rule : patterns_.GetRules()) {
        const ILabelPattern* pattern = patterns_.GetPool().GetPattern(rule.pattern);
        if (pattern == nullptr || !pattern->Match(fields)) continue;
        for (uint64_t j = 0; j < states_; ++j) {
          if (rule.states.empty() || std::find(rule.states.begin(), rule.states.end(), j) != rule.states.end()) {
            skip_.At(i, j) = PhonemeType::kSkip;
          }
        }
      }
    }
    return true;
  }
  void Close() override {
    skip_.Resize(0, 0);
    upstream_->Close();
  }
  uint64_t Seek(int32_t offset, SeekBase base) override { return position_ = ComputeSeekPosition(position_, offset, base); }
  uint64_t GetPosition() override { return position_; }

  uint64_t Read(uint64_t count, IParameters<T>& out) override {
    if (upstream_->GetLabel() == nullptr) throw SynthesizerException("GenerationSkipper::Read() Not opened.");
    const uint64_t dimension = out.GetDimension();
    if (dimension == 0) throw SynthesizerException("GenerationSkipper::Read() Vector length is zero.");
    if (count == 0) return 0;
    const uint64_t p = position_;
    uint64_t done = 0;
    uint64_t skipEnd = 0;
    while (done < count) {
      const ITimingInfoGetter::TimingInfo* info = timing_->GetTimingInfo(p + done);
      if (!info->IsValid()) break;
      // The run of skipped states from here.
      uint64_t c = p + done;
      for (;;) {
        const ITimingInfoGetter::TimingInfo* at = timing_->GetTimingInfo(c);
        if (!at->IsValid() || !IsSkipped(at->phoneme, at->state)) break;
        c += at->stateFrames - at->frameInState;
      }
      skipEnd = c;
      const bool filled = p + done < c;
      while (p + done < c && done < count) {
        std::fill(out.GetVector(done), out.GetVector(done) + dimension, fillValue_);
        ++done;
      }
      if (done == count) break;
      // Test the timing again after a skipped run: past the utterance's last
      // frame the upstream is not asked for more.
      if (filled) continue;
      // The run of generated states up to the next skipped one.
      uint64_t s = p + count;
      for (uint64_t g = p + done; g < p + count;) {
        const ITimingInfoGetter::TimingInfo* at = timing_->GetTimingInfo(g);
        if (!at->IsValid()) break;
        if (IsSkipped(at->phoneme, at->state)) {
          s = g;
          break;
        }
        g += at->stateFrames - at->frameInState;
      }
      const uint64_t m = std::min(s - (p + done), count - done);
      if (m == 0) break;
      SeekUpstream(p + done);
      ParameterAccessor<T> window(out, done, 0, dimension);
      const uint64_t got = upstream_->Read(m, window);
      done += got;
      if (got < m) break;
    }
    position_ = p + done;
    if (position_ < skipEnd) SeekUpstream(skipEnd);
    return done;
  }

 private:
  bool IsSkipped(uint64_t phoneme, uint64_t state) const {
    return phoneme < skip_.GetRows() && state < skip_.GetColumns() && skip_.At(phoneme, state) == PhonemeType::kSkip;
  }
  void SeekUpstream(uint64_t frame) {
    if (frame > static_cast<uint64_t>(INT32_MAX) || upstream_->Seek(static_cast<int32_t>(frame), FROM_BEGIN) != frame) {
      throw SynthesizerException("GeneratorSkipper::Seek() Failed to seek upper layer.");
    }
  }

  IRandomAccessParameter<T>* upstream_;
  ITimingInfoGetter* timing_;
  PatternTable patterns_;
  T fillValue_;
  uint64_t states_;
  Matrix<PhonemeType> skip_;
  uint64_t position_ = 0;
  std::string name_;
  StopWatch stopWatch_;
};

}  // namespace plloquen2

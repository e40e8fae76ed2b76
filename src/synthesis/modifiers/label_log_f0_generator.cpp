#include "synthesis/modifiers/label_log_f0_generator.h"

#include <algorithm>

#include "foundation/status/exceptions.h"
#include "synthesis/modifiers/note_number.h"

namespace plloquen2 {

bool LabelLogF0Generator::Open() {
  table_.clear();
  ReleaseCache();
  if (!extractor_.IsValid() || !upstream_.Open()) return false;
  const ILabel* label = upstream_.GetLabel();
  if (label == nullptr) return false;
  table_.assign(label->GetSize(), kUnsetValue);
  firstNoted_ = lastNoted_ = table_.size();
  for (size_t i = 0; i < label->GetSize(); ++i) {
    const std::string_view note = extractor_.Extract(label->GetFields(i));
    if (note.empty()) continue;
    const int64_t number = NoteNumberFromName(note);
    if (number == -1) continue;
    table_[i] = std::clamp(NoteLogF0(number), kLabelLogF0Min, kLabelLogF0Max);
    if (firstNoted_ == table_.size()) firstNoted_ = i;
    lastNoted_ = i;
  }
  return true;
}

void LabelLogF0Generator::Close() {
  upstream_.Close();
  table_.clear();
  ReleaseCache();
}

void LabelLogF0Generator::ReleaseCache() {
  back_ = RememberedWalk();
  forward_ = RememberedWalk();
}

// Back from the first frame of the phoneme to the last frame of the previous
// noted phoneme. The stages are read mostly in order, so the walk of the
// phoneme before is usually at hand: once this walk has stepped over the
// phoneme before, it goes on exactly as that one did.
LabelLogF0Generator::Walk LabelLogF0Generator::WalkBack(size_t phoneme, uint64_t begin) {
  if (back_.known && back_.phoneme == phoneme && back_.start == begin) return back_.walk;
  const bool follows = back_.known && back_.phoneme + 1 == phoneme;
  Walk walk{kUnsetValue, begin};
  uint64_t h = begin;
  for (size_t j = phoneme; j-- > 0;) {
    if (IsNoted(j)) {
      walk = {table_[j], h};
      break;
    }
    if (h == 0) {
      walk = {kUnsetValue, h};
      break;
    }
    const ITimingInfoGetter::TimingInfo* before = timing_.GetTimingInfo(h - 1);
    if (before == nullptr || !before->IsValid()) {
      walk = {kUnsetValue, h};
      break;
    }
    h -= before->phonemeFrames;
    walk = {kUnsetValue, h};
    if (follows && j + 1 == phoneme && h == back_.start) {
      walk = back_.walk;
      break;
    }
  }
  back_ = {true, phoneme, begin, walk};
  return walk;
}

// On from the frame after the phoneme to the first frame of the next noted
// phoneme. The walk of the phoneme before, once it has stepped over this
// phoneme, is this walk; one record tells whether it stepped to here.
LabelLogF0Generator::Walk LabelLogF0Generator::WalkForward(size_t phoneme, uint64_t end, size_t entries) {
  if (forward_.known && forward_.phoneme == phoneme && forward_.start == end) return forward_.walk;
  if (forward_.known && forward_.phoneme + 1 == phoneme && phoneme < entries && !IsNoted(phoneme)) {
    const ITimingInfoGetter::TimingInfo* next = timing_.GetTimingInfo(forward_.start);
    if (next != nullptr && next->IsValid() && forward_.start + next->phonemeFrames == end) {
      forward_.phoneme = phoneme;
      forward_.start = end;
      return forward_.walk;
    }
  }
  Walk walk{kUnsetValue, end};
  uint64_t e = end;
  for (size_t j = phoneme + 1; j < entries; ++j) {
    if (IsNoted(j)) {
      walk = {table_[j], e};
      break;
    }
    const ITimingInfoGetter::TimingInfo* next = timing_.GetTimingInfo(e);
    if (next == nullptr || !next->IsValid()) break;
    e += next->phonemeFrames;
    walk = {kUnsetValue, e};
  }
  forward_ = {true, phoneme, end, walk};
  return walk;
}

double LabelLogF0Generator::Bridge(uint64_t frame, const ITimingInfoGetter::TimingInfo& info, size_t entries) {
  const size_t phoneme = info.phoneme;
  const uint64_t begin = frame - info.frameInPhoneme;
  const uint64_t end = begin + info.phonemeFrames;
  const bool anyNote = firstNoted_ < table_.size();
  // A side without any noted phoneme yields no value wherever its walk would
  // stop, so it is not walked at all.
  Walk left{kUnsetValue, begin};
  if (anyNote && firstNoted_ < phoneme) left = WalkBack(phoneme, begin);
  Walk right{kUnsetValue, end};
  if (anyNote && lastNoted_ > phoneme) right = WalkForward(phoneme, end, entries);
  if (left.value == kUnsetValue) return right.value;
  if (right.value == kUnsetValue) return left.value;
  const uint64_t h = left.position;
  const uint64_t e = right.position;
  return left.value + static_cast<double>(frame - h + 1) * (right.value - left.value) / static_cast<double>(e - h + 1);
}

uint64_t LabelLogF0Generator::Read(uint64_t count, IParameters<double>& out) {
  const ILabel* label = upstream_.GetLabel();
  if (label == nullptr) throw SynthesizerException("LabelLogF0Generator::Read() Label is nullptr.");
  const uint64_t position = upstream_.GetPosition();
  const uint64_t frames = upstream_.Read(count, out);
  if (frames == 0) return 0;
  if (out.GetDimension() <= index_) throw SynthesizerException("LabelLogF0Generator::Read() Dimension of parameters is wrong.");
  for (uint64_t i = 0; i < frames; ++i) {
    const uint64_t frame = position + i;
    const ITimingInfoGetter::TimingInfo* info = timing_.GetTimingInfo(frame);
    double value = kUnsetValue;
    if (info != nullptr && info->IsValid()) {
      const size_t phoneme = info->phoneme;
      if (IsNoted(phoneme)) {
        value = table_[phoneme];
      } else if (interpolate_) {
        value = Bridge(frame, *info, label->GetSize());
      }
    }
    out.GetVector(i)[index_] = value;
  }
  return frames;
}

}  // namespace plloquen2

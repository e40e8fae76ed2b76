/*
 * Computes question features as single doubles, from frame timing or from the text of label
 * fields. ReservedQuestion works on TimingInfo alone; the label questions extract their text,
 * treat "x" and "xx" as unset and answer 0 for it. Numeric values go through QuestionRange, Clip
 * before Normalize, while name lookups and yes/no answers are written directly. A false return
 * leaves the output slot as it was, so a caller must not read it as a fresh value.
 */
#include "runtime/dnn_question.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/text/number_text.h"

namespace plloquen2 {
namespace {

bool IsUnset(std::string_view text) { return text == "x" || text == "xx"; }

// An index that is negative or beyond the layout is dropped, so read is never written out of
// bounds.
void MarkField(const LabelContextExtractor& extractor, std::vector<bool>& read) {
  const int index = extractor.GetIndex();
  if (index >= 0 && static_cast<size_t>(index) < read.size()) read[static_cast<size_t>(index)] = true;
}

// The order defines the feature value: twelve steps per octave from C0 to B9, 120 names, so C4
// sits at index 48.
std::vector<std::string> MakeNoteNames() {
  static const char* const kSteps[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
  std::vector<std::string> names;
  for (int octave = 0; octave <= 9; ++octave) {
    for (const char* step : kSteps) names.push_back(std::string(step) + std::to_string(octave));
  }
  return names;
}

// Runs from m19 up to p19 with a single zero, p0, at index 19 of 39.
std::vector<std::string> MakeIntervalNames() {
  std::vector<std::string> names;
  for (int i = 19; i >= 1; --i) names.push_back("m" + std::to_string(i));
  for (int i = 0; i <= 19; ++i) names.push_back("p" + std::to_string(i));
  return names;
}

// The static vectors are built once and never modified, so pointers into them stay valid for
// SpecialQuestion objects.
const std::vector<std::string>& NamesOf(SpecialQuestion::Table table) {
  static const std::vector<std::string> notes = MakeNoteNames();
  static const std::vector<std::string> intervals = MakeIntervalNames();
  static const std::vector<std::string> dynamics = {"p4", "p3", "p2", "p1", "mp", "n", "mf", "f1", "f2", "f3", "f4"};
  switch (table) {
    case SpecialQuestion::NOTE_NAMES: return notes;
    case SpecialQuestion::NOTE_INTERVALS: return intervals;
    default: return dynamics;
  }
}

}  // namespace

// Unlike std::clamp, this stays defined when clipMin exceeds clipMax; clipMax then wins.
double QuestionRange::Clip(double x) const { return std::min(std::max(x, clipMin), clipMax); }

// With min 2 and max 6, 3 gives 0.25. When min equals max the two tests catch every number, so the
// division by zero is not reached.
double QuestionRange::Normalize(double x) const {
  if (x <= min) return 0.0;
  if (x >= max) return 1.0;
  return (x - min) / (max - min);
}

// The case numbers in ReservedQuestion::Compile follow this order, so moving a name means changing
// the switch too. The two names that end at the bracket are those whose cases read parameter_.
const char* const ReservedQuestion::kNames[kCount] = {
    "Pos_C-State_in_Phone(Fw)",          "Pos_C-State_in_Phone(Bw)",          "Pos_C-Frame_in_State(Fw)",
    "Pos_C-Frame_in_State(Bw)",          "Pos_C-Frame_in_Phone(Fw)",          "Pos_C-Frame_in_Phone(Bw)",
    "Phone_Duration",                    "Pos_Percent_C-Frame_in_Phone(Fw)",  "Pos_Percent_C-Frame_in_Phone(Bw)",
    "Pos_Cos_C-Frame_in_Phone(",         "Idx_C-State_in_Phone(",             "Log_Pos_C-Frame_in_Phone(Fw)",
    "Log_Pos_C-Frame_in_Phone(Bw)",      "Log_Phone_Duration",                "Pos_to_Half_C-Frame_in_Phone(Fw)",
    "Pos_to_Half_C-Frame_in_Phone(Bw)",  "Phoneme_Duration"};

bool ReservedQuestion::Compile(const ITimingInfoGetter::TimingInfo& t, double* out) const {
  const uint64_t s = t.state;
  const uint64_t K = t.states;
  const uint64_t fs = t.frameInState;
  const uint64_t S = t.stateFrames;
  const uint64_t fp = t.frameInPhoneme;
  const uint64_t P = t.phonemeFrames;
  auto clipNormalize = [&](double x) {
    *out = range_.Normalize(range_.Clip(x));
    return true;
  };
  switch (kind_) {
    // States are counted from 2, as in HTS models, where state 1 is the non-emitting entry. With
    // five states, state 0 gives 2 here and 6 in the backward count.
    case 0: return clipNormalize(static_cast<double>(s + 2));
    case 1: return clipNormalize(static_cast<double>(K - s + 1));
    case 2: return clipNormalize(static_cast<double>(fs + 1));
    case 3: return clipNormalize(static_cast<double>(S - fs));
    case 4: return clipNormalize(static_cast<double>(fp + 1));
    case 5: return clipNormalize(static_cast<double>(P - fp));
    case 6:
    case 16: return clipNormalize(static_cast<double>(P));
    // A single frame counts as the middle, which also avoids dividing by zero. With P = 5, frame 1
    // gives 25 here and 75 backward.
    case 7: return clipNormalize(P == 1 ? 50.0 : 100.0 * static_cast<double>(fp) / static_cast<double>(P - 1));
    case 8:
      return clipNormalize(P == 1 ? 50.0 : 100.0 * static_cast<double>(P - fp - 1) / static_cast<double>(P - 1));
    case 9: {
      if (parameter_.find_first_not_of("01") != std::string::npos) return false;
      const size_t L = parameter_.size();
      if (L < 2) return true;  // one digit: nothing to interpolate, the slot stays
      if (P == 0) return false;
      // Spreads the digits evenly over the phoneme and eases between neighbours with half a
      // cosine. For "010" and P = 10, frame 0 gives 0 and frame 5 gives g = 1, the peak of 1.
      const double g = static_cast<double>(L - 1) * static_cast<double>(fp) / static_cast<double>(P);
      const size_t h = static_cast<size_t>(g);
      // Holds only for a frame at or past the phoneme's end; it keeps the read of parameter_[h +
      // 1] inside the string.
      if (h + 1 >= L) return false;
      const char a = parameter_[h];
      const char b = parameter_[h + 1];
      if (a == b) {
        *out = a == '1' ? 1.0 : 0.0;
      } else if (a == '0') {
        *out = 0.5 + 0.5 * std::cos(std::numbers::pi * (g - static_cast<double>(h) + 1.0));
      } else {
        *out = 0.5 + 0.5 * std::cos(std::numbers::pi * (g - static_cast<double>(h)));
      }
      return true;
    }
    case 10: {
      if (parameter_.empty()) return false;
      const uint64_t n = ParseUnsigned64(parameter_);
      // Valid numbers run from 2 to K + 1, matching the s + 2 numbering; with five states that is
      // 2 to 6.
      if (n < 2 || n >= K + 2) return false;
      *out = (s + 2 == n) ? 1.0 : 0.0;
      return true;
    }
    case 11: return clipNormalize(std::log(static_cast<double>(fp + 1)));
    case 12: return clipNormalize(std::log(static_cast<double>(P - fp)));
    case 13: return clipNormalize(std::log(static_cast<double>(P)));
    // The count is capped at half the phoneme after clipping, so it rises and then stays flat:
    // with P = 10 and a wide clip range, frame 7 counts as 5, not 8.
    case 14:
      *out = range_.Normalize(std::min(static_cast<double>(P) * 0.5, range_.Clip(static_cast<double>(fp + 1))));
      return true;
    case 15:
      *out = range_.Normalize(std::min(static_cast<double>(P) * 0.5, range_.Clip(static_cast<double>(P - fp))));
      return true;
    default: return false;
  }
}

bool IntQuestion::Compile(const FixedLengthStringList& fields, double* out) const {
  const std::string_view text = extractor_.Extract(fields);
  if (IsUnset(text)) {
    *out = 0.0;
    return true;
  }
  // Empty text counts as zero but still passes through the range, unlike an unset field, which
  // writes 0 directly.
  const double value = text.empty() ? 0.0 : ParseDouble(text);
  *out = range_.Normalize(range_.Clip(value));
  return true;
}

SpecialQuestion::SpecialQuestion(LabelContextExtractor extractor, Table table)
    : extractor_(extractor), names_(NamesOf(table).data()), count_(NamesOf(table).size()) {}

bool SpecialQuestion::Compile(const FixedLengthStringList& fields, double* out) const {
  const std::string_view text = extractor_.Extract(fields);
  *out = 0.0;
  if (IsUnset(text)) return true;
  // The result is index over count, so it stays below 1: C4 gives 48 / 120 = 0.4. An unknown name
  // keeps 0, the same value as an unset field or the first name.
  for (size_t i = 0; i < count_; ++i) {
    if (names_[i] == text) {
      *out = static_cast<double>(i) / static_cast<double>(count_);
      break;
    }
  }
  return true;
}

bool HLQuestion::Compile(const FixedLengthStringList& fields, double* out) const {
  const std::string_view first = accent_.Extract(fields);
  const std::string_view second = position_.Extract(fields);
  if (IsUnset(first) || IsUnset(second)) {
    *out = 0.0;
    return true;
  }
  const int a = first.empty() ? 0 : ParseInt(first);
  const int b = second.empty() ? 0 : ParseInt(second);
  // A positive accent value is low at every position, a negative one only at position 1, and zero
  // is high. So -3 is low at 1 and high at 2.
  const bool low = a > 0 || (a < 0 && b == 1);
  *out = (high_ ? !low : low) ? 1.0 : 0.0;
  return true;
}

void IntQuestion::MarkFieldsRead(std::vector<bool>& read) const { MarkField(extractor_, read); }

void SpecialQuestion::MarkFieldsRead(std::vector<bool>& read) const { MarkField(extractor_, read); }

void HLQuestion::MarkFieldsRead(std::vector<bool>& read) const {
  MarkField(accent_, read);
  MarkField(position_, read);
}

}  // namespace plloquen2

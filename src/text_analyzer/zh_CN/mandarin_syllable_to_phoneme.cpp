/*
 * Turns the leading letters of a syllable into one fixed-width feature row and runs that same row
 * through two classifiers, so Convert needs a successful Load before it.
 */
#include "text_analyzer/zh_CN/mandarin_syllable_to_phoneme.h"

namespace plloquen2 {
namespace {

constexpr size_t kHalfWidth = 6;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool MandarinSyllableToPhoneme::Load(IInputStream& initialModel, IInputStream& finalModel) {
  Clear();
  if (!initial_.LoadFromStream(initialModel) || !final_.LoadFromStream(finalModel)) {
    Clear();
    return false;
  }
  return true;
}

void MandarinSyllableToPhoneme::Clear() {
  initial_.Clear();
  final_.Clear();
}

// "ma" gives m a - - - - followed by - - - - m a. With eight letters the halves hold letters 0 to
// 5 and 2 to 7, so they overlap.
std::vector<std::string> MandarinSyllableToPhoneme::MakeRow(std::string_view letters) {
  const size_t n = letters.size();
  std::vector<std::string> row;
  row.reserve(2 * kHalfWidth);
  for (size_t k = 0; k < kHalfWidth; ++k) row.push_back(k < n ? std::string(1, letters[k]) : "-");
  for (size_t j = 0; j < kHalfWidth; ++j) {
    // Letter n - 6 + j, when that position exists.
    row.push_back(n + j >= kHalfWidth ? std::string(1, letters[n + j - kHalfWidth]) : "-");
  }
  return row;
}

bool MandarinSyllableToPhoneme::Convert(std::string_view syllable, std::vector<std::string>& phonemes) {
  phonemes.clear();
  // The scan stops at the first byte that is not an ASCII letter, so "ma3" is classified as "ma".
  size_t length = 0;
  while (length < syllable.size() && IsAsciiLetter(syllable[length])) ++length;
  if (length == 0) return false;
  const std::vector<std::vector<std::string>> rows = {MakeRow(syllable.substr(0, length))};
  std::vector<std::string> labels;
  // One row goes in, so any number of labels other than one counts as a failure.
  if (!initial_.estimate(rows, labels) || labels.size() != 1) return false;
  if (labels[0] != "-") phonemes.push_back(labels[0]);
  if (!final_.estimate(rows, labels) || labels.size() != 1) return false;
  if (labels[0] != "-") phonemes.push_back(labels[0]);
  return !phonemes.empty();
}

}  // namespace plloquen2

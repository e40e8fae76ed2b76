#include "text_analyzer/en_US/english_unknown_word_analyzer.h"

#include <stdexcept>

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {
namespace {

constexpr std::string_view kVowelLetters = "aeiouy";
constexpr char kFiller = '-';

bool IsVowelLetter(char c) { return kVowelLetters.find(c) != std::string_view::npos; }

std::string HeadPadded(const std::string& s, size_t start, size_t n) {
  std::string out;
  for (size_t k = 0; k < n; ++k) out += start + k < s.size() ? s[start + k] : kFiller;
  return out;
}

std::string TailPadded(const std::string& s, size_t n) {
  if (s.size() >= n) return s.substr(s.size() - n);
  return std::string(n - s.size(), kFiller) + s;
}

std::string Onset(const std::string& s) {
  const size_t first = s.find_first_of(kVowelLetters);
  return first == std::string::npos ? s : s.substr(0, first);
}

std::string Coda(const std::string& s) {
  const size_t last = s.find_last_of(kVowelLetters);
  if (last == std::string::npos) return s.empty() ? s : s.substr(1);
  return s.substr(last + 1);
}

std::string FirstVowelRunHead(const std::string& s, size_t n) {
  const size_t first = s.find_first_of(kVowelLetters);
  if (first == std::string::npos) return std::string(n, kFiller);
  size_t end = first;
  while (end < s.size() && IsVowelLetter(s[end])) ++end;
  return HeadPadded(s.substr(first, end - first), 0, n);
}

std::string LastVowelRunTail(const std::string& s, size_t n) {
  const size_t last = s.find_last_of(kVowelLetters);
  if (last == std::string::npos) return std::string(n, kFiller);
  size_t begin = last + 1;
  while (begin > 0 && IsVowelLetter(s[begin - 1])) --begin;
  return TailPadded(s.substr(begin, last + 1 - begin), n);
}

std::string OnsetTail(const std::string& s, size_t n) { return TailPadded(Onset(s), n); }
std::string CodaHead(const std::string& s, size_t n) { return HeadPadded(Coda(s), 0, n); }

std::string WithoutLast(const std::string& s, size_t count) { return s.size() > count ? s.substr(0, s.size() - count) : ""; }

}  // namespace

void SyllableInfo::SetSyllablePosition(uint64_t index, uint64_t number) {
  if (index >= number) throw std::logic_error("SyllableInfo::SetSyllablePosition() Index is larger than number.");
  index_ = index;
  number_ = number;
}

void SyllableInfo::Common(std::vector<std::string>& row) const {
  row.clear();
  row.push_back(std::to_string(letters_.size()));
  row.push_back(std::to_string(index_));
  row.push_back(std::to_string(number_ - index_ - 1));
}

void SyllableInfo::GetOnsetFeatures(std::vector<std::string>& row) const {
  const std::string& s = letters_;
  Common(row);
  for (size_t n = 1; n <= 3; ++n) row.push_back(HeadPadded(s, 0, n));
  for (size_t n = 1; n <= 3; ++n) row.push_back(OnsetTail(s, n));
  for (size_t n = 1; n <= 2; ++n) row.push_back(FirstVowelRunHead(s, n));
}

void SyllableInfo::GetNucleusFeatures(std::vector<std::string>& row) const {
  const std::string& s = letters_;
  Common(row);
  for (size_t start = 0; start < 3; ++start) row.push_back(HeadPadded(s, start, 3));
  for (size_t cut = 0; cut < 3; ++cut) row.push_back(TailPadded(WithoutLast(s, cut), 3));
  for (size_t n = 1; n <= 2; ++n) row.push_back(FirstVowelRunHead(s, n));
  for (size_t n = 1; n <= 2; ++n) row.push_back(LastVowelRunTail(s, n));
  for (size_t n = 1; n <= 2; ++n) row.push_back(OnsetTail(s, n));
  for (size_t n = 1; n <= 2; ++n) row.push_back(CodaHead(s, n));
}

void SyllableInfo::GetCodaFeatures(std::vector<std::string>& row) const {
  const std::string& s = letters_;
  Common(row);
  for (size_t n = 1; n <= 3; ++n) row.push_back(TailPadded(s, n));
  for (size_t n = 1; n <= 3; ++n) row.push_back(CodaHead(s, n));
  for (size_t n = 1; n <= 2; ++n) row.push_back(LastVowelRunTail(s, n));
}

bool EnglishUnknownWordAnalyzer::AnalyzeWord(std::string text, StructuredTextWord& word) const {
  std::string letters;
  for (char c : text) {
    if (IsAsciiLetter(c)) letters += c;
  }
  if (letters.empty()) return true;
  ToLowerAscii(letters);

  if (classifier_ == nullptr) throw std::logic_error("CrfClassifier::estimate() CRF is not loaded");
  std::vector<std::vector<std::string>> rows;
  rows.reserve(letters.size());
  for (char c : letters) rows.push_back({std::string(1, c)});
  std::vector<std::string> labels;
  if (!classifier_->estimate(rows, labels)) return false;
  if (labels.size() != letters.size()) {
    throw std::logic_error("EnglishUnknownWordAnalyzer::AnalyzeWord() Crf classifier returned vector of invalid size.");
  }
  labels.back() = "1";

  std::vector<SyllableInfo> syllables;
  std::string current;
  for (size_t i = 0; i < letters.size(); ++i) {
    current += letters[i];
    if (labels[i] == "1") {
      syllables.emplace_back(std::move(current));
      current.clear();
    }
  }
  for (size_t i = 0; i < syllables.size(); ++i) syllables[i].SetSyllablePosition(i, syllables.size());

  std::string stress = "1";
  std::vector<std::string> row;
  for (const SyllableInfo& info : syllables) {
    std::string answers[3];
    info.GetOnsetFeatures(row);
    if (!onset_.Decide(row, answers[0])) return false;
    info.GetNucleusFeatures(row);
    if (!nucleus_.Decide(row, answers[1])) return false;
    info.GetCodaFeatures(row);
    if (!coda_.Decide(row, answers[2])) return false;

    StructuredTextSyllable syllable;
    for (int part = 0; part < 3; ++part) {
      const std::string& answer = answers[part];
      if (answer.empty() || answer[0] == kFiller) continue;
      const StringTokenizer pieces(answer, "/");
      for (const std::string& piece : pieces.GetTokens()) {
        if (piece.empty()) continue;
        StructuredTextPhoneme phoneme;
        phoneme.SetName(part == 1 ? piece + stress : piece);
        phoneme.SetType(part == 1 ? "v" : "c");
        if (part == 1) stress = "0";
        syllable.PushBackPhoneme(phoneme);
      }
    }
    word.PushBackSyllable(syllable);
  }
  return true;
}

void EnglishUnknownWordAnalyzer::FromStream(IInputStream& stream) {
  Clear();
  try {
    onset_.FromStream(stream);
    nucleus_.FromStream(stream);
    coda_.FromStream(stream);
  } catch (...) {
    Clear();
    throw;
  }
}

void EnglishUnknownWordAnalyzer::ToStream(IOutputStream& stream) const {
  onset_.ToStream(stream);
  nucleus_.ToStream(stream);
  coda_.ToStream(stream);
}

void EnglishUnknownWordAnalyzer::Clear() {
  onset_.Clear();
  nucleus_.Clear();
  coda_.Clear();
}

}  // namespace plloquen2

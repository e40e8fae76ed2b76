#include "text_analyzer/en_US/english_tobi_analyzer.h"

#include <stdexcept>

namespace plloquen2 {
namespace {

constexpr size_t kEdgeWords = 5;

// The number of token words in each acoustic phrase, in order.
std::vector<size_t> TokenWordCounts(const StructuredText& text) {
  std::vector<size_t> counts(text.GetAcousticPhraseCount(), 0);
  size_t phrase = 0;
  for (size_t w = 0; w < text.GetWordCount() && phrase < counts.size(); ++w) {
    const StructuredTextWord& word = text.GetWord(w);
    if (!word.IsMark()) ++counts[phrase];
    if (text.IsEndOfAcousticPhrase(word)) ++phrase;
  }
  return counts;
}

size_t GetPositionFromLeft(size_t position, size_t count) {
  if (position >= count) throw std::logic_error("GetPositionFromLeft() index or number is wrong.");
  return position;
}

}  // namespace

bool EnglishTobiAnalyzer::Load(IInputStream& stream) {
  classifier_.Clear();
  return classifier_.LoadFromStream(stream);
}

void EnglishTobiAnalyzer::Clear() { classifier_.Clear(); }

std::string EnglishTobiAnalyzer::ClassifyPunctuation(const std::string& marks) {
  static const std::pair<char, const char*> kClasses[] = {
      {'?', "question"}, {'!', "exclamation"}, {'.', "period"}, {',', "comma"}, {';', "semi-colon"}};
  for (const auto& [mark, name] : kClasses) {
    if (marks.find(mark) != std::string::npos) return name;
  }
  return "none";
}

std::vector<std::vector<std::string>> EnglishTobiAnalyzer::BuildFeatureRows(const StructuredText& text) {
  std::vector<std::vector<std::string>> rows(text.GetAcousticPhraseCount(), std::vector<std::string>(kColumnCount, "-"));
  // Each phrase's token words are counted once; the walk below meets them
  // in the same order.
  const std::vector<size_t> counts = TokenWordCounts(text);
  size_t phrase = 0;
  size_t left = 0;
  for (size_t w = 0; w < text.GetWordCount() && phrase < rows.size(); ++w) {
    const StructuredTextWord& word = text.GetWord(w);
    const size_t n = counts[phrase];
    std::vector<std::string>& row = rows[phrase];
    if (!word.IsMark()) {
      std::string marks;
      for (size_t next = w + 1; next < text.GetWordCount() && text.GetWord(next).IsMark(); ++next) {
        marks += text.GetWord(next).GetText();
      }
      const std::string punctuation = ClassifyPunctuation(marks);
      const size_t c = GetPositionFromLeft(left, n);
      const std::string values[4] = {punctuation, word.GetAttribute("_detailed_pos"), word.GetAttribute("pos"),
                                     word.GetAttribute("_word_class")};
      if (c < kEdgeWords) {
        for (size_t k = 0; k < 4; ++k) row[10 * k + c] = values[k];
      }
      const size_t r = n - c - 1;
      if (r < kEdgeWords) {
        for (size_t k = 0; k < 4; ++k) row[10 * k + 9 - r] = values[k];
      }
      ++left;
    }
    if (text.IsEndOfAcousticPhrase(word)) {
      row[40] = std::to_string(n);
      ++phrase;
      left = 0;
    }
  }
  return rows;
}

bool EnglishTobiAnalyzer::Analyze(StructuredText& text) {
  const std::vector<std::vector<std::string>> rows = BuildFeatureRows(text);
  std::vector<std::string> labels;
  if (!classifier_.estimate(rows, labels)) return false;
  if (labels.size() != rows.size()) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    StructuredTextPhrase& phrase = text.GetAcousticPhrase(i);
    if (!phrase.GetAttribute("_tobi").empty()) continue;
    phrase.SetAttribute("_tobi", labels[i]);
    phrase.SetAttribute("_lang_dependent_attr1", labels[i]);
  }
  return true;
}

}  // namespace plloquen2

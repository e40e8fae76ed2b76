/*
 * Walks the words once and sets acoustic phrase ends, either at a mark holding ".", ",", "?" or
 * "!" or, on meeting a word with a capital first letter, at the nearest earlier non-blank word if
 * that ends in a full stop.
 */
#include "text_analyzer/fr_FR/french_phrase_analyzer.h"

#include <algorithm>

#include "foundation/text/string_utilities.h"
#include "foundation/text/utf8_char_range.h"

namespace plloquen2 {

bool FrenchPhraseAnalyzer::Analyze(StructuredText& text) const {
  const Utf8CharRange range;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    const size_t phrase = text.GetPhraseIndexFromWordIndex(i, text.GetAcousticPhrases());
    if (text.GetAcousticPhrase(phrase).IsBoundaryFixed()) continue;
    const std::string& wordText = word.GetText();
    if (word.IsMark()) {
      if (wordText.find_first_of(".,?!") != std::string::npos) text.SetEndOfAcousticPhrase(word, true);
      continue;
    }
    if (i == 0 || wordText.empty()) continue;
    const size_t length = std::min<size_t>(std::max<size_t>(range.GetCharSize(static_cast<unsigned char>(wordText[0])), 1),
                                           wordText.size());
    const std::string first = wordText.substr(0, length);
    // A first character the converter leaves alone is no capital. With "fin." before "Le", "L"
    // becomes "l", so the search back from "Le" ends the phrase at "fin.".
    if (lower_.Convert(first) == first) continue;
    for (size_t j = i; j-- > 0;) {
      std::string previous = text.GetWord(j).GetText();
      Trim(previous);
      if (previous.empty()) continue;
      if (previous.back() == '.') text.SetEndOfAcousticPhrase(text.GetWord(j), true);
      break;
    }
  }
  return true;
}

}  // namespace plloquen2

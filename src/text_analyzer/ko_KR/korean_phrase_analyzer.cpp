/*
 * Checks the words in order and, for a mark holding one of the four signs, makes its owner end an
 * acoustic phrase there; words in fixed phrases are skipped.
 */
#include "text_analyzer/ko_KR/korean_phrase_analyzer.h"

namespace plloquen2 {

bool KoreanPhraseAnalyzer::Analyze(StructuredText& text) const {
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    const size_t phrase = text.GetPhraseIndexFromWordIndex(i, text.GetAcousticPhrases());
    if (text.GetAcousticPhrase(phrase).IsBoundaryFixed() || !word.IsMark()) continue;
    if (word.GetText().find_first_of(".,?!") != std::string::npos) {
      word.GetOwner()->SetEndOfAcousticPhrase(word, true);
    }
  }
  return true;
}

}  // namespace plloquen2

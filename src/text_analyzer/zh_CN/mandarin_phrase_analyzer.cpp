#include "text_analyzer/zh_CN/mandarin_phrase_analyzer.h"

#include "foundation/text/string_tokenizer.h"

namespace plloquen2 {

bool MandarinPhraseAnalyzer::Load(const Configuration& configuration) {
  pauseMarks_.clear();
  const StringTokenizer tokens(configuration.Get("PAUSE_MARKS"), ",", true);
  pauseMarks_ = tokens.GetTokens();
  return true;
}

bool MandarinPhraseAnalyzer::Analyze(StructuredText& text) const {
  if (pauseMarks_.empty()) return true;
  for (size_t i = 0; i + 1 < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    const auto& phrases = text.GetAcousticPhrases();
    if (text.GetAcousticPhrase(text.GetPhraseIndexFromWordIndex(i, phrases)).IsBoundaryFixed()) continue;
    // Removing an end joins the next phrase into this one; when that phrase
    // is fixed the join would move its boundary, so the end stays.
    const bool nextFixed =
        text.GetAcousticPhrase(text.GetPhraseIndexFromWordIndex(i + 1, phrases)).IsBoundaryFixed();
    if (!nextFixed) text.SetEndOfAcousticPhrase(word, false);
    const std::string& wordText = word.GetText();
    for (const std::string& mark : pauseMarks_) {
      if (mark.size() <= wordText.size() && wordText.find(mark) != std::string::npos) {
        text.SetEndOfAcousticPhrase(word, true);
        break;
      }
    }
  }
  return true;
}

}  // namespace plloquen2

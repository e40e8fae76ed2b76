/*
 * Splits a pronunciation at "|" and each part at ",", so "a,b|c" appends one syllable with two
 * phonemes and one with a single phoneme.
 */
#include "text_analyzer/fr_FR/french_pronunciation_text.h"

#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {

bool AppendPronunciationSyllables(const std::string& pronunciation, StructuredTextWord& word,
                                  const std::function<std::string(const std::string&)>& typeOf) {
  const StringTokenizer syllables(pronunciation, "|");
  for (const std::string& syllableText : syllables.GetTokens()) {
    StructuredTextSyllable syllable;
    const StringTokenizer names(syllableText, ",");
    // The name is a copy because trimming changes it in place.
    for (std::string name : names.GetTokens()) {
      Trim(name);
      if (name.empty()) return false;
      syllable.PushBackPhoneme(StructuredTextPhoneme(name, typeOf(name)));
    }
    // A syllable joins the word only once its names have all been read.
    word.PushBackSyllable(syllable);
  }
  return true;
}

}  // namespace plloquen2

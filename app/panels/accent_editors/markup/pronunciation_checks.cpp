/*
 * Passes typed text to the pronunciation parsers as UTF-8 and turns their results back into JUCE
 * strings, keeping their verdict on validity.
 */
#include "panels/accent_editors/markup/pronunciation_checks.h"

#include "panels/accent_editors/markup/english_pronunciation.h"
#include "panels/accent_editors/markup/mora_split.h"

namespace loquen {

MoraSplit splitPronunciationIntoMorae(const juce::String& text) {
  const auto split = PronunciationParsers::splitIntoMorae(text.toRawUTF8());
  MoraSplit result;
  // The length given to fromUTF8 is in bytes, so one katakana counts as three.
  for (const auto& mora : split.morae) result.morae.add(juce::String::fromUTF8(mora.data(), static_cast<int>(mora.size())));
  result.valid = split.valid;
  return result;
}

EnglishPronunciationCheck normaliseEnglishPronunciation(const juce::String& text) {
  const auto parse = PronunciationParsers::parseEnglishPronunciation(text.toStdString());
  return {parse.valid, juce::String::fromUTF8(parse.text.data(), static_cast<int>(parse.text.size()))};
}

}  // namespace loquen

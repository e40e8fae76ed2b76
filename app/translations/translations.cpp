/*
 * Picks the table for a language and makes it JUCE's current one.
 */
#include "translations/translations.h"

#include "TranslationData.h"

namespace loquen {

juce::String getTranslationTableText(const juce::String& language) {
  if (language == "ja") return juce::String::fromUTF8(TranslationData::ja_JP_txt, TranslationData::ja_JP_txtSize);
  return juce::String::fromUTF8(TranslationData::en_US_txt, TranslationData::en_US_txtSize);
}

void installTranslations(const juce::String& language) {
  // JUCE takes ownership of the new object, so it must not be deleted here; false makes key lookup
  // case-sensitive.
  juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(getTranslationTableText(language), false));
}

}  // namespace loquen

/*
 * Derives a short lowercase language code from the first locale variable that is not empty,
 * falling back to "en".
 */
#include "app/platform/system_language.h"

namespace loquen {

juce::String getSystemLanguageCode() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = juce::SystemStats::getEnvironmentVariable(variable, {});
    if (value.isEmpty()) continue;
    const auto language = value.upToFirstOccurrenceOf("_", false, false)
                              .upToFirstOccurrenceOf(".", false, false)
                              .upToFirstOccurrenceOf("@", false, false)
                              .toLowerCase();
    if (language == "c" || language == "posix") break;
    if (language.length() >= 2 && language.length() <= 3 && language.containsOnly("abcdefghijklmnopqrstuvwxyz"))
      return language;
    // The first variable set decides even when it names no usable language: LC_ALL=C with
    // LANG=de_DE gives "en", not "de".
    break;
  }
  return "en";
}

}  // namespace loquen

#pragma once

// The user's language as a two-letter ISO 639 code, from the POSIX locale
// variables in their order of precedence (LC_ALL, LC_MESSAGES, LANG): "ja" for
// "ja_JP.UTF-8". "en" when none names a language ("C", "POSIX" or unset).
// JUCE's SystemStats::getUserLanguage gives the locale's language name
// ("Japanese") on Linux, not its code.

#include <juce_core/juce_core.h>

namespace loquen {

juce::String getSystemLanguageCode();

}  // namespace loquen

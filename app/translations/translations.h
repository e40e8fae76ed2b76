#pragma once

// The display language's translation table. Every text shown to the user is
// an English key passed through TRANS / juce::translate; a text that is no
// key of the installed table is shown unchanged.

#include <juce_core/juce_core.h>

namespace loquen {

// Installs the Japanese table for exactly "ja" and the English one for any
// other text ("en", "", "JA", "fr"), replacing the table installed before.
// Runs on the message thread.
void installTranslations(const juce::String& language);

// The table text of a language as installTranslations picks it.
juce::String getTranslationTableText(const juce::String& language);

}  // namespace loquen

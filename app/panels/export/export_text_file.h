#pragma once

// Text output of the export: the sentence text and the label lines, written
// as UTF-8 without a byte-order mark through a temporary file beside the
// target that then replaces it.

#include <juce_core/juce_core.h>

#include <string>

namespace loquen {

// `text` as UTF-8 bytes with its line breaks made `lineEnding`: with "\r\n"
// every LF and every CR LF pair becomes CR LF (a lone CR stays); with any
// other ending (LF) every CR is dropped.
std::string convertLineEndings(const juce::String& text, const juce::String& lineEnding);

// Writes `text` into a temporary sibling of `target` named with `tag`, then
// moves it over the target; true when the target now holds the text. The
// temporary file is gone afterwards, whatever happened; a target that
// existed before is left as it was when anything fails.
bool replaceFileWithText(const juce::File& target, const juce::String& tag, const juce::String& text,
                         const juce::String& lineEnding);

}  // namespace loquen

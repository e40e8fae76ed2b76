#pragma once

// The pronunciation parsers with JUCE types, for the editors that check what
// a user typed: the sentence editor's pronunciation rows and the user
// dictionary's entry editors. They add no rule of their own.

#include <juce_core/juce_core.h>

namespace loquen {

struct MoraSplit {
  juce::StringArray morae;  // in order
  bool valid = true;        // false when a character made no mora
};

struct EnglishPronunciationCheck {
  bool valid = true;
  juce::String text;  // the normal form
};

// The morae of a Japanese pronunciation (PronunciationParsers::splitIntoMorae).
MoraSplit splitPronunciationIntoMorae(const juce::String& text);

// The normal form of an English pronunciation and whether the text already
// was valid notation (PronunciationParsers::parseEnglishPronunciation).
EnglishPronunciationCheck normaliseEnglishPronunciation(const juce::String& text);

}  // namespace loquen

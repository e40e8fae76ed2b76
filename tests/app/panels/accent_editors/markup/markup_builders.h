#pragma once

// Small markups for the edit tests: words with a pronunciation (and a
// phoneme, an "hl" and a chain where asked), acoustic phrases around them,
// and a short picture of a markup: its phrases and words as "[a b] [c]".

#include <juce_core/juce_core.h>

#include <initializer_list>

#include "plml/plml_utilities.h"

namespace loquen::test {

struct WordSpec {
  const char* text;
  const char* pronunciation = "";  // empty: an unpronounced word
  const char* hl = nullptr;
  const char* chain = nullptr;
  bool phoneme = true;
};

inline juce::String word(const WordSpec& w) {
  juce::String attributes;
  attributes << " pronunciation=\"" << juce::String::fromUTF8(w.pronunciation) << "\"";
  if (w.phoneme) attributes << " phoneme=\"p\"";
  if (w.hl != nullptr) attributes << " hl=\"" << w.hl << "\"";
  if (w.chain != nullptr) attributes << " chain=\"" << w.chain << "\"";
  return "<word" + attributes + ">" + PlmlUtilities::escapeText(juce::String::fromUTF8(w.text)) + "</word>";
}

inline juce::String phrase(std::initializer_list<WordSpec> words, const juce::String& attributes = {}) {
  juce::String text = "<acoustic_phrase" + attributes + ">";
  for (const auto& w : words) text << word(w);
  return text + "</acoustic_phrase>";
}

inline juce::String plml(std::initializer_list<juce::String> phrases) {
  juce::String text = "<plml>";
  for (const auto& p : phrases) text << p;
  return text + "</plml>";
}

// "[a b] [c]": the words of each acoustic phrase; "" for an empty text.
inline juce::String picture(const juce::String& markup) {
  if (markup.isEmpty()) return {};
  auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return "unparsable";
  juce::StringArray phrases;
  for (auto* p : root->getChildIterator()) {
    juce::StringArray words;
    for (auto* w : p->getChildIterator()) words.add(w->isTextElement() ? "'" + w->getText() + "'" : w->getAllSubText());
    phrases.add("[" + words.joinIntoString(" ") + "]");
  }
  return phrases.joinIntoString(" ");
}

// The "attribute" of every word in order, as "a/b/c".
inline juce::String wordAttributes(const juce::String& markup, const char* attribute) {
  auto root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return "unparsable";
  juce::StringArray values;
  for (auto* p : root->getChildWithTagNameIterator("acoustic_phrase"))
    for (auto* w : p->getChildWithTagNameIterator("word")) values.add(w->getStringAttribute(attribute));
  return values.joinIntoString("/");
}

}  // namespace loquen::test

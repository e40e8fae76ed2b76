#pragma once

// The analysed text of a sentence as PLML markup and the helpers that turn
// it into element trees and back. Stored markup is a root "plml" holding
// "acoustic_phrase" elements holding "word" elements whose only content is
// the word's text; attributes are carried unchanged and in order, written
// compactly (no declaration, no white space between elements, "/>" for an
// element without children). A text node is an element without a tag, as in
// JUCE.
//
// Three readers for three sources:
// - parseMarkup: stored markup and markup from REST clients (a whole XML
//   document; references decoded);
// - parseContent: text typed by users (the strict scanner; "&amp;" stays
//   five characters);
// - parseTaggedText: the engine's tagged text (the strict scanner, then the
//   engine's references decoded in text and values).
// And two writers: toMarkupString (stored markup) and getInnerMarkup (the
// children in the form the engine reads).

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace loquen::PlmlUtilities {

// The markup read as one XML document; null when it is not well-formed.
// Protected white space (U+3000 and the like) survives as text.
std::unique_ptr<juce::XmlElement> parseMarkup(const juce::String& markup);
// Removes the two byte-index attributes of the words (removeByteIndexes).
void normalizeMarkup(juce::XmlElement& root);

// A root "plml" holding the content read by the scanner; null at the first
// token the scanner refuses.
std::unique_ptr<juce::XmlElement> parseContent(const juce::String& content);
// parseContent, then the references the engine writes ("&amp;", "&lt;",
// "&gt;", "&quot;", "&apos;", "&#N;", "&#xH;") decoded in text and values.
std::unique_ptr<juce::XmlElement> parseTaggedText(const juce::String& taggedText);

// The element and its subtree as stored markup.
juce::String toMarkupString(const juce::XmlElement& element);
// The children of the element as the engine reads them: "&", "<", ">"
// escaped in text and "&", "<", "\"" in values; never the short form.
juce::String getInnerMarkup(const juce::XmlElement& element);

// Remove "begin_byte_index" and "end_byte_index", or "pronunciation" and
// "phoneme", from every "word" child of every "acoustic_phrase" child of
// the root, in place.
void removeByteIndexes(juce::XmlElement& root);
void removePronunciations(juce::XmlElement& root);

// The escaping of stored markup: in text "&", "'", "<" and "]]>"; in values
// "\"", "&", "'", "<".
juce::String escapeText(const juce::String& text);
juce::String escapeAttributeValue(const juce::String& value);

// White space (to the C library, or to Unicode whatever the locale) that is
// none of tab, line feed, carriage return and space (U+3000, vertical tab,
// form feed, ...).
bool isProtectedWhitespace(juce::juce_wchar character);
// The text with every key of the table replaced by its value.
juce::String restoreCharacters(const std::map<juce::juce_wchar, juce::juce_wchar>& placeholders,
                               const juce::String& text);

}  // namespace loquen::PlmlUtilities

/*
 * Turns analysed markup into the phoneme sequence and converts position and seconds lists between
 * text and numbers. The index of an entry in that sequence is the whole part of a position in the
 * lists. Formatting and parsing mirror each other: positions are thousandths in memory and
 * phonemes in text, and a gap is NaN in memory and an empty value in text.
 */
#include "data/value_lists.h"

#include <cmath>
#include <charconv>

#include "constants/tree_identifiers.h"
#include "data/ticks.h"
#include "plml/plml_utilities.h"

namespace loquen {

// Phrases "a,b|c" and "d" give sil, a, b, c, pau, d, sil, so "d" has index 5.
juce::StringArray phonemesFromAnalysedMarkup(const juce::String& markup) {
  if (markup.isEmpty()) return {};
  const std::unique_ptr<juce::XmlElement> root = PlmlUtilities::parseMarkup(markup);
  if (root == nullptr) return {};
  juce::StringArray phonemes("sil");
  bool first = true;
  for (const juce::XmlElement* phrase : root->getChildWithTagNameIterator(MarkupIds::acousticPhrase)) {
    if (!first) phonemes.add("pau");
    first = false;
    for (const juce::XmlElement* word : phrase->getChildWithTagNameIterator(MarkupIds::word)) {
      const juce::String attribute = word->getStringAttribute(MarkupIds::phoneme);
      // Without this skip the loop below would add an empty token for the word and shift the index
      // of every later phoneme.
      if (attribute.isEmpty()) continue;
      // Every "," and "|" separates; empty tokens are kept.
      int tokenStart = 0;
      // Runs one step past the last character so that the final token is added too.
      for (int i = 0; i <= attribute.length(); ++i) {
        if (i == attribute.length() || attribute[i] == ',' || attribute[i] == '|') {
          phonemes.add(attribute.substring(tokenStart, i));
          tokenStart = i + 1;
        }
      }
    }
  }
  if (phonemes.size() < 2) return {};
  phonemes.add("sil");
  return phonemes;
}

namespace {

// Fixed notation with `decimals` digits, or with 0 the shortest general
// form of up to six significant digits; independent of the locale.
juce::String formatNumber(double value, int decimals) {
  // The largest double has 309 digits before the point in fixed notation, which leaves room for
  // the sign, the point and the decimals.
  char buffer[400];
  const std::to_chars_result written =
      decimals > 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
                   : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return juce::String(buffer, static_cast<size_t>(written.ptr - buffer));
}

}  // namespace

juce::String formatTimeValueList(const std::vector<PositionValue>& items, int keyDecimals, int valueDecimals) {
  juce::String text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text << ",";
    // Key 2150 with three decimals is written as "2.150".
    text << formatNumber(items[i].first / 1000.0, keyDecimals) << ":";
    if (std::isfinite(items[i].second)) text << formatNumber(items[i].second, valueDecimals);
  }
  return text;
}

std::vector<PositionValue> parseTimeValueList(const juce::String& text) {
  std::vector<PositionValue> items;
  if (text.isEmpty()) return items;
  juce::StringArray pieces;
  pieces.addTokens(text, ",", "");
  // A trailing "," adds nothing.
  if (text.endsWithChar(',')) pieces.remove(pieces.size() - 1);
  for (const juce::String& item : pieces) {
    const int colon = item.indexOfChar(':');
    const juce::String keyText = colon < 0 ? item : item.substring(0, colon);
    // Rounds to the nearest thousandth: "2.1504" gives 2150.
    const double key = std::floor(keyText.getDoubleValue() * 1000.0 + 0.5);
    // Checked before the cast, as converting an out-of-range double to int32_t is undefined; the
    // negated form also rejects NaN.
    if (!(key >= 0.0 && key <= 2147483647.0)) continue;
    const juce::String valueText = colon < 0 ? juce::String() : item.substring(colon + 1);
    const double value = valueText.isEmpty() ? std::nan("") : valueText.getDoubleValue();
    items.emplace_back(static_cast<int32_t>(key), value);
  }
  return items;
}

// Keeps one entry per item so that list indices stay aligned. A trailing "," therefore counts as
// one more item: "0.5," gives 13,500,000 and the unset marker.
std::vector<int64_t> parseSecondsListToTicks(const juce::String& text) {
  std::vector<int64_t> ticks;
  if (text.isEmpty()) return ticks;
  juce::StringArray pieces;
  pieces.addTokens(text, ",", "");
  for (const juce::String& item : pieces) {
    ticks.push_back(item.isEmpty() ? kUnsetTicks : secondsToTicks(item.getDoubleValue()));
  }
  return ticks;
}

}  // namespace loquen

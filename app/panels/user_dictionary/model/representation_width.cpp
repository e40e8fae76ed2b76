/*
 * Converts text one character at a time between ASCII and full-width forms, with a separate
 * mapping for each direction.
 */
#include "panels/user_dictionary/model/representation_width.h"

namespace loquen {

namespace {

// Distance between the two ranges: "A" is U+0041, and adding 0xFEE0 gives U+FF21.
constexpr juce::juce_wchar kFullWidthOffset = 0xFEE0;

template <typename Map>
juce::String mapCharacters(const juce::String& text, Map map) {
  juce::String out;
  out.preallocateBytes(text.getNumBytesAsUTF8());
  for (auto p = text.getCharPointer(); !p.isEmpty();) out += juce::String::charToString(map(p.getAndAdvance()));
  return out;
}

}  // namespace

juce::String toFullWidth(const juce::String& text) {
  return mapCharacters(text, [](juce::juce_wchar c) {
    return c >= 0x21 && c <= 0x7E ? static_cast<juce::juce_wchar>(c + kFullWidthOffset) : c;
  });
}

juce::String toHalfWidth(const juce::String& text) {
  // Semicolon runs are shortened only after the mapping, because a full-width semicolon becomes
  // ";" here and can complete a run. One pass may not be enough: ";;;;" becomes ";;;", then ";;".
  juce::String out = mapCharacters(text, [](juce::juce_wchar c) -> juce::juce_wchar {
    if (c >= 0xFF01 && c <= 0xFF5E && c != 0xFF1C && c != 0xFF3C) return c - kFullWidthOffset;
    switch (c) {
      case 0x2018:
      case 0x2019:
        return '\'';
      case 0x201C:
      case 0x201D:
        return '"';
      case 0x3001:
        return ',';
      case 0x3002:
        return '.';
      default:
        return c;
    }
  });
  while (out.contains(";;;")) out = out.replace(";;;", ";;");
  return out;
}

}  // namespace loquen

/*
 * Keeps the fallback colour table in a function-local static, built on the first call and handed
 * out by const reference, so even a caller during static initialisation gets a finished table.
 */
#include "panels/parameter_panel/default_style_colours.h"

namespace loquen {

const std::array<juce::Colour, kDefaultStyleColourCount>& defaultStyleColours() {
  static const std::array<juce::Colour, kDefaultStyleColourCount> table{
      juce::Colour(0xffe72c3b), juce::Colour(0xffe85f30), juce::Colour(0xfff69729), juce::Colour(0xffe5d522),
      juce::Colour(0xff96d22e), juce::Colour(0xff2ed267), juce::Colour(0xff2bc6cc), juce::Colour(0xff1292ee),
      juce::Colour(0xff484ff5), juce::Colour(0xffa25bf7), juce::Colour(0xffeb68d3), juce::Colour(0xffeb6877),
  };
  return table;
}

}  // namespace loquen

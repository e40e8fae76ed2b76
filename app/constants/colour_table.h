#pragma once

// The colour table of the application's base look-and-feel: for every colour
// id one colour of the dark theme and one of the light theme. Ids below
// 0x1000000 are the look-and-feel's own ids (0 to 33); the others are JUCE's.
// The look-and-feel applies the table, in order, whenever the theme is set.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

namespace BaseColours {
inline const juce::Colour darkBackground{0xff282830};
inline const juce::Colour accentDark{0xffeb7f00};
inline const juce::Colour accentLight{0xfff8960a};
inline const juce::Colour white{0xffffffff};
inline const juce::Colour black{0xff000000};
inline const juce::Colour grey{0xffa6a3a6};
inline const juce::Colour lightBackground{0xfffafafa};
}  // namespace BaseColours

struct ColourRecord {
  int colourId;
  juce::Colour dark;
  juce::Colour light;
};

// The 85 records in the order they are applied.
const juce::Array<ColourRecord>& getColourTable();

// Sets every id of the table to its dark or light colour, in table order.
void applyColourTable(juce::LookAndFeel& lookAndFeel, bool darkTheme);

}  // namespace loquen

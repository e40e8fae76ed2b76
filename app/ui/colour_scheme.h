#pragma once

// The application's colour scheme: own colour ids 1024 to 1191, set on the
// application look-and-feel for the dark or the light theme, and the JUCE
// colour ids whose base values it replaces. Panels read these colours with
// findColour (usually again in lookAndFeelChanged) and never hard-code them.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

struct SchemeColour {
  int colourId;
  juce::uint32 dark;
  juce::uint32 light;
};

// Every entry once: ids 1024 to 1191 in order, then the JUCE ids.
const juce::Array<SchemeColour>& getColourScheme();

// Sets every entry of the scheme to its colour of the theme.
void applyColourScheme(juce::LookAndFeel& lookAndFeel, bool darkTheme);

namespace SchemeIds {
// The ids the look-and-feel's own drawing reads.
inline constexpr int editorBackground = 1034;
inline constexpr int focusRing = 1035;
inline constexpr int resizerBarActive = 1089;
inline constexpr int tabBody = 1100;
inline constexpr int tabText = 1101;
inline constexpr int tabTextFront = 1102;
inline constexpr int toolButtonIcon = 1120;
inline constexpr int toolButtonIconOn = 1121;
}  // namespace SchemeIds

}  // namespace loquen

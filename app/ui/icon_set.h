#pragma once

// The SVG texts of the application's icons (resources/icons/), drawn in
// white where the look-and-feel recolours them, and of the editing tools'
// mouse cursors.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace loquen {

// Icons 1 to 33 of LoquenLookAndFeel::createIcon (even/odd pairs share a
// shape); empty text for any other id.
juce::String getIconSvg(int iconId);

// A named drawing of resources/icons/ ("zoom_in", "zoom_out", "cur_pen", ...);
// empty text when there is none.
juce::String getNamedIconSvg(const juce::String& name);

// The drawable of an SVG text; nothing when the text is not well-formed XML
// with an <svg> root.
std::unique_ptr<juce::Drawable> drawableFromSvg(const juce::String& svg);

}  // namespace loquen

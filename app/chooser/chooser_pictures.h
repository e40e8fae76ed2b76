#pragma once

// The chooser's built-in pictures, drawn once and kept: the default speaker
// picture (200 by 112 pixels, for speakers without a picture of their own)
// and the application's icon picture of the web button (584 by 584).

#include <juce_graphics/juce_graphics.h>

namespace loquen::ChooserPictures {

juce::Image getDefaultSpeakerPicture();
juce::Image getApplicationIconPicture();

// The largest picture file the chooser decodes.
inline constexpr juce::int64 maxPictureFileBytes = 2 * 1024 * 1024;

}  // namespace loquen::ChooserPictures

#pragma once

// The application's small single-colour drawings on a transparent ground, as
// SVG texts. A button parses one with juce::XmlDocument and turns it into a
// drawable with juce::Drawable::createFromSVG when it is built.

#include <juce_core/juce_core.h>

namespace loquen::Icons {

// The sentence list's "Play" column buttons.
extern const juce::String play;
// A waste bin: the "Delete" column, dictionary rows, presets and voice items.
extern const juce::String remove;
// A track header's up and down buttons.
extern const juce::String up;
extern const juce::String down;
// The track panel's add-track button.
extern const juce::String add;
// The tool bar's news button.
extern const juce::String information;
// The tool bar's "Menu" button.
extern const juce::String menu;
// The style editor's tabs: the circle view and the bar view.
extern const juce::String circleStyle;
extern const juce::String barStyle;
// A voice item's download button.
extern const juce::String download;
// The solo and mute buttons of a track header, normal and toggled on.
extern const juce::String soloOff;
extern const juce::String soloOn;
extern const juce::String muteOff;
extern const juce::String muteOn;

}  // namespace loquen::Icons

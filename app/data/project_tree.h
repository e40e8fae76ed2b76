#pragma once

// The fixed node types and property names of the project tree. Every part of
// the application names project nodes and properties through these
// constants; they are built before the application object and read-only
// afterwards. Names are case-sensitive: `Value` (a style waypoint node) and
// `value` (a property) are different identifiers.
//
// Layout of a project while the program runs:
//
//   PLLoquen                      format_version (int 7), editor_version
//     Tracks                      absent until the first track is inserted
//       Track                     name, lang, mute, solo, volume, pan
//         Voice                   speaker, name, version, vocoder, vocoder_version
//         Clips
//           Utterance             start, disable, comment, export_name, text
//             SynthesisData       data (analysed markup, root "plml")
//             SpeedRatio, LogF0Shift, C0Shift, AlphaShift, HuskyShift,
//             LogF0Scale          value
//             PhonemeDuration, PhonemeOriginalDuration,
//             FrameAlpha, FrameC0, FrameLogF0, FrameHusky   values
//             FrameStyle
//               Value             pos, value
//       AudioTrack                name, mute, solo, volume, pan
//         Clips
//           AudioClip             path, start, duration, disable, comment, export_name

#include <juce_core/juce_core.h>

namespace loquen::ids {

// The layout version of the project root; its "editor_version" is the
// application's version (ApplicationInfo::version).
inline constexpr int kFormatVersion = 7;

// Node types of the project.
extern const juce::Identifier ValueTree;  // the processor's holder of the root
extern const juce::Identifier PLLoquen;
extern const juce::Identifier Tracks;
extern const juce::Identifier Track;
extern const juce::Identifier AudioTrack;
extern const juce::Identifier Voice;
extern const juce::Identifier Clips;
extern const juce::Identifier Utterance;
extern const juce::Identifier AudioClip;
extern const juce::Identifier SynthesisData;
extern const juce::Identifier SpeedRatio;
extern const juce::Identifier LogF0Shift;
extern const juce::Identifier C0Shift;
extern const juce::Identifier AlphaShift;
extern const juce::Identifier HuskyShift;
extern const juce::Identifier LogF0Scale;
extern const juce::Identifier PhonemeDuration;
extern const juce::Identifier PhonemeOriginalDuration;
extern const juce::Identifier FrameAlpha;
extern const juce::Identifier FrameC0;
extern const juce::Identifier FrameLogF0;
extern const juce::Identifier FrameHusky;
extern const juce::Identifier FrameStyle;
extern const juce::Identifier Value;

// Properties of the project.
extern const juce::Identifier format_version;
extern const juce::Identifier editor_version;
extern const juce::Identifier name;
extern const juce::Identifier lang;
extern const juce::Identifier mute;
extern const juce::Identifier solo;
extern const juce::Identifier volume;
extern const juce::Identifier pan;
extern const juce::Identifier speaker;
extern const juce::Identifier version;
extern const juce::Identifier vocoder;
extern const juce::Identifier vocoder_version;
extern const juce::Identifier start;
extern const juce::Identifier disable;
extern const juce::Identifier comment;
extern const juce::Identifier export_name;
extern const juce::Identifier text;
extern const juce::Identifier data;
extern const juce::Identifier value;
extern const juce::Identifier values;
extern const juce::Identifier pos;
extern const juce::Identifier path;
extern const juce::Identifier duration;

// Names outside the running project: clipboard copies of clips and of style
// weights.
extern const juce::Identifier track_name;
extern const juce::Identifier StyleList;
extern const juce::Identifier Style;
extern const juce::Identifier StyleContainer;
extern const juce::Identifier style_names;

// Names of older project layouts, read only when a project is converted.
extern const juce::Identifier Contents;
extern const juce::Identifier plml;

// Declared, never read or written: a project holds no markers.
extern const juce::Identifier Marker;
extern const juce::Identifier position;
extern const juce::Identifier length;
extern const juce::Identifier type;

}  // namespace loquen::ids

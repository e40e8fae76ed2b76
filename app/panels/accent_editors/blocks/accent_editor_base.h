#pragma once

// The scopes of the accent rows' building blocks. The Japanese row derives
// from HLAccentEditorBase (labels with a high/low accent), the English row
// from StressAccentEditorBase (labels with a stress); both share the
// handles, the pause mark and the focus mixin of AccentEditorBase. The
// classes have no members: they only name the blocks, each defined in a file
// of its own:
//
//   KeyboardFocusImpl          keyboard_focus_impl.h   focus by click, command target
//   BoundaryComponent, Splitter, Joiner                boundary_components.h
//   PauseLabel                 pause_label.h           the Japanese pause mark
//   SyllableLabel              syllable_label.h        a mora or syllable, high or low
//   StressLabelBase            stress_label_base.h     a syllable's stress
//   StressLabel, StressAccentEditorBase::PauseLabel    ../rows/stress_accent_editor.h
//
// The rules every command-carrying item follows (its commands' information,
// the focus after a command, the right-click menu) are in
// accent_item_commands.h.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

class LoquenLookAndFeel;

class AccentEditorBase {
 public:
  template <class Derived, class Base>
  class KeyboardFocusImpl;
  class BoundaryComponent;
  class Splitter;
  class Joiner;
  class PauseLabel;
};

class HLAccentEditorBase : public AccentEditorBase {
 public:
  class SyllableLabel;
};

class StressAccentEditorBase : public AccentEditorBase {
 public:
  class StressLabelBase;
  // The sentence row's syllable and pause labels (rows/stress_accent_editor.h).
  class StressLabel;
  class PauseLabel;
};

namespace AccentEditorImpl {

// The application's look-and-feel when the component paints with it (its
// own, else the nearest parent's, else the default); null for another one.
LoquenLookAndFeel* findLoquenLookAndFeel(juce::Component& component);

// A handle or pause mark is highlighted while the mouse is over it or it or
// one of its children holds the keyboard focus.
bool isHighlighted(juce::Component& component);

}  // namespace AccentEditorImpl

}  // namespace loquen

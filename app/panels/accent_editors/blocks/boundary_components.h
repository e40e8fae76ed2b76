#pragma once

// The circular handles of an accent row, one between two neighbouring items
// (11 by 11 pixels, placed by the row). A Joiner stands between two accent
// phrases and joins them when clicked; a Splitter stands inside an accent
// phrase and splits it; the English row's pause inserter is a plain
// BoundaryComponent. Each is a 9-pixel dot in the look-and-feel's colours:
// disabled, highlighted (mouse over or keyboard focus), edited (a splitter
// next to an accent that differs from the analyser's) or normal. Under the
// main editor the splitter takes its cut cursor and the joiner its connect
// cursor. With a look-and-feel other than the application's they draw
// nothing.

#include "panels/accent_editors/blocks/accent_editor_base.h"

namespace loquen {

class AccentEditorBase::BoundaryComponent : public juce::Component {
 public:
  void paint(juce::Graphics& g) override;
};

class AccentEditorBase::Splitter : public AccentEditorBase::BoundaryComponent {
 public:
  void parentHierarchyChanged() override;
  void paint(juce::Graphics& g) override;

  // Set by the owning row: the accent next to the handle is not the analyser's.
  bool edited = false;
};

class AccentEditorBase::Joiner : public AccentEditorBase::BoundaryComponent {
 public:
  void parentHierarchyChanged() override;
};

}  // namespace loquen

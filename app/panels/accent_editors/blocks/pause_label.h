#pragma once

// The pause mark of the Japanese accent row, between two acoustic phrases
// (13 by 13 pixels, placed by the row): an ellipse of at most 11 by 13
// pixels in the look-and-feel's disabled, highlighted (mouse over or
// keyboard focus) or normal colour; nothing with another look-and-feel.

#include "panels/accent_editors/blocks/accent_editor_base.h"

namespace loquen {

class AccentEditorBase::PauseLabel : public juce::Component {
 public:
  void paint(juce::Graphics& g) override;
};

}  // namespace loquen

#pragma once

// The base of every label that shows a syllable's stress (the sentence's
// stress row and the English user-dictionary editor) and of the English
// row's pause label. It swallows wheel events, repaints as the mouse enters
// and leaves, and carries the tooltip that names the three clicks; the
// tooltip follows the display language through lookAndFeelChanged. Derived
// classes choose their painting and call updateTooltip once made.

#include "panels/accent_editors/blocks/accent_editor_base.h"

namespace loquen {

class StressAccentEditorBase::StressLabelBase : public juce::Label {
 public:
  StressLabelBase();

  // "click: " Set Primary Stress, "shift+click: " Set Secondary Stress,
  // "ctrl+click: " Change Stress Level, each line ended by a line break;
  // only the action names are translated.
  void updateTooltip();

  void mouseEnter(const juce::MouseEvent&) override { repaint(); }
  void mouseExit(const juce::MouseEvent&) override { repaint(); }
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
  void lookAndFeelChanged() override;
};

}  // namespace loquen

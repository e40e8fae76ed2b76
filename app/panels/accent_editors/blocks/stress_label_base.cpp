/*
 * Builds the tooltip of the stress labels and rebuilds it whenever the look-and-feel changes.
 */
#include "panels/accent_editors/blocks/stress_label_base.h"

namespace loquen {

StressAccentEditorBase::StressLabelBase::StressLabelBase() : juce::Label({}, {}) {}

void StressAccentEditorBase::StressLabelBase::updateTooltip() {
  // Translation happens as the text is put together, so the tooltip keeps its old language until
  // this runs again.
  setTooltip("click: " + TRANS("Set Primary Stress") + "\nshift+click: " + TRANS("Set Secondary Stress") +
             "\nctrl+click: " + TRANS("Change Stress Level") + "\n");
}

void StressAccentEditorBase::StressLabelBase::lookAndFeelChanged() {
  juce::Label::lookAndFeelChanged();
  updateTooltip();
}

}  // namespace loquen

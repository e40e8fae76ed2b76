#include "panels/utterance_editor/curve_panel_access.h"

#include "panels/utterance_editor/play_range_owner.h"

namespace loquen::UtteranceEditorImpl::CurvePanelAccess {

juce::Component* findPanel(const juce::Component& component) {
  return dynamic_cast<juce::Component*>(findPlayRangeOwner(&component));
}

bool isTimeSelectionToolOn(const juce::Component& component) {
  const PlayRangeOwner* owner = findPlayRangeOwner(&component);
  return owner != nullptr && owner->isTimeSelectionToolActive();
}

int getTabIndex(juce::Component&) { return -1; }

void showTab(juce::Component&, int) {}

void turnOnSelectionTool(juce::Component&) {}

}  // namespace loquen::UtteranceEditorImpl::CurvePanelAccess

/*
 * Lets curve code reach the sentence editor panel through plain juce::Component references, by
 * casting back to the panel type here. A component that isn't the panel makes the calls do nothing
 * or return a fallback.
 */
#include "panels/utterance_editor/curve_panel_access.h"

#include "panels/utterance_editor/utterance_editor_panel.h"

namespace loquen::UtteranceEditorImpl::CurvePanelAccess {

namespace {
UtteranceEditorPanel* asPanel(juce::Component& panel) { return dynamic_cast<UtteranceEditorPanel*>(&panel); }
}  // namespace

juce::Component* findPanel(const juce::Component& component) {
  return component.findParentComponentOfClass<UtteranceEditorPanel>();
}

bool isTimeSelectionToolOn(const juce::Component& component) {
  const PlayRangeOwner* owner = findPlayRangeOwner(&component);
  return owner != nullptr && owner->isTimeSelectionToolActive();
}

int getTabIndex(juce::Component& panel) {
  UtteranceEditorPanel* owner = asPanel(panel);
  return owner != nullptr ? owner->getCurrentTab() : -1;
}

void showTab(juce::Component& panel, int tab) {
  // Ignoring negative tabs means the -1 from getTabIndex() can be passed back harmlessly.
  if (UtteranceEditorPanel* owner = asPanel(panel); owner != nullptr && tab >= 0) owner->setTab(tab);
}

void turnOnSelectionTool(juce::Component& panel) {
  if (UtteranceEditorPanel* owner = asPanel(panel))
    owner->getSelectionToolButton().setToggleState(true, juce::sendNotificationSync);
}

}  // namespace loquen::UtteranceEditorImpl::CurvePanelAccess

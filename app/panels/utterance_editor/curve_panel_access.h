#pragma once

// What the curve surfaces and their selection snapshots use of the sentence
// editor panel that holds them: whether its time-selection tool is on, its
// current tab, and its "Selection Tool" button.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen::UtteranceEditorImpl::CurvePanelAccess {

// The panel above the component; null outside one.
juce::Component* findPanel(const juce::Component& component);
bool isTimeSelectionToolOn(const juce::Component& component);
// The panel's current tab (0 accent ... 5 huskiness); -1 when unknown.
int getTabIndex(juce::Component& panel);
void showTab(juce::Component& panel, int tab);
// Turns the "Selection Tool" button on with notification, so that the panel
// selects the selection tool in every row.
void turnOnSelectionTool(juce::Component& panel);

}  // namespace loquen::UtteranceEditorImpl::CurvePanelAccess

/*
 * Answers two questions for the accent row's items when they paint: which look-and-feel draws
 * them, and whether they appear highlighted.
 */
#include "panels/accent_editors/blocks/accent_editor_base.h"

#include "ui/loquen_look_and_feel.h"

namespace loquen::AccentEditorImpl {

LoquenLookAndFeel* findLoquenLookAndFeel(juce::Component& component) {
  return dynamic_cast<LoquenLookAndFeel*>(&component.getLookAndFeel());
}

bool isHighlighted(juce::Component& component) {
  return component.isMouseOver(false) || component.hasKeyboardFocus(true);
}

}  // namespace loquen::AccentEditorImpl

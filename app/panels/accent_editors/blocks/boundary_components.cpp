/*
 * Draws the handles through the look-and-feel, reading highlight and enabled state at each paint,
 * so a change of state needs just a repaint. The cursors come from the main editor, which cannot
 * be found until the handle sits below it; they are therefore set when the parent chain changes,
 * not at construction.
 */
#include "panels/accent_editors/blocks/boundary_components.h"

#include "editor/loquen_processor_editor.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

void AccentEditorBase::BoundaryComponent::paint(juce::Graphics& g) {
  if (auto* lookAndFeel = AccentEditorImpl::findLoquenLookAndFeel(*this))
    lookAndFeel->drawBoundaryComponent(g, *this, AccentEditorImpl::isHighlighted(*this), isEnabled());
}

void AccentEditorBase::Splitter::parentHierarchyChanged() {
  if (auto* editor = findParentComponentOfClass<LoquenProcessorEditor>())
    setMouseCursor(editor->getEditingCursors().cut);
}

void AccentEditorBase::Splitter::paint(juce::Graphics& g) {
  if (auto* lookAndFeel = AccentEditorImpl::findLoquenLookAndFeel(*this))
    lookAndFeel->drawSplitter(g, *this, AccentEditorImpl::isHighlighted(*this), isEnabled(), edited);
}

void AccentEditorBase::Joiner::parentHierarchyChanged() {
  if (auto* editor = findParentComponentOfClass<LoquenProcessorEditor>())
    setMouseCursor(editor->getEditingCursors().connect);
}

}  // namespace loquen

/*
 * Gives the edit tools their default behaviour: stroking the edited curve, reporting the time and
 * value under the pointer, and resetting the cursor on activation. Moves and drags both end in
 * showValueAt, which has the surface turn the point into text and passes it on to showInStatusBar.
 * No state is kept here, since the surface comes in with each call.
 */
#include "panels/utterance_editor/curve_edit_tool.h"

#include "panels/timeline/timeline_time_format.h"
#include "panels/utterance_editor/curves/curve_path.h"
#include "ui/editor_status_bar.h"

namespace loquen::UtteranceEditorImpl {

namespace {
using StatusContainer = LoquenProcessorEditorImpl::EditorBase::StatusBar::Container;
using Surface = TimeseriesParameterEditorBase::EditorComponent;
}  // namespace

void Surface::EditToolImpl::paint(EditorComponent& surface, juce::Graphics& g) {
  const Utterance sentence = surface.getSentence();
  if (!sentenceExists(sentence)) return;
  const juce::Path path = surface.createCurvePath(readEditedCurve(sentence, surface.getKind()));
  if (!hasLineSegment(path)) return;
  g.setColour(surface.findColour(kEditedCurveColourId, true));
  g.strokePath(path, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void Surface::EditToolImpl::mouseMove(EditorComponent& surface, const juce::MouseEvent& event) {
  // The point is converted to surface coordinates, so events from a child component work too.
  // Going through getTool() reaches the current tool's own override.
  surface.getTool().showValueAt(surface, event.getEventRelativeTo(&surface).position);
}

void Surface::EditToolImpl::mouseDrag(EditorComponent& surface, const juce::MouseEvent& event) {
  surface.getTool().showValueAt(surface, event.getEventRelativeTo(&surface).position);
}

void Surface::EditToolImpl::showInStatusBar(EditorComponent& surface, const juce::String& text) {
  if (auto* container = surface.findParentComponentOfClass<StatusContainer>()) container->showStatus(true, 0, text);
}

void Surface::EditToolImpl::showValueAt(EditorComponent& surface, juce::Point<float> position) {
  // Checked first, so that no text is formatted when nothing can show it.
  if (surface.findParentComponentOfClass<StatusContainer>() == nullptr) return;
  showInStatusBar(surface, formatTimelineTime(surface.timeAtX(position.x)) + ", " +
                               surface.getValueText(surface.valueAtY(position.y)));
}

// Drops the cursor the previous tool left; the surface picks the pen, line or eraser cursor on a
// later mouse move.
void Surface::EditToolImpl::activate(EditorComponent& surface) {
  if (surface.getMouseCursor() != juce::MouseCursor::NormalCursor)
    surface.setMouseCursor(juce::MouseCursor::NormalCursor);
}

}  // namespace loquen::UtteranceEditorImpl

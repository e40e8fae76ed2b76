#include "panels/utterance_editor/style_editor.h"

namespace loquen::UtteranceEditorImpl {

StyleEditor::StyleEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

StyleEditor::~StyleEditor() = default;

void StyleEditor::setTargetClip(const Clip& clip) {
  setUtterance(clip.asUtterance().value_or(Utterance()));
  rebuild();
}

void StyleEditor::rebuild() { resized(); }

void StyleEditor::resized() {}

void StyleEditor::setTool(int tool) { currentTool = tool; }

void StyleEditor::selectWaypoint(const StyleWaypoint& waypoint) {
  selectedWaypoint = waypoint;
  selectionListeners.call([&](StyleWaypointSelectionListener& l) { l.selectedStyleWaypointChanged(waypoint); });
  repaint();
}

}  // namespace loquen::UtteranceEditorImpl

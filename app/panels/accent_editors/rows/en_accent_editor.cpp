#include "panels/accent_editors/rows/en_accent_editor.h"

namespace loquen::UtteranceEditorImpl {

EnAccentEditor::EnAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

EnAccentEditor::~EnAccentEditor() = default;

void EnAccentEditor::rebuild() { resized(); }

void EnAccentEditor::resized() {}

void EnAccentEditor::setTool(int tool) { currentTool = tool; }

}  // namespace loquen::UtteranceEditorImpl

#include "panels/accent_editors/rows/ja_accent_editor.h"

namespace loquen::UtteranceEditorImpl {

JaAccentEditor::JaAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

JaAccentEditor::~JaAccentEditor() = default;

void JaAccentEditor::rebuild() { resized(); }

void JaAccentEditor::resized() {}

void JaAccentEditor::setTool(int tool) { currentTool = tool; }

}  // namespace loquen::UtteranceEditorImpl

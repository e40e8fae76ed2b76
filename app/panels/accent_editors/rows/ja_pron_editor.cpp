#include "panels/accent_editors/rows/ja_pron_editor.h"

namespace loquen::UtteranceEditorImpl {

JaPronEditor::JaPronEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

JaPronEditor::~JaPronEditor() = default;

void JaPronEditor::rebuild() { resized(); }

void JaPronEditor::resized() {}

}  // namespace loquen::UtteranceEditorImpl

#include "panels/accent_editors/rows/en_pron_editor.h"

namespace loquen::UtteranceEditorImpl {

EnPronEditor::EnPronEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

EnPronEditor::~EnPronEditor() = default;

void EnPronEditor::rebuild() { resized(); }

void EnPronEditor::resized() {}

}  // namespace loquen::UtteranceEditorImpl

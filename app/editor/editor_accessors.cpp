// The editor's small accessors: the processor's undo manager, command
// manager and settings, and the undo step that records the selection.

#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

juce::UndoManager& LoquenProcessorEditor::getUndoManager() const { return loquenProcessor.getUndoManager(); }

juce::ApplicationCommandManager* LoquenProcessorEditor::getCommandManager() const {
  return loquenProcessor.getCommandManager();
}

LoquenConfig* LoquenProcessorEditor::getSettings() const { return loquenProcessor.getSettings(); }

bool LoquenProcessorEditor::isVerticalWheelOnHorizontalScrollbar() {
  LoquenConfig* settings = getSettings();
  return settings != nullptr && settings->isVerticalWheelOnHorizontalScrollbar();
}

LoquenProcessorImpl::ScopedUndoTransaction LoquenProcessorEditor::beginEdit(const juce::String& name) {
  return LoquenProcessorImpl::ScopedUndoTransaction(&getUndoManager(), name, this);
}

}  // namespace loquen

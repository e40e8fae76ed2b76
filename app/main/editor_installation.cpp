/*
 * Registers a function that builds an editor for a given processor and equips it with its export
 * factories before handing it over.
 */
#include "main/editor_installation.h"

#include "editor/loquen_processor_editor.h"
#include "panels/export/export_installation.h"
#include "processor/loquen_processor.h"

namespace loquen {

void installEditorFactory() {
  LoquenStandaloneProcessor::setEditorFactory(
      [](LoquenStandaloneProcessor& processor) -> juce::AudioProcessorEditor* {
        auto* editor = new LoquenProcessorEditor(processor);
        // Runs per editor, not once per process.
        installExportFactories(*editor);
        return editor;
      });
}

}  // namespace loquen

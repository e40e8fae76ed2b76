#pragma once

// Gives an editor its makers of the per-sentence export: the worker behind
// the export commands and the quick export, and the export dialog.

namespace loquen {

class LoquenProcessorEditor;

void installExportFactories(LoquenProcessorEditor& editor);

}  // namespace loquen

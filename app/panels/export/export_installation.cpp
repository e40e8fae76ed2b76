#include "panels/export/export_installation.h"

#include "editor/loquen_processor_editor.h"
#include "panels/export/utterance_file_exporter.h"
#include "processor/loquen_processor.h"

namespace loquen {

void installExportFactories(LoquenProcessorEditor& editor) {
  auto audio = std::make_shared<ProcessorSentenceAudioSource>(editor.getProcessor());
  editor.setSentenceExporterFactory([audio](const LoquenProcessorEditorImpl::SentenceExportRequest& request) {
    return std::make_shared<UtteranceFileExporter>(
        audio, request.targets, std::vector<juce::String>(request.names.begin(), request.names.end()),
        request.rowMask, request.folder, request.fileTypes, request.overwrite, request.wavBitDepth,
        request.lineEnding);
  });
}

}  // namespace loquen

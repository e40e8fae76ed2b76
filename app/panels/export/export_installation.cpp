/*
 * Hooks the export's worker and dialog into an editor as two factories. One turns a request into
 * an exporter fed by the processor's audio; the other opens the dialog on a list of sentences or
 * on an exporter already running.
 */
#include "panels/export/export_installation.h"

#include "editor/loquen_processor_editor.h"
#include "panels/export/utterance_file_export_component.h"
#include "panels/export/utterance_file_exporter.h"
#include "processor/loquen_processor.h"

namespace loquen {

void installExportFactories(LoquenProcessorEditor& editor) {
  // Captured by value, so the factory keeps this one source alive and hands it to each exporter it
  // makes.
  auto audio = std::make_shared<ProcessorSentenceAudioSource>(editor.getProcessor());
  editor.setSentenceExporterFactory([audio](const LoquenProcessorEditorImpl::SentenceExportRequest& request) {
    return std::make_shared<UtteranceFileExporter>(
        audio, request.targets, std::vector<juce::String>(request.names.begin(), request.names.end()),
        request.rowMask, request.folder, request.fileTypes, request.overwrite, request.wavBitDepth,
        request.lineEnding);
  });
  editor.setExportComponentFactory([](LoquenProcessorEditor& owner, const std::vector<Utterance>& targets, int mode,
                                      int fileTypePreset,
                                      std::shared_ptr<LoquenProcessorEditorImpl::SentenceExportJob> running)
                                       -> std::unique_ptr<juce::Component> {
    // The cast is null both without a job and for another kind of job; the dialog then starts
    // afresh from the targets.
    if (auto worker = std::dynamic_pointer_cast<UtteranceFileExporter>(running))
      return std::make_unique<UtteranceFileExportComponent>(&owner, std::move(worker), mode);
    return std::make_unique<UtteranceFileExportComponent>(&owner, targets, mode, fileTypePreset);
  });
}

}  // namespace loquen

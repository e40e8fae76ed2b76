// Which sentences the export commands export, the export dialog, and the
// one-step quick export into the preferences' folder.

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

using namespace LoquenProcessorEditorImpl;

namespace {

juce::String registeredName(juce::ApplicationCommandManager* commands, juce::CommandID id) {
  if (commands == nullptr) return {};
  const auto* info = commands->getCommandForID(id);
  return info != nullptr ? TRANS(info->shortName) : juce::String();
}

}  // namespace

std::vector<Utterance> LoquenProcessorEditor::collectExportTargets(int scope) {
  std::vector<Utterance> targets;
  if (scope == 0) {
    for (const auto& clip : getSelectedClips())
      if (const auto sentence = clip.asUtterance(); sentence && isExportable(*sentence)) targets.push_back(*sentence);
    return targets;
  }
  const auto project = getPluginData();
  if (!project.isValid()) return targets;
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  for (int t = 0; t < project.getNumTracks(); ++t) {
    const Track track = project.getTrack(t);
    for (int c = 0; c < track.getNumClips(); ++c)
      if (const auto sentence = track.getClip(c).asUtterance(); sentence && isExportable(*sentence))
        targets.push_back(*sentence);
  }
  return targets;
}

bool LoquenProcessorEditor::hasExportTargets(int scope) { return !collectExportTargets(scope).empty(); }

void LoquenProcessorEditor::showExportComponent(std::unique_ptr<juce::Component> content, const juce::String& title) {
  if (content == nullptr) return;
  currentExportComponent = std::move(content);
  juce::DialogWindow::LaunchOptions options;
  options.content.setNonOwned(currentExportComponent.get());
  options.dialogTitle = title;
  options.componentToCentreAround = this;
  options.dialogBackgroundColour = getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
  options.escapeKeyTriggersCloseButton = true;
  options.resizable = false;
  if (exportWindow != nullptr) delete exportWindow.getComponent();
  exportWindow = options.launchAsync();
}

void LoquenProcessorEditor::showExportDialog(int commandId, int scope, int fileTypePreset) {
  const auto targets = collectExportTargets(scope);
  if (targets.empty()) {
    getLookAndFeel().playAlertSound();
    return;
  }
  if (exportComponentFactory)
    showExportComponent(exportComponentFactory(*this, targets, 0, fileTypePreset, nullptr),
                        registeredName(getCommandManager(), commandId));
}

void LoquenProcessorEditor::quickExport() {
  const auto targets = collectExportTargets(0);
  std::vector<QuickExportCandidate> candidates;
  {
    const juce::ScopedLock held(loquenProcessor.getProjectLock());
    for (const auto& sentence : targets) candidates.push_back({sentence, sentence.isDisabled(), sentence.makeExportFileName()});
  }
  QuickExportSettings settings;
  if (LoquenConfig* config = getSettings()) {
    settings.fileTypes = config->getQuickExportFileTypes();
    settings.folder = config->getQuickExportDir();
    settings.overwrite = config->isQuickExportFileOverwrite();
    settings.wavBitDepth = config->getDefaultWavBitDepth();
    settings.textEol = config->getExportTextEol();
  }
  const auto outcome = runQuickExport(candidates, settings, sentenceExporterFactory);
  const juce::String title = registeredName(getCommandManager(), CommandIds::quickExport);
  using Step = QuickExportOutcome::Step;
  switch (outcome.step) {
    case Step::nothingToExport:
      getLookAndFeel().playAlertSound();
      break;
    case Step::nameCollision:
      getLookAndFeel().playAlertSound();
      showStatus(false, 1, outcome.message);
      break;
    case Step::openDialog:
      if (exportComponentFactory) showExportComponent(exportComponentFactory(*this, targets, 1, 0, nullptr), title);
      break;
    case Step::showProgress:
    case Step::failed:
      currentExporter = outcome.job;
      if (exportComponentFactory)
        showExportComponent(exportComponentFactory(*this, targets, 1, 0, currentExporter), title);
      if (outcome.step == Step::failed) getLookAndFeel().playAlertSound();
      break;
    case Step::done:
      currentExporter = outcome.job;
      showStatus(false, 3, outcome.message);
      break;
  }
}

}  // namespace loquen

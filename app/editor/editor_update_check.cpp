// The update check, the installer download and the preferences dialog.

#include "app/platform/message_boxes.h"
#include "editor/loquen_processor_editor.h"
#include "editor/settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

using namespace LoquenProcessorEditorImpl;

namespace {
constexpr int downloadPollMs = 150;
}

void LoquenProcessorEditor::checkForUpdate(bool automatic) {
  if (!updateChecker) return;
  juce::String latest;
  const auto result = updateChecker(latest);
  LoquenConfig* settings = getSettings();
  const juce::String ignored = settings != nullptr ? settings->getAppVersionIgnoringUpdate() : juce::String();
  juce::Component::SafePointer<LoquenProcessorEditor> weak(this);
  switch (decideUpdatePrompt(result, latest, automatic, ignored)) {
    case UpdatePrompt::none:
      return;
    case UpdatePrompt::offer:
    case UpdatePrompt::offerWithIgnore: {
      MessageBoxRequest request;
      request.icon = juce::MessageBoxIconType::QuestionIcon;
      request.title = "Kavenor Loqua";
      request.message = TRANS("A new version of the application is available.\nWould you like to download it now?");
      request.buttons = {"Yes", "No"};
      if (automatic) request.buttons.add(TRANS("Ignore"));
      request.associatedComponent = this;
      MessageBoxes::get().show(request, [weak, latest](int answer) {
        if (weak != nullptr) weak->answerUpdateQuestion(answer, latest);
      });
      return;
    }
    case UpdatePrompt::upToDate:
    case UpdatePrompt::networkFailure: {
      MessageBoxRequest request;
      request.icon = juce::MessageBoxIconType::InfoIcon;
      request.title = "Kavenor";
      request.message = TRANS(decideUpdatePrompt(result, latest, automatic, ignored) == UpdatePrompt::upToDate
                                  ? "This application is up to date."
                                  : "Failed to connect the network.");
      request.buttons = {"OK"};
      request.associatedComponent = this;
      MessageBoxes::get().show(request, {});
      return;
    }
  }
}

void LoquenProcessorEditor::answerUpdateQuestion(int answer, const juce::String& latestVersion) {
  LoquenConfig* settings = getSettings();
  if (answer == updateAnswerIgnore) {
    if (settings != nullptr) settings->setAppVersionIgnoringUpdate(latestVersion);
    return;
  }
  if (answer != updateAnswerYes || !installerDownloader) return;
  const juce::File folder = settings != nullptr ? settings->getDocumentsFolder() : juce::File();
  if (!installerDownload.start(installerDownloader, folder)) return;
  if (statusBar != nullptr) statusBar->showMessage(3, TRANS("Downloading..."));
  downloadTimer.callback = [this] { pollInstallerDownload(); };
  downloadTimer.startTimer(downloadPollMs);
}

void LoquenProcessorEditor::pollInstallerDownload() {
  const auto progress = installerDownload.poll();
  if (progress.finished) {
    downloadTimer.stopTimer();
    // The installer is kept, never started: there is no signature check for
    // it here. Its place is shown so the user can run it.
    if (progress.succeeded)
      showStatus(false, 3, TRANS("Downloaded:") + " " + progress.file.getFullPathName());
    else if (statusBar != nullptr)
      statusBar->hideMessage();
  } else if (statusBar != nullptr) {
    statusBar->showMessage(3, TRANS("Downloading...") + " " +
                                  juce::String(juce::roundToInt(progress.fraction * 100.0)) + "%");
  }
  repaint();
}

void LoquenProcessorEditor::showPreferences(juce::Component* centreAround, int page) {
  juce::ignoreUnused(centreAround, page);
}

}  // namespace loquen

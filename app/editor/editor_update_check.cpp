// The update check, the installer download and the preferences dialog.

#include "app/platform/message_boxes.h"
#include "editor/loquen_processor_editor.h"

#include "editor/editor_preferences_host.h"
#include "settings/loquen_config.h"
#include "constants/application_info.h"
#include "processor/loquen_processor.h"
#include "processor/web_services.h"
#include "server/http_server_impl.h"
#include "ui/preferences/preferences_component.h"

namespace loquen {

using namespace LoquenProcessorEditorImpl;

namespace {
// Milliseconds between two polls of a running installer download; each poll also repaints the
// overlay.
constexpr int downloadPollMs = 150;
}

void LoquenProcessorEditor::installWebServiceUpdateCheck() {
  // The web-service client lives as long as the processor, which outlives
  // the editor.
  OstrelApiClient& client = loquenProcessor.getWebServices().getClient();
  // Any answer other than success, whatever its cause, reaches the checker as false.
  updateChecker = makeUpdateChecker(
      [&client](juce::String& version) { return client.getLatestEditorVersion(version) == OstrelApiClient::success; },
      ApplicationInfo::version);
  // The download address is asked for when a download starts, not when this function is installed.
  installerDownloader = [&client](const juce::File& folder) {
    return downloadInstaller(juce::URL(client.getLatestDownloadUrl()), folder);
  };
}

// Runs the checker on the calling thread and returns once a box is up; the user's answer arrives
// later through answerUpdateQuestion. Without an installed checker nothing happens.
void LoquenProcessorEditor::checkForUpdate(bool automatic) {
  if (!updateChecker) return;
  juce::String latest;
  const auto result = updateChecker(latest);
  LoquenConfig* settings = getSettings();
  const juce::String ignored = settings != nullptr ? settings->getAppVersionIgnoringUpdate() : juce::String();
  // The question box can outlive the editor, so its callback holds a pointer that turns null when
  // the editor is deleted.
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
      // Added last so that Yes and No keep the answers 0 and 1; Ignore is then answer 2, possible
      // only after an automatic check.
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
      // Both cases share this box, so the decision is taken again from the same arguments to
      // choose the text.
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

// Ignore stores the version, which later checks pass to decideUpdatePrompt. No, or any other
// answer but Yes, changes nothing.
void LoquenProcessorEditor::answerUpdateQuestion(int answer, const juce::String& latestVersion) {
  LoquenConfig* settings = getSettings();
  if (answer == updateAnswerIgnore) {
    if (settings != nullptr) settings->setAppVersionIgnoringUpdate(latestVersion);
    return;
  }
  if (answer != updateAnswerYes || !installerDownloader) return;
  const juce::File folder = settings != nullptr ? settings->getDocumentsFolder() : juce::File();
  // The overlay and the timer come only after a successful start, so a refused one leaves nothing
  // to undo.
  if (!installerDownload.start(installerDownloader, folder)) return;
  // Made once and reused by later downloads; addChildComponent keeps it hidden until setVisible
  // below.
  if (progressOverlay == nullptr) {
    progressOverlay = std::make_unique<ProgressComponent>();
    addChildComponent(*progressOverlay);
  }
  progressOverlay->reset();
  progressOverlay->start(static_cast<juce::uint64>(installerDownload.getTotalLength()));
  progressOverlay->setVisible(true);
  progressOverlay->toFront(false);
  // Showing the overlay does not change the editor's size, so the layout has to be run by hand.
  resized();
  downloadTimer.callback = [this] { pollInstallerDownload(); };
  downloadTimer.startTimer(downloadPollMs);
}

// Polls at once, so that a download reported as finished takes the overlay down without waiting
// for the next timer tick.
void LoquenProcessorEditor::cancelInstallerDownload() {
  installerDownload.cancel();
  pollInstallerDownload();
}

// Called by the timer and by cancelInstallerDownload. A download that ends without success just
// hides the overlay; no message is shown here.
void LoquenProcessorEditor::pollInstallerDownload() {
  const auto progress = installerDownload.poll();
  if (progress.finished) {
    downloadTimer.stopTimer();
    if (progressOverlay != nullptr) {
      progressOverlay->reset();
      progressOverlay->setVisible(false);
    }
    // The installer is kept, never started: there is no signature check for
    // it here. Its place is shown so the user can run it.
    if (progress.succeeded) showStatus(false, 3, progress.file.getFullPathName());
  } else if (progressOverlay != nullptr) {
    // A negative count is raised to 0 before the cast, as -1 would become 18446744073709551615.
    progressOverlay->setDone(static_cast<juce::uint64>(juce::jmax<juce::int64>(0, progress.downloaded)));
    if (progressOverlay->isVisible()) progressOverlay->repaint();
  }
  repaint();
}

void LoquenProcessorEditor::showPreferences(juce::Component* centreAround, int page) {
  if (getSettings() == nullptr) return;
  if (preferencesHost == nullptr) preferencesHost = std::make_unique<EditorPreferencesHost>(*this);
  // Closes an earlier dialog first, so at most one is open. Deleting null does nothing, and the
  // pointer clears itself when the user has already closed the window.
  delete preferencesWindow.window.getComponent();
  preferencesWindow.window = PreferencesComponent::launch(*preferencesHost, page, centreAround);
}

}  // namespace loquen

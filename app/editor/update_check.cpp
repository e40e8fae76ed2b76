/*
 * Compares the latest published version with the running one, decides which prompt follows, and
 * manages the installer download. The check and the prompt decision keep no state between calls.
 * InstallerDownload owns at most one task, which start sets, poll watches and releases when
 * finished, and cancel drops together with its file.
 */
#include "editor/update_check.h"

#include "common/common_utilities.h"

namespace loquen::LoquenProcessorEditorImpl {

UpdateChecker makeUpdateChecker(LatestVersionQuery query, const juce::String& ownVersion) {
  // Both values are captured by value, so the checker can outlive this call. `latest` is emptied
  // before the query and again on failure, so callers do not see a stale or half-filled version.
  return [query = std::move(query), ownVersion](juce::String& latest) {
    latest.clear();
    if (!query || !query(latest)) {
      latest.clear();
      return UpdateQueryResult::failed;
    }
    // An empty version is never newer.
    if (latest.isNotEmpty() && CommonUtilities::compareVersions(latest, ownVersion) > 0)
      return UpdateQueryResult::newer;
    return UpdateQueryResult::current;
  };
}

std::unique_ptr<juce::URL::DownloadTask> downloadInstaller(juce::URL address, const juce::File& folder) {
  if (address.isEmpty() || !folder.createDirectory()) return nullptr;
  juce::String name = juce::File::createLegalFileName(address.getFileName());
  if (name.isEmpty() || name == "." || name == "..") name = "installer";
  // An existing file is not overwritten: if "setup.exe" is there, the download goes to
  // "setup2.exe".
  const juce::File target = folder.getNonexistentChildFile(juce::File(name).getFileNameWithoutExtension(),
                                                           juce::File(name).getFileExtension(), false);
  return address.downloadToFile(target, juce::URL::DownloadTaskOptions());
}

UpdatePrompt decideUpdatePrompt(UpdateQueryResult result, const juce::String& latest, bool automatic,
                                const juce::String& ignoredVersion) {
  if (result == UpdateQueryResult::newer) {
    if (!automatic) return UpdatePrompt::offer;
    // With 1.5 ignored, an automatic check stays silent for 1.4 and 1.5 and offers 1.6. A manual
    // check has already returned above, whatever is ignored.
    if (ignoredVersion.isNotEmpty() && latest.isNotEmpty() &&
        CommonUtilities::compareVersions(ignoredVersion, latest) >= 0)
      return UpdatePrompt::none;
    return UpdatePrompt::offerWithIgnore;
  }
  if (automatic) return UpdatePrompt::none;
  return result == UpdateQueryResult::failed ? UpdatePrompt::networkFailure : UpdatePrompt::upToDate;
}

bool InstallerDownload::start(const InstallerDownloader& downloader, const juce::File& folder) {
  // The old task goes first, so two transfers do not overlap. A false answer can still leave a
  // task held, for instance one of unknown length, and isRunning is then true.
  task.reset();
  if (downloader) task = downloader(folder);
  return task != nullptr && task->getTotalLength() > 0;
}

void InstallerDownload::cancel() {
  if (task == nullptr) return;
  // The target is read while the task still exists, and the file is deleted only after the
  // transfer has stopped writing to it.
  const juce::File target = task->getTargetLocation();
  task.reset();  // a task cancels its transfer when it goes
  if (target != juce::File()) target.deleteFile();
}

InstallerDownload::Progress InstallerDownload::poll() {
  Progress progress;
  if (task == nullptr) return progress;
  if (task->isFinished()) {
    // The end of a download is reported once: the task is released below, and the next poll
    // returns the defaults, finished with no file and no success.
    progress.file = task->getTargetLocation();
    progress.succeeded = !task->hadError() && progress.file.existsAsFile();
    task.reset();
    // A failed download leaves no partial installer behind.
    if (!progress.succeeded && progress.file != juce::File()) progress.file.deleteFile();
    return progress;
  }
  progress.finished = false;
  progress.downloaded = task->getLengthDownloaded();
  progress.total = task->getTotalLength();
  if (progress.total != 0)
    progress.fraction = static_cast<double>(progress.downloaded) / static_cast<double>(progress.total);
  return progress;
}

}  // namespace loquen::LoquenProcessorEditorImpl

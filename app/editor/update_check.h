#pragma once

// The editor's update check and installer download, apart from the dialogs
// that show their outcome: whether a newer release exists, what the user is
// asked after a check, and the progress of a running installer download.
// The downloaded installer is never started: this platform has no signature
// check for it, so it stays in the documents folder and its path is shown.
//
//   auto checker = makeUpdateChecker(query, ApplicationInfo::version);
//   juce::String latest;
//   const auto result = checker(latest);
//   switch (decideUpdatePrompt(result, latest, automatic, config.getAppVersionIgnoringUpdate())) ...

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace loquen::LoquenProcessorEditorImpl {

enum class UpdateQueryResult { failed, current, newer };

// Fills the latest version and says how it compares with the running one.
using UpdateChecker = std::function<UpdateQueryResult(juce::String& latest)>;
// Asks the web service for the latest editor version; false on failure.
using LatestVersionQuery = std::function<bool(juce::String& latest)>;
// Starts downloading the installer into a folder; null when it cannot start.
using InstallerDownloader = std::function<std::unique_ptr<juce::URL::DownloadTask>(const juce::File& folder)>;

// A checker over `query`: newer only when the query succeeded with a
// non-empty version above `ownVersion`.
UpdateChecker makeUpdateChecker(LatestVersionQuery query, const juce::String& ownVersion);

// The download of the installer at `address` (its last path segment, made a
// legal file name, in the given folder); null for an empty address.
std::unique_ptr<juce::URL::DownloadTask> downloadInstaller(juce::URL address, const juce::File& folder);

enum class UpdatePrompt {
  none,             // say nothing
  offer,            // Yes / No
  offerWithIgnore,  // Yes / No / Ignore (automatic checks)
  upToDate,         // "This application is up to date."
  networkFailure    // "Failed to connect the network."
};

// What a check answers: an automatic check stays silent unless a newer
// version that is also newer than `ignoredVersion` exists.
UpdatePrompt decideUpdatePrompt(UpdateQueryResult result, const juce::String& latest, bool automatic,
                                const juce::String& ignoredVersion);

// Answer indexes of the download question.
inline constexpr int updateAnswerYes = 0;
inline constexpr int updateAnswerNo = 1;
inline constexpr int updateAnswerIgnore = 2;

// A timer that runs a function.
class CallbackTimer : public juce::Timer {
 public:
  std::function<void()> callback;
  void timerCallback() override {
    if (callback) callback();
  }
};

// The running installer download, polled by the editor's timer.
class InstallerDownload {
 public:
  struct Progress {
    bool finished = true;  // no task, or the task has ended
    juce::int64 downloaded = 0;
    juce::int64 total = 0;
    double fraction = 0.0;
    juce::File file;         // the task's target once finished
    bool succeeded = false;  // finished without error with a file
  };

  // Replaces any running download by the downloader's task for `folder`;
  // answers true when a task with a known length runs.
  bool start(const InstallerDownloader& downloader, const juce::File& folder);
  // The progress; a finished task is released.
  Progress poll();
  bool isRunning() const noexcept { return task != nullptr; }
  // Stops the download; what it wrote is removed.
  void cancel();
  juce::int64 getTotalLength() const { return task != nullptr ? task->getTotalLength() : 0; }

 private:
  std::unique_ptr<juce::URL::DownloadTask> task;
};

}  // namespace loquen::LoquenProcessorEditorImpl

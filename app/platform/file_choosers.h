#pragma once

// The file choosers of the application go through one replaceable object,
// so that tests can choose (or cancel) without a dialog.
//
//   FileChoosers::get().browse({TRANS("Open Project"), folder, "*.plqprj", openFlags}, editor,
//                              [](const juce::File& chosen) { if (chosen != juce::File()) ... });

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace loquen {

struct FileChooserRequest {
  juce::String title;
  juce::File initialFileOrFolder;
  juce::String filters;
  // juce::FileBrowserComponent flags (open or save mode, file selection).
  int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
};

class FileChoosers {
 public:
  virtual ~FileChoosers() = default;

  // Shows the chooser and returns at once; `chosen` receives the file (an
  // empty juce::File when the chooser was cancelled) on the message thread.
  // A chooser still open is replaced.
  virtual void browse(const FileChooserRequest& request, juce::Component* parent,
                      std::function<void(const juce::File&)> chosen) = 0;

  static FileChoosers& get();
  // Installs a replacement (not owned; null restores the system's).
  static void setInstance(FileChoosers* replacement);
};

// juce::FileChooser (zenity or kdialog when installed, else JUCE's own dialog).
class SystemFileChoosers : public FileChoosers {
 public:
  void browse(const FileChooserRequest& request, juce::Component* parent,
              std::function<void(const juce::File&)> chosen) override;

 private:
  std::unique_ptr<juce::FileChooser> chooser;
};

}  // namespace loquen

#pragma once

// The project-file part of the processor: the open project file, the saved
// state against the undo history, open, save, save as and new, and the
// conversions between the tree in memory and the tree in the file.

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

namespace loquen::LoquenProcessorImpl {

// (compatible, reason): "format_version" 6 or 7 is compatible.
std::pair<bool, juce::String> checkProjectCompatibility(const juce::ValueTree& tree);
// A converted copy of a file's tree: version 7, clips in order, bounded
// values, style curves as "Value" children, audio paths resolved against
// the folder of `file` (when given).
juce::ValueTree upgradeProjectTree(const juce::ValueTree& tree, const juce::File& file);
// A copy of the project root in file form: audio paths relative to the
// folder of `targetFile` with "/", style curves as one "values" text.
juce::ValueTree createProjectTreeForSaving(const juce::ValueTree& root, const juce::File& targetFile);

class ProjectImpl : public juce::ChangeBroadcaster {
 public:
  ProjectImpl() = default;
  ~ProjectImpl() override;

  // Opens a project file (a new project is started before the file is
  // read); false with a message box when it cannot be opened or loaded.
  bool openProject(const juce::File& file);
  // Writes the project through a temporary sibling; false when the path is
  // empty or writing or moving fails (the target is then untouched).
  bool saveProject(const juce::File& file);
  // Saves to the known file when allowed, else asks for one.
  void saveProjectAs(juce::Component* parent, std::function<void(bool)> callback, bool useKnownFile);
  // The file a Save As chooser's answer names, with the project extension.
  static juce::File withProjectExtension(const juce::File& typed);
  void newProject();
  bool hasUnsavedChanges();

  juce::String getProjectName() const;
  const juce::File& getProjectFile() const noexcept { return projectFile; }
  void setProjectFile(const juce::File& file);

  // The text of the last message box (for the status of callers and tests).
  const juce::String& getLastErrorMessage() const noexcept { return lastErrorMessage; }

  // ---- What the processor provides ----
  virtual juce::UndoManager& projectUndoManager() = 0;
  // Tells the host (the main window) that the title may have changed.
  virtual void projectChangedForHost() = 0;
  // Replaces the project's tracks with those of a version-7 tree.
  virtual bool loadProjectTree(const juce::ValueTree& tree) = 0;
  // The project root to be written.
  virtual juce::ValueTree getProjectRootForSaving() = 0;
  // The content of a new project (nothing without installed speakers).
  virtual void buildNewProjectContent() = 0;
  // Resets the running numbers of new track names.
  virtual void resetProjectTrackCounters() = 0;
  // Shows an error in a box (asynchronous, warning icon, "Error", OK).
  virtual void showProjectError(const juce::String& text);

  // Called for every change of the project tree (before an undoable action
  // is recorded): a change that is no undo or redo and replaces or extends
  // the saved transaction makes the saved state unreachable.
  void noteProjectEdit();

 protected:
  // Expires when the object is destroyed: a callback posted for later holds
  // it and does nothing once it has expired.
  std::weak_ptr<int> lifetimeToken() const { return lifetime; }

  // Marks the current undo position as the saved state.
  void markSaved();
  void clearSavedMark();

 private:
  void reportError(const juce::String& text);

  juce::File projectFile;
  // The saved state: none for a new or just-opened project (clean while no
  // transaction is done), else the undo position at the save, and whether
  // an edit has since replaced the transactions up to it.
  bool hasSavedPoint = false;
  int savedUndoCount = 0;
  bool savedPointLost = false;
  juce::String lastErrorMessage;
  // Lives as long as the object; a chooser's late answer holds it weakly and
  // is dropped once the project is gone.
  std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace loquen::LoquenProcessorImpl

// New, Open and Save of the editor, the save prompt before New and Open,
// the export chooser that remembers its folder, and the import chooser.

#include "app/platform/file_choosers.h"
#include "app/platform/message_boxes.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"

namespace loquen {

namespace {

// Asks to save unsaved changes, then runs `next` unless the user cancelled
// or the save failed.
void afterSavePrompt(LoquenProcessorEditor& editor, std::function<void()> next) {
  // Without unsaved changes `next` runs at once, before this function returns; otherwise it runs
  // later, from the callback of the message box or of the save. Callers must cope with both
  // timings.
  if (!editor.getProcessor().hasUnsavedChanges()) {
    next();
    return;
  }
  // The editor may be deleted while the box or the save is still pending. The callbacks therefore
  // hold a SafePointer, which turns null with the component, and not the reference.
  juce::Component::SafePointer<LoquenProcessorEditor> weak(&editor);
  MessageBoxes::get().showYesNoCancel("Kavenor Loqua Editor", TRANS("Save the current project?"), &editor,
                                      [weak, next](int answer) {
                                        if (weak == nullptr) return;
                                        // Answer 0 saves first and goes on only if the save
                                        // reports success. Answer 1 goes on without saving. With
                                        // another answer `next` is dropped and the project stays
                                        // as it is.
                                        if (answer == 0)
                                          weak->saveCurrentProject(true, [weak, next](bool saved) {
                                            if (weak != nullptr && saved) next();
                                          });
                                        else if (answer == 1)
                                          next();
                                      });
}

}  // namespace

void LoquenProcessorEditor::newProjectWithPrompt() {
  juce::Component::SafePointer<LoquenProcessorEditor> weak(this);
  afterSavePrompt(*this, [weak] {
    if (weak != nullptr) weak->newProject();
  });
}

void LoquenProcessorEditor::openProjectWithPrompt() {
  juce::Component::SafePointer<LoquenProcessorEditor> weak(this);
  afterSavePrompt(*this, [weak] {
    if (weak != nullptr) weak->openProjectWithChooser();
  });
}

void LoquenProcessorEditor::newProject() {
  // Read before the project is replaced, because the selection it asks about belongs to the old
  // project.
  const bool hadClips = !getSelectedClips().empty();
  {
    // The inner block ends the edit step before the panels are rebuilt and a clip is selected.
    auto step = beginEdit("New Project");
    loquenProcessor.newProject();
  }
  if (utteranceListPanel != nullptr) utteranceListPanel->rebuildRows();
  if (trackPanel != nullptr) trackPanel->updateTrackList();
  // The new project gets a selection only if the old one had one: the first clip of the first
  // track, provided that this is a valid speech track with a clip in it.
  if (!hadClips) return;
  const auto project = getPluginData();
  if (project.getNumTracks() == 0) return;
  const Track first = project.getTrack(0);
  if (first.asSpeechTrack().isValid() && first.getNumClips() > 0) setSelectedClip(first.getClip(0));
}

void LoquenProcessorEditor::saveCurrentProject(bool useKnownFile, std::function<void(bool)> done) {
  loquenProcessor.saveProjectAs(this, std::move(done), useKnownFile);
}

void LoquenProcessorEditor::openProjectWithChooser(std::function<void(bool)> done) {
  // The chooser starts beside the current project file, or with an empty start folder when the
  // project has no file yet.
  const juce::File current = loquenProcessor.getProjectFile();
  const juce::File start = current != juce::File() ? current.getParentDirectory() : juce::File();
  juce::Component::SafePointer<LoquenProcessorEditor> weak(this);
  FileChoosers::get().browse({TRANS("Open Project"), start, "*.plqprj",
                              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles},
                             this, [weak, done](const juce::File& chosen) {
                               // Cancelling yields an empty file, and `done` is then not called;
                               // it hears only the result of a real attempt to open a file.
                               if (weak == nullptr || chosen == juce::File()) return;
                               const bool opened = weak->getProcessor().openProject(chosen);
                               if (done) done(opened);
                             });
}

void LoquenProcessorEditor::launchExportChooser(const juce::String& title, const juce::String& suggestedName,
                                                const juce::String& filter,
                                                std::function<void(const juce::File&)> chosen) {
  // The start file: a relative suggestion lies inside the remembered folder,
  // and the folders it names are stripped again from the chosen folder.
  juce::File start;
  // For the suggestion "a/b/x.wav" inside the remembered folder Docs this becomes {b, a}. If the
  // user accepts Docs/a/b/x.wav, the callback strips b, then a, and remembers Docs. Without that,
  // the same suggestion would next time lead to Docs/a/b/a/b/x.wav.
  juce::StringArray recordedFolders;  // innermost first
  if (suggestedName.isNotEmpty()) {
    // The settings are asked only while no existing folder is remembered, so the folder of an
    // earlier export wins over them.
    if (!rememberedExportFolder.isDirectory()) {
      LoquenConfig* settings = getSettings();
      rememberedExportFolder = settings != nullptr ? settings->getDocumentsFolder() : juce::File();
      // The suggested folder must exist, or taking the suggestion fails (a
      // fresh home has no documents folder of the program yet).
      if (rememberedExportFolder != juce::File() && !rememberedExportFolder.createDirectory().wasOk())
        rememberedExportFolder = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    }
    if (juce::File::isAbsolutePath(suggestedName)) {
      start = juce::File(suggestedName);
    } else if (rememberedExportFolder != juce::File()) {
      start = rememberedExportFolder.getChildFile(suggestedName);
      for (auto folder = start.getParentDirectory();
           folder != rememberedExportFolder && folder.isAChildOf(rememberedExportFolder);
           folder = folder.getParentDirectory())
        recordedFolders.add(folder.getFileName());
    }
    // The suggestion stands only if its folder exists and has a name, which a file system root
    // lacks. Otherwise its bare file name, cleared of illegal characters, goes into the remembered
    // folder: with Docs/a missing, "a/x.wav" becomes Docs/x.wav.
    const auto folder = start.getParentDirectory();
    if (start == juce::File() || folder.getFileName().isEmpty() || !folder.isDirectory())
      start = rememberedExportFolder.getChildFile(juce::File::createLegalFileName(
          juce::File::createFileWithoutCheckingPath(suggestedName).getFileName()));
  }
  juce::Component::SafePointer<LoquenProcessorEditor> weak(this);
  FileChoosers::get().browse(
      {title, start, filter,
       juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
           juce::FileBrowserComponent::warnAboutOverwriting},
      this, [weak, recordedFolders, chosen](const juce::File& file) {
        if (weak == nullptr) return;
        if (file != juce::File()) {
          auto folder = file.getParentDirectory();
          for (const auto& name : recordedFolders) {
            // The first name that differs ends the stripping. With {b, a} and a choice of
            // Music/x.wav, Music is not b, so Music itself is remembered.
            if (folder.getFileName() != name) break;
            folder = folder.getParentDirectory();
          }
          weak->rememberedExportFolder = folder;
        }
        // This also runs after a cancel, with an empty file, so `chosen` has to test for that.
        if (chosen) chosen(file);
      });
}

void LoquenProcessorEditor::launchImportChooser(std::function<void(const juce::File&)> chosen) {
  juce::Component::SafePointer<LoquenProcessorEditor> weak(this);
  FileChoosers::get().browse({TRANS("Import RDX/RDXT File"), juce::File(), "*.rdx;*.rdxt",
                              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles},
                             this, [weak, chosen](const juce::File& file) {
                               // An empty file after a cancel is passed on here too; the test is
                               // left to the caller.
                               if (weak != nullptr && chosen) chosen(file);
                             });
}

}  // namespace loquen

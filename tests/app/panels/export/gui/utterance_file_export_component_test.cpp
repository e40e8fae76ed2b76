// The export dialog over a real editor: what each mode shows and saves,
// the target boxes, the warning about shared names, and how an export that
// ends done, failed or closed mid-way leaves the dialog and the files.

#include <gtest/gtest.h>

#include "app/editor/editor_fixture.h"
#include "app/support/gui_drivers.h"
#include "app/support/recording_seams.h"
#include "constants/config_keys.h"
#include "editor/command_ids.h"
#include "panels/export/export_installation.h"
#include "panels/export/utterance_file_export_component.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

using Dialog = UtteranceFileExportComponent;
using Exporter = UtteranceFileExporter;

// Audio that never completes and is never blocked: WAV rows wait.
struct NeverAudio : SentenceAudioSource {
  // No audio together with "not blocked" means "not yet" to the worker, so it goes on waiting
  // until it is canceled and does not fail the row.
  std::shared_ptr<const ClipAudioBuffer> findCompleteAudio(const Utterance&) override { return nullptr; }
  bool isSynthesisBlocked(const Utterance&) override { return false; }
};

// Drives the dialog as a user would: addSentences selects the clips, openDialog shows the window,
// the tests click buttons, and waitForEnd waits for the result. The dialog updates itself through
// the message loop, so after a click the tests pump until the expected state appears before they
// check it.
class ExportDialogTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    // The editor was built before the default look and feel changed, so it has to be told.
    editor->sendLookAndFeelChange();
    installExportFactories(*editor);
    // From here on, message boxes and file choosers are recorded and answered by the test, so
    // nothing waits for a person.
    boxes.install();
    choosers.install();
    documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // The dialog exports here by default and the tests check that certain files are absent, so
    // leftovers of an earlier test would spoil them.
    documents.deleteRecursively();
    documents.createDirectory();
    out = testHome().getChildFile("exports");
    // Deleted but not created: a test that wants to choose this folder creates it first.
    out.deleteRecursively();
  }
  void TearDown() override {
    // The dialog goes first, while the editor and the recorders it may use still exist. The
    // default look and feel is reset last, after the editor's teardown and before the lookAndFeel
    // member itself is destroyed.
    closeDialog();
    boxes.uninstall();
    choosers.uninstall();
    EditorFixture::TearDown();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }

  // A speech track of exportable sentences named s0, s1, …, all selected.
  void addSentences(int count, const juce::StringArray& exportNames = {}) {
    const SpeechTrack track = addSpeechTrack(count);
    std::vector<Clip> clips;
    for (int i = 0; i < count; ++i) {
      juce::ValueTree tree = track.getClip(i).getTree();
      tree.setProperty(ids::text, "text " + juce::String(i), nullptr);
      // Sentences beyond the given names fall back to the numbered ones, so an empty list names
      // them all that way.
      tree.setProperty(ids::export_name, i < exportNames.size() ? exportNames[i] : "s" + juce::String(i), nullptr);
      tree.getOrCreateChildWithName(ids::SynthesisData, nullptr)
          .setProperty(ids::data, "<plml><acoustic_phrase><word phoneme=\"a\">x</word></acoustic_phrase></plml>",
                       nullptr);
      clips.push_back(track.getClip(i));
    }
    editor->setSelectedClips(clips);
  }

  // The export dialog of the selected sentences (mode 0) in its window.
  Dialog& openDialog(int fileTypePreset = 0) {
    // The preset uses the same bits as the type boxes: 1 ticks WAV and 2 ticks text.
    editor->showExportDialog(CommandIds::exportAllSentences, 0, fileTypePreset);
    return shownDialog();
  }
  Dialog& shownDialog() {
    auto* dialog = dynamic_cast<Dialog*>(editor->getCurrentExportComponent());
    EXPECT_NE(dialog, nullptr);
    // The window appears through the message loop. The extra 50 ms let callbacks that follow its
    // showing run before a test looks at it.
    pumpUntil([&] { return dialog->isShowing(); });
    pumpFor(50);
    return *dialog;
  }
  // Tells whether the component still sits in a window. The component itself must still exist, so
  // this cannot be asked after closeDialog has deleted the window.
  bool isOpen(Dialog& dialog) const { return dialog.getParentComponent() != nullptr; }
  void closeDialog() {
    // Does nothing when there is no editor or no dialog, so TearDown can call it whether or not
    // the test or the export already closed the window.
    if (auto* window = editor != nullptr ? editor->getCurrentExportComponent() : nullptr)
      if (auto* dialogWindow = window->findParentComponentOfClass<juce::DialogWindow>()) delete dialogWindow;
    pumpFor(20);
  }
  // Ticks exactly the given file types.
  void tick(Dialog& dialog, int types) {
    // Sets all three boxes, on or off, so earlier ticks do not survive: types 2 gives off, on,
    // off. The notification lets the dialog react as it does to a click.
    for (int bit : {1, 2, 4}) dialog.getFileTypeToggle(bit).setToggleState((types & bit) != 0, juce::sendNotification);
  }
  bool waitForEnd(Dialog& dialog) {
    // The thread can end before the dialog has shown the last states, so this also waits for the
    // dialog's timer to stop. With no exporter yet it goes on waiting, which covers the moment
    // between the click and the start.
    return pumpUntil([&] { return dialog.getExporter() != nullptr && !dialog.getExporter()->isThreadRunning() &&
                                  !dialog.isTimerRunning(); },
                     20'000);
  }
  juce::String status(Dialog& dialog, int row) { return dialog.getCellText(row, Dialog::statusColumn, false); }

  LoquenLookAndFeel lookAndFeel;
  RecordingMessageBoxes boxes;
  RecordingFileChoosers choosers;
  juce::File documents, out;
};

TEST_F(ExportDialogTest, QuickExportWithoutAFolderWaitsForOne) {
  addSentences(2);
  editor->quickExport();
  Dialog& dialog = shownDialog();
  // Mode 1 is the quick export, with a folder and file types saved apart from those of the export
  // commands.
  EXPECT_EQ(dialog.getMode(), 1);
  EXPECT_EQ(dialog.getPathLabel().getText(), "Not set");
  EXPECT_FALSE(dialog.getExportButton().isEnabled());
  // Focus arrives through the message loop, so it is awaited and not read at once.
  ASSERT_TRUE(pumpUntil([&] { return dialog.getBrowseButton()->hasKeyboardFocus(false); }));

  ASSERT_TRUE(out.createDirectory());
  // Has to be set before the click, because the recorder answers the chooser's request with it.
  choosers.nextChoice = out;
  dialog.getBrowseButton()->triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return dialog.getExportFolder() == out.getFullPathName(); }));
  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].title, "Choose Export Folder");
  // With no folder saved yet, the chooser starts in the documents folder.
  EXPECT_EQ(choosers.requests[0].initialFileOrFolder, documents);
  EXPECT_NE(choosers.requests[0].flags & juce::FileBrowserComponent::canSelectDirectories, 0);
  EXPECT_EQ(dialog.getPathLabel().getText(), out.getFullPathName());
  // Text alone needs no audio, so the export can finish without a voice.
  tick(dialog, 2);
  EXPECT_TRUE(dialog.getExportButton().isEnabled());

  // Written files save the quick export's own settings.
  dialog.getExportButton().triggerClick();
  ASSERT_TRUE(waitForEnd(dialog));
  EXPECT_TRUE(out.getChildFile("s1.txt").existsAsFile());
  EXPECT_EQ(config.getQuickExportDir(), out);
  EXPECT_EQ(config.getQuickExportFileTypes(), 2);
  EXPECT_FALSE(isOpen(dialog)) << "every row done";
}

TEST_F(ExportDialogTest, TheCommandsExportIntoTheDocumentsFolderAndSaveItsChoices) {
  // All three types are saved beforehand, so the checks can tell the preset's 2 from the saved 7,
  // both when the dialog opens and after the export has saved its choice.
  config.setExportFileTypes(7);
  addSentences(3);
  Dialog& dialog = openDialog(2);  // "Export Text"
  EXPECT_EQ(dialog.getMode(), 0);
  EXPECT_EQ(dialog.getPathLabel().getText(), documents.getFullPathName());
  EXPECT_EQ(dialog.getToggledFileTypes(), 2);
  EXPECT_TRUE(dialog.getExportButton().isEnabled());
  EXPECT_EQ(dialog.getCellText(1, Dialog::trackColumn, false), editor->getPluginData().getTrack(0).getName());
  EXPECT_EQ(dialog.getCellText(1, Dialog::textColumn, false), "text 1");
  EXPECT_EQ(dialog.getCellText(1, Dialog::nameColumn, false), "s1");
  EXPECT_EQ(status(dialog, 1), "");

  // The target box of a selected row sets every selected row; of another
  // row only that row.
  dialog.getTable().setSelectedRows(juce::SparseSet<int>(), false, true);
  dialog.getTable().selectRow(0, true, true);
  dialog.getTable().selectRow(1, false, true);
  auto* box = dynamic_cast<Dialog::TargetCellComponent*>(dialog.getTable().getCellComponent(Dialog::targetColumn, 0));
  ASSERT_NE(box, nullptr);
  box->getButton().triggerClick();
  // Waits for row 1 although row 0 was clicked: its change shows that the click spread over the
  // selection.
  ASSERT_TRUE(pumpUntil([&] { return !dialog.getTargets()[1]; }));
  EXPECT_EQ(dialog.getTargets(), (std::vector<bool>{false, false, true}));
  auto* third = dynamic_cast<Dialog::TargetCellComponent*>(dialog.getTable().getCellComponent(Dialog::targetColumn, 2));
  ASSERT_NE(third, nullptr);
  // Row 2 lies outside the selection, so this click changes it alone and the targets become false,
  // false, false.
  third->getButton().triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return !dialog.getTargets()[2]; }));
  EXPECT_FALSE(dialog.getExportButton().isEnabled()) << "no row to export";
  third->getButton().triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return dialog.getTargets()[2]; }));
  // Ticking row 2 again leaves the selected rows 0 and 1 unticked, so the export below writes
  // s2.txt and no s0.txt.
  EXPECT_EQ(dialog.getTargets(), (std::vector<bool>{false, false, true}));

  dialog.getExportButton().triggerClick();
  ASSERT_TRUE(waitForEnd(dialog));
  EXPECT_TRUE(documents.getChildFile("s2.txt").existsAsFile());
  EXPECT_FALSE(documents.getChildFile("s0.txt").exists());
  EXPECT_EQ(config.getStore().getDirectory(ConfigKeys::exportDir), documents);
  EXPECT_EQ(config.getExportFileTypes(), 2) << "only the ticked type is saved";
  EXPECT_FALSE(isOpen(dialog));
}

TEST_F(ExportDialogTest, SharedNamesAskFirst) {
  addSentences(2, {"same", "same"});
  Dialog& dialog = openDialog(2);
  dialog.getExportButton().triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return !boxes.requests.empty(); }));
  EXPECT_EQ(boxes.requests[0].message, "Some sentences share a file name. Numbers will be added to keep them apart.");
  EXPECT_EQ(boxes.requests[0].title, "Kavenor Loqua Editor");
  EXPECT_EQ(boxes.requests[0].icon, juce::MessageBoxIconType::WarningIcon);
  boxes.answerLast(1);  // Cancel
  // There is no event to wait for when nothing should happen, so a fixed time gives a wrongly
  // started export the chance to show up.
  pumpFor(50);
  EXPECT_EQ(dialog.getExporter(), nullptr);
  EXPECT_FALSE(documents.getChildFile("same.txt").exists());

  dialog.getExportButton().triggerClick();
  // The second click asks again, so a canceled warning is not remembered as an answer.
  ASSERT_TRUE(pumpUntil([&] { return boxes.requests.size() == 2; }));
  boxes.answerLast(0);  // OK
  ASSERT_TRUE(waitForEnd(dialog));
  // Numbers follow the row order: the first sentence keeps the plain name and the second becomes
  // "same(2)".
  EXPECT_EQ(documents.getChildFile("same.txt").loadFileAsString(), "text 0");
  EXPECT_EQ(documents.getChildFile("same(2).txt").loadFileAsString(), "text 1");
}

TEST_F(ExportDialogTest, AFailedRowKeepsTheDialogOpenAndClosingStopsTheRest) {
  // The first name points outside the export folder, so its row must fail. The second shows that a
  // failed row does not keep later rows from being written.
  addSentences(2, {"../outside", "fine"});
  Dialog& dialog = openDialog(2);
  dialog.getExportButton().triggerClick();
  ASSERT_TRUE(waitForEnd(dialog));
  EXPECT_EQ(status(dialog, 0), "Failed");
  EXPECT_EQ(status(dialog, 1), "Done");
  EXPECT_TRUE(isOpen(dialog));
  // An ended export cannot be started again from the same dialog: the export, browse and stop
  // buttons are all off, and the focus moves to the table.
  EXPECT_FALSE(dialog.getExportButton().isEnabled());
  EXPECT_FALSE(dialog.getBrowseButton()->isEnabled());
  EXPECT_FALSE(dialog.getStopButton().isEnabled());
  EXPECT_TRUE(pumpUntil([&] { return dialog.getTable().hasKeyboardFocus(true); }));
  auto* cell = dynamic_cast<Dialog::OutputNameCellComponent*>(dialog.getTable().getCellComponent(Dialog::textColumn, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->isReadOnly()) << "the text can be selected and copied, not changed";
  writeSnapshot(*dialog.getTopLevelComponent(), "export-failed-dark", "export");
  lookAndFeel.setDarkMode(false);
  dialog.getTopLevelComponent()->sendLookAndFeelChange();
  pumpFor(50);
  writeSnapshot(*dialog.getTopLevelComponent(), "export-failed-light", "export");
  // Back to dark before the next dialog opens, because its snapshots are named as dark ones.
  lookAndFeel.setDarkMode(true);
  closeDialog();

  // WAV rows that wait for audio: closing the window stops them, the text
  // file already written stays.
  editor->setSentenceExporterFactory([](const LoquenProcessorEditorImpl::SentenceExportRequest& request) {
    return std::make_shared<Exporter>(std::make_shared<NeverAudio>(), request.targets,
                                      std::vector<juce::String>(request.names.begin(), request.names.end()),
                                      request.rowMask, request.folder, request.fileTypes, request.overwrite,
                                      request.wavBitDepth, request.lineEnding);
  });
  Dialog& waiting = openDialog(1);
  writeSnapshot(*waiting.getTopLevelComponent(), "export-choosing-dark", "export");
  waiting.getExportButton().triggerClick();
  // The worker takes the rows one at a time: while row 0 waits for its audio, row 1 has not begun.
  ASSERT_TRUE(pumpUntil([&] { return waiting.getExporter() != nullptr && status(waiting, 0) == "Synthesizing"; }));
  EXPECT_EQ(status(waiting, 1), "Waiting");
  EXPECT_TRUE(waiting.getStopButton().isEnabled());
  // The target boxes are locked while the export runs, so the set of rows cannot change under the
  // worker.
  EXPECT_FALSE(waiting.isCellEnabled(0, Dialog::targetColumn));
  pumpFor(150);
  writeSnapshot(*waiting.getTopLevelComponent(), "export-exporting-dark", "export");
  // Holds a share of the exporter, so its states can still be read after the dialog is deleted
  // with its window.
  const auto exporter = waiting.getExporter();
  closeDialog();
  ASSERT_TRUE(exporter->waitUntilFinished());
  // Closing cancels both the row that was waiting for audio and the one that had not started.
  EXPECT_EQ(exporter->getRowStates(), (std::vector<int>{Exporter::canceled, Exporter::canceled}));
  EXPECT_TRUE(documents.getChildFile("fine.txt").existsAsFile()) << "the first export's file stays";
}

TEST_F(ExportDialogTest, StopCancelsTheWaitingRows) {
  editor->setSentenceExporterFactory([](const LoquenProcessorEditorImpl::SentenceExportRequest& request) {
    return std::make_shared<Exporter>(std::make_shared<NeverAudio>(), request.targets,
                                      std::vector<juce::String>(request.names.begin(), request.names.end()),
                                      request.rowMask, request.folder, request.fileTypes, request.overwrite,
                                      request.wavBitDepth, request.lineEnding);
  });
  // The saved 7 differs from the preset 1 used below, so a wrongly saved choice would show as 1 at
  // the end.
  config.setExportFileTypes(7);
  addSentences(2);
  Dialog& dialog = openDialog(1);
  lookAndFeel.setDarkMode(false);
  dialog.getTopLevelComponent()->sendLookAndFeelChange();
  pumpFor(50);
  writeSnapshot(*dialog.getTopLevelComponent(), "export-choosing-light", "export");
  dialog.getExportButton().triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return dialog.getExporter() != nullptr && status(dialog, 0) == "Synthesizing"; }));
  // The focus moves to the stop button once the export runs, so the keyboard can stop it.
  EXPECT_TRUE(pumpUntil([&] { return dialog.getStopButton().hasKeyboardFocus(false); }));
  pumpFor(150);
  writeSnapshot(*dialog.getTopLevelComponent(), "export-exporting-light", "export");
  dialog.getStopButton().triggerClick();
  ASSERT_TRUE(waitForEnd(dialog));
  EXPECT_EQ(status(dialog, 0), "Canceled");
  EXPECT_EQ(status(dialog, 1), "Canceled");
  // The dialog closes itself when every row is done, as the tests above show; canceled rows keep
  // it open with their states in view.
  EXPECT_TRUE(isOpen(dialog)) << "a canceled row keeps it open";
  EXPECT_FALSE(dialog.getExporter()->hasWrittenFiles());
  EXPECT_EQ(config.getExportFileTypes(), 7) << "nothing written, nothing saved";
  lookAndFeel.setDarkMode(true);
}

}  // namespace
}  // namespace loquen::test

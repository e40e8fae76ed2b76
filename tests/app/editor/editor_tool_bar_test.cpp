// The editor with its tool bar, layout, status container, file commands and
// update check: a real editor over a processor whose analysers are stubs,
// with message boxes and file choosers answered by the test.

#include "app/platform/file_choosers.h"
#include "app/platform/message_boxes.h"
#include "app/support/app_test_support.h"
#include "app/support/silent_analyzer.h"
#include "data/project_tree.h"
#include "data/text_analyzer.h"
#include "facade/pl_analyzed_text.h"
#include "data/speech_track.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "processor/loquen_processor.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/tool_bar_buttons.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::LoquenProcessorEditorImpl;

// A real processor with two overrides: project errors are collected in a list the test can read,
// and the analyser made for any locale is the silent one.
class StubProcessor : public LoquenProcessor {
 public:
  StubProcessor(LoquenConfig* settings, juce::ApplicationCommandManager* commands) : LoquenProcessor(settings, commands) {}
  juce::StringArray errors;
  void showProjectError(const juce::String& text) override { errors.add(text); }

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    return std::make_unique<test::SilentAnalyzer>(locale);
  }
};

// Answers every box with the next queued button index and records it.
struct ScriptedBoxes : MessageBoxes {
  // Records the request and takes the next queued index. With an empty queue the last button is
  // chosen, so Yes, No, Ignore gives index 2.
  void show(const MessageBoxRequest& request, std::function<void(int)> answer) override {
    shown.push_back(request);
    const int index = answers.empty() ? static_cast<int>(request.buttons.size()) - 1 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    // The answer arrives through the message loop, after show has returned. A test must therefore
    // pump messages before it checks what the answer caused. The callback and index are copied
    // because the locals are gone by then.
    if (answer) juce::MessageManager::callAsync([answer, index] { answer(index); });
  }
  std::vector<MessageBoxRequest> shown;
  std::vector<int> answers;
};

// Chooses the queued files (an empty one cancels).
struct ScriptedChoosers : FileChoosers {
  // Records the request and hands over the next queued file, or an empty one when the queue is
  // empty. Cancelling thus also calls back, and as with the boxes the call comes later through the
  // message loop.
  void browse(const FileChooserRequest& request, juce::Component*, std::function<void(const juce::File&)> chosen) override {
    requests.push_back(request);
    const juce::File file = files.empty() ? juce::File() : files.front();
    if (!files.empty()) files.erase(files.begin());
    juce::MessageManager::callAsync([chosen, file] { chosen(file); });
  }
  std::vector<FileChooserRequest> requests;
  std::vector<juce::File> files;
};

// Each test gets its own settings folder, processor and editor, and every message box or file
// chooser is answered from the queues in boxes and choosers. The queues are filled by the test
// before the action that asks.
struct EditorFixture : ::testing::Test {
  EditorFixture() {
    // The scripted instances go in before the editor is built, so that a box or chooser requested
    // during construction would reach them too.
    MessageBoxes::setInstance(&boxes);
    FileChoosers::setInstance(&choosers);
    editor = std::make_unique<LoquenProcessorEditor>(processor);
    // The positions expected in the layout tests are worked out from this size.
    editor->setSize(1024, 600);
  }
  ~EditorFixture() override {
    // The editor goes first, while the processor and the scripted instances it may use still
    // exist. The global pointers are then cleared because boxes and choosers end with the fixture.
    editor.reset();
    MessageBoxes::setInstance(nullptr);
    FileChoosers::setInstance(nullptr);
  }
  // Searches the editor's direct children by component ID. The result is null if no child has the
  // ID or if that child is not a button.
  juce::Button* button(const juce::String& id) {
    for (auto* child : editor->getChildren())
      if (child->getComponentID() == id) return dynamic_cast<juce::Button*>(child);
    return nullptr;
  }
  juce::ValueTree firstTrackClips() {
    return processor.getPluginData().getTrack(0).getTree().getChildWithName(ids::Clips);
  }

  // A folder of settings of this test alone.
  static juce::File freshUserData() {
    // The running test's name makes the folder unique to it, and deleting the folder removes
    // settings left by an earlier run.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const juce::File folder = test::testHome().getChildFile(juce::String("userdata-") + info->name());
    folder.deleteRecursively();
    return folder;
  }
  // The order of these members matters: the settings need the folder, and the processor takes
  // pointers to the settings and the command manager. Destruction runs in reverse, so the
  // processor goes before both.
  juce::File userData = freshUserData();
  LoquenConfig settings{userData, {}};
  juce::ApplicationCommandManager commands;
  StubProcessor processor{&settings, &commands};
  ScriptedBoxes boxes;
  ScriptedChoosers choosers;
  std::unique_ptr<LoquenProcessorEditor> editor;
};

TEST_F(EditorFixture, ToolBarButtonsAndLayout) {
  using namespace LoquenProcessorEditorImpl::EditorBase;
  EXPECT_NE(dynamic_cast<ToolButton*>(button("undo button")), nullptr);
  EXPECT_NE(dynamic_cast<DropDownButton*>(button("undo history")), nullptr);
  EXPECT_NE(dynamic_cast<ToggleToolButton*>(button("loop button")), nullptr);
  EXPECT_EQ(button("undo button")->getBounds(), juce::Rectangle<int>(0, 0, 32, 32));
  // The 74 fits the undo button (32), its history drop-down (10) and the redo button (32) lying to
  // the left.
  EXPECT_EQ(button("redo history")->getBounds(), juce::Rectangle<int>(74, 0, 10, 32));
  EXPECT_EQ(button("play button")->getBounds(), juce::Rectangle<int>(480, 0, 32, 32));
  EXPECT_EQ(button("global parameters")->getBounds(), juce::Rectangle<int>(960, 0, 32, 32));
  EXPECT_TRUE(button("selection tool button")->getToggleState());
  EXPECT_EQ(button("undo button")->getCommandID(), CommandIds::undo);
  // Tooltips are there from the start.
  EXPECT_EQ(button("selection tool button")->getTooltip(), "Selection Tool");
  // The parameter panel is open by default, hence "Hide". Comparing the start leaves room for a
  // key description after the name.
  EXPECT_TRUE(button("global parameters")->getTooltip().startsWith("Hide Global Parameters"));
  ASSERT_NE(editor->getStatusBar(), nullptr);
  // The bar fills the bottom 22 of 600 pixels, so it starts at 578. The open panel on the right
  // takes 344, leaving a width of 680.
  EXPECT_EQ(editor->getStatusBar()->getBounds(), juce::Rectangle<int>(0, 578, 1024 - 344, 22));
  // Taking a snapshot runs the paint code of the editor and its visible children.
  const auto image = editor->createComponentSnapshot(editor->getLocalBounds());
  EXPECT_EQ(image.getWidth(), 1024);
}

TEST_F(EditorFixture, RightPanelTogglesExcludeEachOtherAndTheSettingFollows) {
  auto* dictionary = button("user dictionary");
  auto* parameters = button("global parameters");
  ASSERT_TRUE(parameters->getToggleState());  // "show_parameter_panel" defaults to true

  // A synchronous notification runs the button's listeners inside this call, so the checks below
  // need no message loop.
  dictionary->setToggleState(true, juce::sendNotificationSync);
  EXPECT_FALSE(parameters->getToggleState());
  // The setting follows the parameter panel alone: it turns false although the right side is still
  // occupied, now by the dictionary.
  EXPECT_FALSE(settings.isShowParameterPanel());
  EXPECT_TRUE(dictionary->getTooltip().startsWith("Hide User Dictionary"));
  // One panel replaced the other, so the bar keeps its 680 pixels.
  EXPECT_EQ(editor->getStatusBar()->getWidth(), 1024 - 344);

  parameters->setToggleState(true, juce::sendNotificationSync);
  EXPECT_FALSE(dictionary->getToggleState());
  EXPECT_TRUE(settings.isShowParameterPanel());
  EXPECT_TRUE(dictionary->getTooltip().startsWith("Show User Dictionary"));

  parameters->setToggleState(false, juce::sendNotificationSync);
  EXPECT_FALSE(settings.isShowParameterPanel());
  // With both toggles off nothing is left on the right and the bar takes the full width.
  EXPECT_EQ(editor->getStatusBar()->getWidth(), 1024);
}

TEST_F(EditorFixture, LoopAndToolFlags) {
  auto* loop = button("loop button");
  loop->setToggleState(true, juce::sendNotificationSync);
  EXPECT_TRUE(editor->getMixPlayer().looping.load());
  loop->setToggleState(false, juce::sendNotificationSync);
  EXPECT_FALSE(editor->getMixPlayer().looping.load());

  button("time selection tool button")->setToggleState(true, juce::sendNotificationSync);
  EXPECT_TRUE(editor->isTimeSelectionToolActive());
  // The two tool buttons exclude each other: switching one on switches the other off, and the
  // editor's flag follows.
  EXPECT_FALSE(button("selection tool button")->getToggleState());
  button("selection tool button")->setToggleState(true, juce::sendNotificationSync);
  EXPECT_FALSE(editor->isTimeSelectionToolActive());
}

TEST_F(EditorFixture, KeyMappingChangeUpdatesTheTooltipAndWritesKeymap) {
  auto& mappings = *commands.getKeyMappings();
  const auto altU = juce::KeyPress('u', juce::ModifierKeys::altModifier, 0);
  mappings.clearAllKeyPresses(CommandIds::showHideUserDictionary);
  mappings.addKeyPress(CommandIds::showHideUserDictionary, altU);
  // The tooltip is the command's text followed by the key in square brackets. It says "Show"
  // because the dictionary panel is closed.
  const juce::String expected = "Show User Dictionary [" + altU.getTextDescriptionWithIcons() + "]";
  // Key mapping changes are broadcast through the message loop, so both the tooltip and the file
  // have to be waited for.
  EXPECT_TRUE(test::pumpUntil([&] { return button("user dictionary")->getTooltip() == expected; }, 3000))
      << button("user dictionary")->getTooltip();
  const juce::File keymap = settings.getKeymapFile();
  // The test calls no save function; the editor writes the file in response to the mapping change.
  ASSERT_TRUE(test::pumpUntil([&] { return keymap.existsAsFile(); }, 3000));
  EXPECT_TRUE(keymap.loadFileAsString().contains("\r\n"));
  EXPECT_EQ(keymap.getParentDirectory().findChildFiles(juce::File::findFiles, false, "~plq-*").size(), 0);
}

TEST_F(EditorFixture, StatusContainerPushAndPopWithTheClock) {
  // The clock is moved by hand, which makes the remaining times exact and the test independent of
  // real waiting.
  juce::uint32 now = 100000;
  auto* bar = editor->getStatusBar();
  bar->setClock([&] { return now; });
  StatusBar::Container& container = *editor;

  // Shown at 100000 with 15 s to run, the notice is due to disappear at 115000.
  container.showMessage(2, "notice");  // 15 s
  now += 10000;                        // 5 s left
  const auto token = container.beginTemporaryMessage("temporary");
  EXPECT_EQ(bar->getMessageText(), "temporary");
  EXPECT_EQ(bar->getKind(), 3);
  now += 2000;
  container.endTemporaryMessage(token);
  EXPECT_EQ(bar->getMessageText(), "notice");
  EXPECT_EQ(bar->getKind(), 2);
  // Time spent under the temporary message counts: at 112000 the notice has 3 s left and still
  // ends at 115000, as first planned.
  EXPECT_EQ(bar->getHideTime(), now + 3000);

  // Popped after the notice's time: the bar empties.
  const auto late = container.beginTemporaryMessage("late");
  // The clock is now at 118000, past the notice's end at 115000, so there is nothing to bring
  // back.
  now += 6000;
  container.endTemporaryMessage(late);
  EXPECT_EQ(bar->getMessageText(), "");

  // An outdated id changes nothing.
  const auto first = container.beginTemporaryMessage("one");
  const auto second = container.beginTemporaryMessage("two");
  // The second message made the first token outdated, so ending the first must leave the second on
  // display.
  container.endTemporaryMessage(first);
  EXPECT_EQ(bar->getMessageText(), "two");
  container.endTemporaryMessage(second);

  // The information flag writes the right-hand label only.
  editor->showStatus(true, 1, "00:01.000");
  auto* statusBar = dynamic_cast<LoquenProcessorEditorImpl::EditorBase::StatusBar*>(bar);
  ASSERT_NE(statusBar, nullptr);
  EXPECT_EQ(statusBar->getInformationLabel().getText(), "00:01.000");
  EXPECT_EQ(statusBar->getInformationLabel().getBounds().getWidth(), 300);
}

TEST_F(EditorFixture, NewProjectWithUnsavedChanges) {
  // A track with a sentence, added as an edit, makes the project unsaved.
  const auto addTrack = [&] {
    // The track is built without history and attached as a single undoable step. That last append,
    // through the undo manager, is what makes the project count as changed.
    juce::ValueTree root = processor.getPluginData().getTree();
    juce::ValueTree tracks = root.getChildWithName(ids::Tracks);
    if (!tracks.isValid()) {
      tracks = juce::ValueTree(ids::Tracks);
      root.appendChild(tracks, nullptr);
    }
    juce::ValueTree track(ids::Track), clips(ids::Clips), sentence(ids::Utterance);
    track.setProperty(ids::name, "Loqua1", nullptr);
    sentence.setProperty(ids::text, "hello", nullptr);
    clips.appendChild(sentence, nullptr);
    track.appendChild(clips, nullptr);
    processor.getUndoManager().beginNewTransaction("Add");
    tracks.appendChild(track, &processor.getUndoManager());
  };
  addTrack();
  ASSERT_TRUE(processor.hasUnsavedChanges());
  ASSERT_EQ(processor.getPluginData().getNumTracks(), 1);
  // A tree handle shares its data with the project, so a deep copy is needed to compare with the
  // state before the prompts.
  const auto before = processor.getPluginData().getTree().createCopy();

  // Yes, then Cancel in the save chooser: nothing changes.
  boxes.answers = {0};
  choosers.files = {juce::File()};
  editor->newProjectWithPrompt();
  // When nothing is supposed to happen there is no condition to wait for, so messages are pumped
  // for a fixed time.
  test::pumpFor(300);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, "Save the current project?");
  EXPECT_TRUE(processor.getPluginData().getTree().isEquivalentTo(before));
  EXPECT_EQ(processor.getPluginData().getNumTracks(), 1);

  // Cancel does nothing either.
  boxes.answers = {2};
  editor->newProjectWithPrompt();
  test::pumpFor(200);
  EXPECT_TRUE(processor.getPluginData().getTree().isEquivalentTo(before));

  // No: the project is reset without saving (its history cleared; without
  // installed voices the new project keeps the tracks) and its first track
  // is selected again by the project's broadcast.
  boxes.answers = {1};
  editor->setSelectedClips({processor.getPluginData().getTrack(0).getClip(0)});
  editor->newProjectWithPrompt();
  ASSERT_TRUE(test::pumpUntil([&] { return !processor.hasUnsavedChanges(); }, 3000));
  test::pumpFor(100);
  // One box for each of the three calls: Yes, Cancel and No.
  EXPECT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(processor.getProjectFile(), juce::File());
  // Comparing tree handles tests for the same node, not merely for equal content.
  EXPECT_EQ(editor->getSelectedTrack().getTree(), processor.getPluginData().getTrack(0).getTree());
}

TEST_F(EditorFixture, OpenStartsAtTheDefaultAndMixdownNeedsLength) {
  editor->openProjectWithChooser();
  test::pumpFor(100);
  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].initialFileOrFolder, juce::File());
  EXPECT_EQ(choosers.requests[0].filters, "*.plqprj");

  // A project without clips has length 0: the mixdown export opens nothing.
  processor.newProject();
  // Removing index 0 until no track is left avoids skipping tracks as the indices shift.
  while (processor.getPluginData().getNumTracks() > 0)
    processor.getPluginData().getTree().getChildWithName(ids::Tracks).removeChild(0, nullptr);
  processor.updateProjectLength();
  ASSERT_EQ(processor.getProjectLength(), 0);
  commands.setFirstCommandTarget(editor.get());
  // The false makes the call synchronous. The command reaches the editor because it was set as the
  // first command target above.
  commands.invokeDirectly(CommandIds::exportMixdown, false);
  test::pumpFor(100);
  // The one request is still that of the project chooser, so the export added none.
  EXPECT_EQ(choosers.requests.size(), 1u);
  // The command manager outlives the editor, so its pointer to the editor is cleared before the
  // editor is destroyed.
  commands.setFirstCommandTarget(nullptr);
}

TEST_F(EditorFixture, TheFirstExportSuggestsAFolderThatExists) {
  // A fresh home: the program's documents folder is not there yet.
  const juce::File documents = processor.getSettings()->getDocumentsFolder();
  documents.deleteRecursively();
  choosers.files = {juce::File()};
  bool answered = false;
  editor->launchExportChooser("Export", "mix.wav", "*.wav", [&](const juce::File&) { answered = true; });
  // The callback runs for a cancelled chooser too, which is what ends this wait.
  ASSERT_TRUE(test::pumpUntil([&] { return answered; }, 2000));
  ASSERT_FALSE(choosers.requests.empty());
  const juce::File suggested = choosers.requests.back().initialFileOrFolder;
  EXPECT_EQ(suggested, documents.getChildFile("mix.wav"));
  // The folder was deleted above, so it exists here because launching the chooser created it.
  EXPECT_TRUE(suggested.getParentDirectory().isDirectory());
}

TEST_F(EditorFixture, ExportChooserRemembersTheFolderWithoutTheSuggestedSubFolders) {
  const juce::File base = test::testHome().getChildFile("exports");
  ASSERT_TRUE(base.getChildFile("a/b").createDirectory());
  // This folder ends in a/b, the same sub-folders the second export suggests, so they can be taken
  // off again.
  const juce::File picked = test::testHome().getChildFile("elsewhere/x/a/b/out.wav");
  ASSERT_TRUE(picked.getParentDirectory().createDirectory());

  // First export: the remembered folder is the documents folder; choose a
  // file in `base`.
  choosers.files = {base.getChildFile("first.wav")};
  juce::File got;
  editor->launchExportChooser("Export", "first.wav", "*.wav", [&](const juce::File& f) { got = f; });
  ASSERT_TRUE(test::pumpUntil([&] { return got != juce::File(); }, 2000));

  // A suggestion with sub-folders starts inside the remembered folder; the
  // chosen file's folder loses the matching sub-folders again.
  choosers.files = {picked};
  got = juce::File();
  editor->launchExportChooser("Export", "a/b/out.wav", "*.wav", [&](const juce::File& f) { got = f; });
  ASSERT_TRUE(test::pumpUntil([&] { return got != juce::File(); }, 2000));
  // The folder remembered from the first export is base, and the suggested a/b/out.wav is appended
  // to it.
  EXPECT_EQ(choosers.requests[1].initialFileOrFolder, base.getChildFile("a/b/out.wav"));

  // Cancelling leaves the folder and still answers.
  choosers.files = {juce::File()};
  bool answered = false;
  editor->launchExportChooser("Export", "next.wav", "*.wav", [&](const juce::File& f) {
    answered = true;
    EXPECT_EQ(f, juce::File());
  });
  ASSERT_TRUE(test::pumpUntil([&] { return answered; }, 2000));
  // From elsewhere/x/a/b the matching a/b was removed, leaving elsewhere/x as the remembered
  // folder. The next suggestion therefore does not nest a/b a second time.
  EXPECT_EQ(choosers.requests[2].initialFileOrFolder, test::testHome().getChildFile("elsewhere/x/next.wav"));
}

TEST_F(EditorFixture, UpdateCheckBoxesAndIgnore) {
  juce::String reported = "9.0.0.0";
  bool succeeds = true;
  // The checker gets a function that fetches the version and the version to compare it with. The
  // function reads the local variables by reference, so changing them below changes the outcome of
  // the next check.
  editor->setUpdateChecker(makeUpdateChecker(
      [&](juce::String& v) {
        v = reported;
        return succeeds;
      },
      "1.3.10.0"));
  int downloads = 0;
  editor->setInstallerDownloader([&](const juce::File&) {
    ++downloads;
    // The null task lets the test count download requests without starting any, which is why no
    // download is running afterwards.
    return std::unique_ptr<juce::URL::DownloadTask>();
  });

  boxes.answers = {2};  // Ignore
  // The argument true stands for an automatic check, which offers Ignore and stays silent when
  // there is nothing to ask.
  editor->checkForUpdate(true);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, juce::StringArray({"Yes", "No", "Ignore"}));
  // The box appears during the call, but its answer is posted, so the stored version has to be
  // waited for.
  ASSERT_TRUE(test::pumpUntil([&] { return settings.getAppVersionIgnoringUpdate() == "9.0.0.0"; }, 2000));

  editor->checkForUpdate(true);  // ignored: silent
  EXPECT_EQ(boxes.shown.size(), 1u);

  boxes.answers = {0};  // a manual check asks without Ignore; Yes downloads
  editor->checkForUpdate(false);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].buttons, juce::StringArray({"Yes", "No"}));
  ASSERT_TRUE(test::pumpUntil([&] { return downloads == 1; }, 2000));
  EXPECT_FALSE(editor->isInstallerDownloadRunning());

  succeeds = false;
  editor->checkForUpdate(false);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].message, "Failed to connect the network.");
  // The same failure in an automatic check shows no box, so the count stays at three.
  editor->checkForUpdate(true);
  EXPECT_EQ(boxes.shown.size(), 3u);

  succeeds = true;
  reported = "";
  editor->checkForUpdate(false);
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_EQ(boxes.shown[3].message, "This application is up to date.");
}

// A download task whose progress the test sets.
struct FakeTask : juce::URL::DownloadTask {
  // Fills the base class's own fields, which its getters report; the total becomes the overlay's
  // total.
  FakeTask(juce::int64 total, const juce::File& target) {
    contentLength = total;
    targetLocation = target;
  }
  // No listener is told of the new count or of the end, so the editor learns of them by reading
  // the task.
  void setDownloaded(juce::int64 bytes) { downloaded = bytes; }
  void finish() { finished = true; }
};

TEST_F(EditorFixture, InstallerDownloadShowsProgressAndKeepsTheFileUnrun) {
  editor->setUpdateChecker(makeUpdateChecker(
      [](juce::String& v) {
        v = "9.0.0.0";
        return true;
      },
      "1.3.10.0"));
  // The file will be a script that creates the marker beside it. A marker at the end of the test
  // would mean that the script was run.
  const juce::File target = settings.getDocumentsFolder().getChildFile("setup.sh");
  const juce::File marker = target.getSiblingFile("ran");
  FakeTask* fake = nullptr;
  editor->setInstallerDownloader([&](const juce::File& folder) {
    EXPECT_EQ(folder, settings.getDocumentsFolder());
    auto task = std::make_unique<FakeTask>(1000, target);
    // The editor takes ownership of the task. The raw pointer stays usable while the editor keeps
    // the download, so it is not touched after the finish.
    fake = task.get();
    return std::unique_ptr<juce::URL::DownloadTask>(std::move(task));
  });
  boxes.answers = {0};
  editor->checkForUpdate(false);
  ASSERT_TRUE(test::pumpUntil([&] { return fake != nullptr; }, 2000));
  ASSERT_NE(editor->getProgressOverlay(), nullptr);
  EXPECT_TRUE(editor->getProgressOverlay()->isVisible());
  EXPECT_EQ(editor->getProgressOverlay()->getBounds(), editor->getLocalBounds());
  EXPECT_EQ(editor->getProgressOverlay()->getTotal(), 1000u);

  fake->setDownloaded(500);
  ASSERT_TRUE(test::pumpUntil([&] { return editor->getProgressOverlay()->getDone() == 500; }, 2000));

  // The task transfers nothing, so the test itself puts the downloaded file in place before
  // reporting the end.
  ASSERT_TRUE(target.getParentDirectory().createDirectory());
  ASSERT_TRUE(target.replaceWithText("#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n"));
  // With the execute permission set, a missing marker cannot be explained by the script merely
  // being refused.
  target.setExecutePermission(true);
  fake->finish();
  ASSERT_TRUE(test::pumpUntil([&] { return !editor->getProgressOverlay()->isVisible(); }, 2000));
  // Gives a script that had been started time to leave its marker.
  test::pumpFor(300);
  EXPECT_FALSE(editor->isInstallerDownloadRunning());
  EXPECT_EQ(editor->getStatusBar()->getMessageText(), target.getFullPathName());
  EXPECT_TRUE(target.existsAsFile());
  EXPECT_FALSE(marker.exists());
}

TEST_F(EditorFixture, PreferencesOpenOnThePage) {
  editor->showPreferences(editor.get(), 2);
  ASSERT_TRUE(test::pumpUntil([&] { return editor->getPreferencesWindow() != nullptr; }, 2000));
  auto* tabs = dynamic_cast<juce::TabbedComponent*>(editor->getPreferencesWindow()->getContentComponent());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->getCurrentTabIndex(), 2);
  // Closing the editor here, rather than in the fixture, tests it with the dialog open. The
  // fixture's later reset then finds nothing to destroy.
  editor.reset();  // the dialog closes with the editor
  test::pumpFor(100);
}

// Counts alert sounds.
struct CountingLookAndFeel : LoquenLookAndFeel {
  void playAlertSound() override { ++alerts; }
  int alerts = 0;
};

// An export job that does no work and reports its end at once, with every row done. The factory
// must set rows to the number of targets so that the states match the request.
struct RecordingExport : SentenceExportJob {
  void startExport() override {}
  bool waitForExportEnd(int) override { return true; }
  std::vector<int> getRowStates() const override { return std::vector<int>(rows, ExportRowState::done); }
  size_t rows = 0;
};

TEST_F(EditorFixture, ExportTargetsAndQuickExportThroughTheEditor) {
  CountingLookAndFeel lookAndFeel;
  editor->setLookAndFeel(&lookAndFeel);
  // Two sentences: one analysed with export names "one" and "two", one not.
  juce::ValueTree root = processor.getPluginData().getTree();
  juce::ValueTree tracks = root.getChildWithName(ids::Tracks);
  if (!tracks.isValid()) {
    tracks = juce::ValueTree(ids::Tracks);
    root.appendChild(tracks, nullptr);
  }
  juce::ValueTree track(ids::Track), clips(ids::Clips);
  track.setProperty(ids::name, "Loqua1", nullptr);
  for (const char* name : {"one", "two", "three"}) {
    juce::ValueTree sentence(ids::Utterance);
    sentence.setProperty(ids::text, name, nullptr);
    sentence.setProperty(ids::export_name, name, nullptr);
    // The third sentence gets no analysed data, which is what keeps it out of the export targets.
    if (juce::String(name) != "three") {
      juce::ValueTree data(ids::SynthesisData);
      data.setProperty(ids::data, "<plml/>", nullptr);
      sentence.appendChild(data, nullptr);
    }
    clips.appendChild(sentence, nullptr);
  }
  track.appendChild(clips, nullptr);
  tracks.appendChild(track, nullptr);
  // Looks up the track just appended, as the last one, on each call, so it works whether or not
  // the project already had tracks.
  const auto clip = [&](int i) { return processor.getPluginData().getTrack(tracks.getNumChildren() - 1).getClip(i); };

  EXPECT_EQ(editor->collectExportTargets(1).size(), 2u);
  // Only the unanalysed sentence selected: Export WAV sounds the alert and opens nothing.
  int dialogs = 0;
  std::vector<int> modes;
  // Returning no component keeps a dialog from opening, while the counter and the mode list show
  // that one was asked for.
  editor->setExportComponentFactory([&](LoquenProcessorEditor&, const std::vector<Utterance>&, int mode, int,
                                        std::shared_ptr<SentenceExportJob>) {
    ++dialogs;
    modes.push_back(mode);
    return std::unique_ptr<juce::Component>();
  });
  editor->setSelectedClips({clip(2)});
  EXPECT_FALSE(editor->hasExportTargets(0));
  editor->showExportDialog(CommandIds::exportWav, 0, 1);
  EXPECT_EQ(lookAndFeel.alerts, 1);
  EXPECT_EQ(dialogs, 0);

  // Quick export of the two analysed sentences into a set folder.
  const juce::File folder = test::testHome().getChildFile("quick-editor");
  ASSERT_TRUE(folder.createDirectory());
  settings.setQuickExportDir(folder);
  // The combined types appear in the status message below as "WAV/Text".
  settings.setQuickExportFileTypes(1 | 2);
  auto job = std::make_shared<RecordingExport>();
  SentenceExportRequest seen;
  editor->setSentenceExporterFactory([&](const SentenceExportRequest& request) {
    seen = request;
    // Set before the editor sees the job, so that its row states cover every target.
    job->rows = request.targets.size();
    return job;
  });
  editor->setSelectedClips({clip(0), clip(1), clip(2)});
  editor->quickExport();
  // Three sentences are selected but two are exported, in track order, under their export names.
  EXPECT_EQ(seen.names, juce::StringArray({"one", "two"}));
  // No messages are pumped first: the job reports its end at once, so the result is shown before
  // quickExport returns.
  EXPECT_EQ(editor->getStatusBar()->getMessageText(),
            "Exported 2 sentences (WAV/Text, " + folder.getFullPathName() + ")");
  EXPECT_EQ(editor->getCurrentExporter(), job);

  // All selected sentences disabled: the quick-export form opens for them.
  clip(0).setDisabled(true, nullptr);
  editor->setSelectedClips({clip(0)});
  editor->quickExport();
  // The single entry belongs to this call. Export WAV stopped at the alert, and the earlier quick
  // export had a folder and targets and needed no form.
  EXPECT_EQ(modes, std::vector<int>{1});
  // The look and feel is a local that ends before the editor does, so the editor must let go of it
  // here.
  editor->setLookAndFeel(nullptr);
}

}  // namespace

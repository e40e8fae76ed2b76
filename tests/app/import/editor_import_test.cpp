// The editor's command "Import RDX/RDXT File" reaching the importer the
// application installs: a file of one speech group imports in the command's
// own step, a file of two opens the selector, whose Import makes a step of
// its own.

#include <gtest/gtest.h>

#include "app/rdx_reader/rdx_fixture.h"
#include "app/processor/synthesis_fixture.h"
#include "app/support/gui_drivers.h"
#include "app/support/recording_seams.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "import/track_selector_content.h"

namespace loquen::test {
namespace {

// Drives the editor's import command from the file choice to the track and its undo history, with
// a scripted file chooser in place of a real dialog. The fixture puts a processor, an editor and
// one empty selected speech track together; a test then names a fixture file, performs the command
// and pumps messages until the effect shows. The importer factory and the chooser replacement are
// shared beyond the fixture, so they are installed before the editor exists and removed at the
// end.
class EditorImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    RdxImporter::installFactory();
    choosers.install();
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    installTestVoice(*processor);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    trackTree = addSpeechTrack(*processor, "Target", {});
    track = SpeechTrack(DataNode::fromTree(processor.get(), trackTree, ids::Track, &processor->getProjectLock()));
    editor->setSelectedTrack(track);
    pumpFor(20);
  }
  // Runs after a skipped SetUp too, when both pointers are still null. The editor goes first
  // because it was built on a reference to the processor.
  void TearDown() override {
    editor.reset();
    processor.reset();
    choosers.uninstall();
    ForeignProjectImporter::setFactory({});
  }

  // The chooser's answer must be set before the command is performed. A failed assertion here
  // leaves only this helper, and the calling test goes on.
  void runImport(const juce::String& fixture) {
    choosers.nextChoice = rdxFixture(fixture);
    juce::ApplicationCommandTarget::InvocationInfo info(CommandIds::importRdx);
    ASSERT_TRUE(editor->perform(info));
    pumpFor(50);
  }

  // Finds the selector through the desktop's windows, since the test holds no pointer to it; null
  // means that none is open.
  RdxImporter::TrackSelectorContent* openSelector() {
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i) {
      if (auto* window = dynamic_cast<juce::DialogWindow*>(juce::Desktop::getInstance().getComponent(i))) {
        if (auto* content = dynamic_cast<RdxImporter::TrackSelectorContent*>(window->getContentComponent()))
          return content;
      }
    }
    return nullptr;
  }

  juce::StringArray texts() const {
    juce::StringArray list;
    for (int i = 0; i < track.getNumClips(); ++i) list.add(track.getUtterance(i).getText());
    return list;
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  RecordingFileChoosers choosers;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  juce::ValueTree trackTree;
  SpeechTrack track;
};

TEST_F(EditorImportTest, OneGroupImportsInTheCommandsStep) {
  runImport("one_group.rdx");
  ASSERT_EQ(choosers.requests.size(), 1u);
  EXPECT_EQ(choosers.requests[0].title, TRANS("Import RDX/RDXT File"));
  EXPECT_EQ(choosers.requests[0].filters, "*.rdx;*.rdxt");
  EXPECT_EQ(openSelector(), nullptr);
  EXPECT_EQ(texts(), utf8Texts({"二つ目の文です。", "今日は。"}));
  EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "Import RDX/RDXT File");
  // A single undo has to take back both sentences.
  ASSERT_TRUE(processor->getUndoManager().undo());
  EXPECT_EQ(track.getNumClips(), 0);
}

TEST_F(EditorImportTest, TwoGroupsOpenTheSelectorAndImportTheChosenOne) {
  runImport("two_groups.rdx");
  ASSERT_TRUE(pumpUntil([this] { return openSelector() != nullptr && openSelector()->isShowing(); }));
  RdxImporter::TrackSelectorContent& content = *openSelector();
  // Opening the selector must leave the track empty until a group is chosen.
  EXPECT_EQ(track.getNumClips(), 0);
  // Rows count from 0, so this picks the second group.
  content.getListBox().selectRow(1);
  MouseDriver().click(content.getImportButton(), content.getImportButton().getLocalBounds().getCentre().toFloat());
  // The click closes the window, so content must not be used from here on.
  ASSERT_TRUE(pumpUntil([this] { return openSelector() == nullptr; }));
  EXPECT_EQ(texts(), utf8Texts({"二の一", "二の二"}));
  ASSERT_TRUE(processor->getUndoManager().undo());
  EXPECT_EQ(track.getNumClips(), 0);
}

TEST_F(EditorImportTest, AnEditorClosedWhileTheSelectorIsOpenClosesIt) {
  runImport("two_groups.rdx");
  ASSERT_TRUE(pumpUntil([this] { return openSelector() != nullptr; }));
  // TearDown resets the editor again, which does nothing on an empty pointer.
  editor.reset();
  pumpFor(50);
  EXPECT_EQ(openSelector(), nullptr);
}

}  // namespace
}  // namespace loquen::test

// The import as a user makes it, in the application run in-process with
// the test voice installed: xdotool clicks File in the main window's menu
// bar and walks the menu with the keyboard to "Import RDX/RDXT File...",
// types a generated file of two speech groups into the chooser, picks the
// second group in the selector and clicks Import, then saves with ctrl+s
// into a file typed into the save chooser. A processor of its own reads the
// saved project back. The selector's snapshot is written to
// build/gui-snapshots/import/.

#include <gtest/gtest.h>

#include <vector>

#include "app/processor/processor_fixture.h"
#include "app/processor/synthesis_fixture.h"
#include "app/rdx_reader/rdx_fixture.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/support/recording_seams.h"
#include "data/project_tree.h"
#include "editor/loquen_processor_editor.h"
#include "import/track_selector_content.h"
#include "main/loquen_application.h"
#include "main/main_window.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

bool xdotool(const std::string& arguments) {
  return plloquen2::test::RunCommand("xdotool " + arguments).exitCode == 0;
}

bool clickOn(juce::Component& component, juce::Point<int> local) {
  const juce::Point<int> screen = component.localPointToGlobal(local);
  return xdotool("mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click 1");
}

bool clickOnCentre(juce::Component& component) { return clickOn(component, component.getLocalBounds().getCentre()); }

template <typename Type>
Type* findChild(juce::Component& parent, const std::function<bool(Type&)>& accept = {}) {
  for (juce::Component* child : parent.getChildren()) {
    if (auto* found = dynamic_cast<Type*>(child); found != nullptr && (!accept || accept(*found))) return found;
    if (Type* deeper = findChild<Type>(*child, accept)) return deeper;
  }
  return nullptr;
}

// A showing component of the type: a window of its own, or inside one (a
// chooser opened for a parent component lies inside the parent's window).
template <typename Type>
Type* findOnDesktop() {
  for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i) {
    juce::Component* window = juce::Desktop::getInstance().getComponent(i);
    if (auto* found = dynamic_cast<Type*>(window); found && found->isShowing()) return found;
    if (Type* inside = findChild<Type>(*window, [](Type& c) { return c.isShowing(); })) return inside;
  }
  return nullptr;
}

RdxImporter::TrackSelectorContent* openSelector() {
  for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
    if (auto* window = dynamic_cast<juce::DialogWindow*>(juce::Desktop::getInstance().getComponent(i)))
      if (auto* content = dynamic_cast<RdxImporter::TrackSelectorContent*>(window->getContentComponent()))
        if (content->isShowing()) return content;
  return nullptr;
}

// In the chooser on the screen: the path typed into its file name box, then
// a click on the button that takes the file (the caller waits for what the
// choice does).
void chooseInDialog(const juce::File& file, const juce::String& buttonText) {
  juce::FileChooserDialogBox* box = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (box = findOnDesktop<juce::FileChooserDialogBox>()) != nullptr; }, 10000));
  juce::TextEditor* name = findChild<juce::TextEditor>(*box);
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(clickOnCentre(*name));
  ASSERT_TRUE(pumpUntil([&] { return name->hasKeyboardFocus(false); }, 3000));
  ASSERT_TRUE(xdotool("type --delay 10 '" + file.getFullPathName().toStdString() + "'"));
  ASSERT_TRUE(pumpUntil([&] { return name->getText().endsWith(file.getFileName()); }, 5000)) << name->getText();
  juce::TextButton* take =
      findChild<juce::TextButton>(*box, [&](juce::TextButton& b) { return b.getButtonText() == buttonText; });
  ASSERT_NE(take, nullptr) << buttonText;
  ASSERT_TRUE(pumpUntil([&] { return take->isEnabled(); }, 3000));
  ASSERT_TRUE(clickOnCentre(*take));
}

class TestApplication : public LoquenApplication {
 public:
  void quitNow() override {}
};

class UserImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    if (plloquen2::test::RunCommand("command -v zenity || command -v kdialog").exitCode == 0)
      GTEST_SKIP() << "zenity or kdialog is installed: the choosers would not be the application's own windows";
    PLLOQUEN2_REQUIRE_TOOL("xdotool");
    // The test voice as the catalogue installs it, so that the new project's
    // speech track speaks with it.
    const FolderTable& folders = getFolders();
    const juce::File directory = folders.voicesFolder.getChildFile("test_voice").getChildFile(kTestVoiceVersion);
    ASSERT_TRUE(directory.createDirectory());
    ASSERT_TRUE(testVoiceFile().copyFileTo(directory.getChildFile(kTestVoiceName)));
    ASSERT_TRUE(testVoiceFile().getSiblingFile("voice.key").copyFileTo(folders.voicesFolder.getChildFile("voice.key")));
    ASSERT_TRUE(folders.userDataFolder.createDirectory());
    ASSERT_TRUE(folders.userDataFolder.getChildFile("voice_catalogue.json")
                    .replaceWithText("[{\"voices\": {\"language\": {\"name\": \"ja_JP\"}, \"type\": {\"id\": 2}, "
                                     "\"speaker\": {\"name\": \"" + juce::String(kTestSpeaker) +
                                     "\"}, \"voicefiles\": [{\"name\": \"" + juce::String(kTestVoiceName) +
                                     "\", \"version\": \"" + juce::String(kTestVoiceVersion) + "\", \"hash\": \"" +
                                     juce::MD5(testVoiceFile()).toHexString() + "\"}]}}]\n"));
    boxes.install();
    app = std::make_unique<TestApplication>();
    app->initialise({});
    ASSERT_TRUE(pumpUntil([&] { return app->getMainWindow() != nullptr && app->getMainWindow()->isShowing(); }, 10000));
    ASSERT_TRUE(pumpUntil([] { return findOnDesktop<juce::SplashScreen>() == nullptr; }, 10000));
  }
  void TearDown() override {
    if (app) app->shutdown();
    app.reset();
    boxes.uninstall();
  }

  RecordingMessageBoxes boxes;
  std::unique_ptr<TestApplication> app;
};

TEST_F(UserImportTest, FileMenuChooserSelectorAndSaveGiveTheSecondGroupsSentences) {
  LoquenApplicationImpl::MainWindow& window = *app->getMainWindow();
  LoquenProcessorEditor& editor = *window.getEditor();
  const Track target = editor.getSelectedTrack();
  ASSERT_TRUE(target.isValid());
  ASSERT_EQ(target.getTree()[ids::lang].toString(), "ja_JP");

  // File > Import > Import RDX/RDXT File... (New Project, Open..., Save,
  // Save As..., then Import, whose submenu holds the one item).
  juce::Component* menuBar = window.getMenuBarComponent();
  ASSERT_NE(menuBar, nullptr);
  ASSERT_TRUE(clickOn(*menuBar, {15, menuBar->getHeight() / 2}));
  ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 5000));
  pumpFor(100);
  ASSERT_TRUE(xdotool("key --delay 60 Down Down Down Down Down Right Return"));
  chooseInDialog(rdxFixture("two_groups.rdx"), "Open");
  if (HasFatalFailure()) return;

  // The selector lists both speech groups, the first selected; the user
  // picks the second and clicks Import.
  RdxImporter::TrackSelectorContent* selector = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (selector = openSelector()) != nullptr; }, 10000));
  juce::ListBox& list = selector->getListBox();
  ASSERT_EQ(list.getModel()->getNumRows(), 2);
  EXPECT_EQ(list.getSelectedRow(), 0);
  ASSERT_TRUE(clickOn(list, list.getRowPosition(1, true).getCentre()));
  ASSERT_TRUE(pumpUntil([&] { return list.getSelectedRow() == 1; }, 3000));
  pumpFor(50);
  EXPECT_TRUE(writeSnapshot(*selector->getTopLevelComponent(), "editor_selector", "import").existsAsFile());
  ASSERT_TRUE(clickOnCentre(selector->getImportButton()));
  const auto textsOfTarget = [&] {
    juce::StringArray texts;
    const juce::ScopedLock held(app->getProcessor()->getProjectLock());
    const juce::ValueTree clips = target.getTree().getChildWithName(ids::Clips);
    for (int c = 0; c < clips.getNumChildren(); ++c)
      if (clips.getChild(c)[ids::text].toString().isNotEmpty()) texts.add(clips.getChild(c)[ids::text].toString());
    return texts;
  };
  ASSERT_TRUE(pumpUntil([&] { return textsOfTarget().size() == 2; }, 10000));
  EXPECT_TRUE(pumpUntil([] { return openSelector() == nullptr; }, 10000));

  // ctrl+s on the new project asks where to save it.
  const juce::File saved = testHome().getChildFile("imported.plqprj");
  pumpFor(100);
  ASSERT_TRUE(xdotool("key ctrl+s"));
  chooseInDialog(saved, "Save");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(pumpUntil([&] { return saved.existsAsFile() && !app->getProcessor()->hasUnsavedChanges(); }, 10000));
  EXPECT_TRUE(boxes.requests.empty());

  // Read back through a processor of its own: the second group's two units,
  // with the texts and starts the generator wrote.
  test::TestProcessor reader;
  ASSERT_TRUE(reader.openProject(saved));
  std::vector<std::pair<juce::String, juce::String>> sentences;
  const juce::ValueTree tracks = reader.tracks();
  for (int t = 0; t < tracks.getNumChildren(); ++t) {
    const juce::ValueTree clips = tracks.getChild(t).getChildWithName(ids::Clips);
    for (int c = 0; c < clips.getNumChildren(); ++c)
      if (clips.getChild(c)[ids::text].toString().isNotEmpty())
        sentences.emplace_back(clips.getChild(c)[ids::text].toString(), clips.getChild(c)[ids::start].toString());
  }
  const std::vector<std::pair<juce::String, juce::String>> expected{{juce::String::fromUTF8("二の一"), "2.000"},
                                                                    {juce::String::fromUTF8("二の二"), "62.500"}};
  EXPECT_EQ(sentences, expected);
}

}  // namespace
}  // namespace loquen::test

// The editor's construction: its size from the stored heights, resize
// limits, the panels and the parameter toggle, key mappings from
// "keymap.xml", the news button and pop-up against the web-service stand-in,
// the first selection, the version message, the download overlay, and the
// heights the destructor keeps. Snapshots of the empty editor in both themes.

#include "app/editor/editor_fixture.h"
#include "app/support/gui_drivers.h"
#include "app/voices/web_service_standin.h"
#include "editor/command_ids.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/news_component.h"
#include "ui/news_info_button.h"
#include "ui/progress_component.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

class EditorConstruction : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* key : {"utterance_editor_height", "track_list_height", "show_parameter_panel",
                            "already_read_news_list", "web_service_base_url", "color_mode"})
      config.getStore().remove(key);
    config.getKeymapFile().deleteRecursively();
  }
  void TearDown() override {
    editor.reset();
    processor.reset();
    config.getKeymapFile().deleteRecursively();
  }
  LoquenProcessorEditor& open() {
    processor = std::make_unique<EditorTestProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    pumpFor(20);
    return *editor;
  }
  juce::Component* child(const juce::String& name) {
    for (auto* c : editor->getChildren())
      if (c->getName() == name || c->getComponentID() == name) return c;
    return nullptr;
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<EditorTestProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
};

TEST_F(EditorConstruction, SizeFromTheStoredHeightsAndHeightsKeptOnClose) {
  struct Case {
    int utteranceEditorHeight;  // 0: not stored
    int expectedHeight;
  };
  for (const auto& c : {Case{0, 576}, Case{-1, 576}, Case{300, 654}, Case{200, 576}}) {
    SCOPED_TRACE(c.utteranceEditorHeight);
    config.getStore().remove("utterance_editor_height");
    if (c.utteranceEditorHeight != 0) config.setUtteranceEditorHeight(c.utteranceEditorHeight);
    auto& e = open();
    EXPECT_EQ(e.getWidth(), 1024);
    EXPECT_EQ(e.getHeight(), c.expectedHeight);
    auto* constrainer = e.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 720);
    EXPECT_EQ(constrainer->getMinimumHeight(), 400);
    EXPECT_EQ(constrainer->getMaximumWidth(), 32768);
    const int editorHeight = e.getUtteranceEditorPanel()->getHeight();
    const int trackHeight = e.getTrackPanel()->getHeight();
    editor.reset();
    EXPECT_EQ(config.getUtteranceEditorHeight(), editorHeight);
    EXPECT_EQ(config.getTrackListHeight(), trackHeight);
    config.getStore().remove("track_list_height");
  }
}

TEST_F(EditorConstruction, PanelsTogglesAndVersionMessage) {
  config.setShowParameterPanel(false);
  auto& e = open();
  for (const char* name : {"UserDictPanel", "ParameterPanel", "TrackPanel", "UtteranceListPanel",
                           "UtteranceEditorPanel", "NewsInfoButton", "undo button", "global parameters"})
    EXPECT_NE(child(name), nullptr) << name;
  EXPECT_FALSE(child("ParameterPanel")->isVisible());
  EXPECT_FALSE(e.getGlobalParametersButton()->getToggleState());
  EXPECT_FALSE(e.getUserDictionaryButton()->getToggleState());
  EXPECT_EQ(child("menu button"), nullptr) << "standalone: no menu button";
  EXPECT_EQ(e.getStatusBar()->getMessageText(), "Kavenor Loqua Editor Version 1.3.10.0");
  EXPECT_EQ(e.getStatusBar()->getKind(), 3);
  ASSERT_NE(e.getProgressOverlay(), nullptr);
  EXPECT_FALSE(e.getProgressOverlay()->isVisible());
  EXPECT_EQ(e.getProgressOverlay()->getParentComponent(), &e);
  EXPECT_FALSE(child("UserDictPanel")->isVisible());
  EXPECT_FALSE(e.getSelectedTrack().isValid()) << "a project without tracks selects nothing";
  EXPECT_EQ(getSelectedTrackOfEditor(nullptr).isValid(), false);
}

TEST_F(EditorConstruction, KeymapFile) {
  // A folder of that name and a file that is no XML both leave the defaults.
  const auto defaultKeys = [&] {
    open();
    auto keys = commands.getKeyMappings()->getKeyPressesAssignedToCommand(CommandIds::play);
    editor.reset();
    processor.reset();
    return keys;
  };
  const auto defaults = defaultKeys();
  config.getKeymapFile().createDirectory();
  EXPECT_EQ(defaultKeys(), defaults);
  config.getKeymapFile().deleteRecursively();
  config.getKeymapFile().replaceWithText("not xml <");
  EXPECT_EQ(defaultKeys(), defaults);

  // A valid file restores a mapping that then shows in the play button's tooltip.
  commands.getKeyMappings()->resetToDefaultMappings();
  commands.getKeyMappings()->clearAllKeyPresses(CommandIds::play);
  commands.getKeyMappings()->addKeyPress(CommandIds::play, juce::KeyPress('p', juce::ModifierKeys::altModifier, 0));
  auto xml = commands.getKeyMappings()->createXml(false);
  config.getKeymapFile().deleteRecursively();
  ASSERT_TRUE(xml->writeTo(config.getKeymapFile()));
  commands.getKeyMappings()->resetToDefaultMappings();
  auto& e = open();
  // The command-bound buttons make their tooltips when the command manager
  // tells them of a change, finding the editor as the command target.
  commands.setFirstCommandTarget(&e);
  commands.commandStatusChanged();
  pumpFor(50);
  const auto keys = commands.getKeyMappings()->getKeyPressesAssignedToCommand(CommandIds::play);
  ASSERT_EQ(keys.size(), 1);
  EXPECT_EQ(keys[0], juce::KeyPress('p', juce::ModifierKeys::altModifier, 0));
  juce::Button* play = nullptr;
  for (auto* c : e.getChildren())
    if (c->getComponentID() == "play button") play = dynamic_cast<juce::Button*>(c);
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->getTooltip().endsWith(" [" + keys[0].getTextDescription() + "]")) << play->getTooltip();
  commands.setFirstCommandTarget(nullptr);
}

juce::var newsItems(std::initializer_list<int> ids) {
  juce::Array<juce::var> items;
  for (int id : ids) {
    auto* language = new juce::DynamicObject;
    language->setProperty("name", "en_US");
    auto* text = new juce::DynamicObject;
    text->setProperty("language", juce::var(language));
    text->setProperty("title", "News " + juce::String(id));
    text->setProperty("summary_gui", "What is new in item " + juce::String(id));
    auto* item = new juce::DynamicObject;
    item->setProperty("id", id);
    item->setProperty("newsinformations", juce::Array<juce::var>{juce::var(text)});
    item->setProperty("url", "https://example.org/" + juce::String(id));
    item->setProperty("released_at", "2026-12-01T00:00:00Z");
    items.add(juce::var(item));
  }
  return items;
}

TEST_F(EditorConstruction, NewsButtonAndPopUp) {
  WebServiceStandin standin;
  standin.set("news", newsItems({1, 2}));
  config.getStore().setString("web_service_base_url", standin.origin());

  config.setAlreadyReadNewsList({1, 2});
  open();
  EXPECT_FALSE(editor->getNewsButton()->hasNewArrivals()) << "all read";
  editor.reset();

  config.setAlreadyReadNewsList({1});
  auto& e = open();
  EXPECT_TRUE(e.getNewsButton()->hasNewArrivals()) << "one unread";

  WindowHost window(e);
  e.showNewsPopup();
  pumpFor(100);
  juce::CallOutBox* box = nullptr;
  for (auto* c : e.getChildren())
    if (auto* b = dynamic_cast<juce::CallOutBox*>(c)) box = b;
  ASSERT_NE(box, nullptr);
  auto* news = box->getChildComponent(0);
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->getWidth(), 400);
  EXPECT_EQ(news->getHeight(), e.getHeight() - 32);
  // The call-out (the content inside the box's border) is fitted into
  // (W - 400, 32, 400, H - 32) of the editor.
  EXPECT_EQ(box->getPosition(), juce::Point<int>(e.getWidth() - 400, 32));
  writeSnapshot(e, "editor-news", "editor");
  auto* newsComponent = dynamic_cast<NewsComponent*>(news);
  ASSERT_NE(newsComponent, nullptr);
  ASSERT_EQ(newsComponent->getContent()->getNumItems(), 2);
  newsComponent->getContent()->getItem(1)->getUnreadButton().triggerClick();  // marks item 2 read
  pumpFor(50);
  box->dismiss();  // closing stores the read ids
  EXPECT_TRUE(pumpUntil([&] { return config.getAlreadyReadNewsList() != juce::Array<int>{1}; }, 2000));
  EXPECT_EQ(config.getAlreadyReadNewsList(), (juce::Array<int>{1, 2}));
  EXPECT_FALSE(e.getNewsButton()->hasNewArrivals());

  // An editor narrower than the news list gives it the whole width.
  e.setSize(380, 500);
  e.showNewsPopup();
  pumpFor(100);
  box = nullptr;
  for (auto* c : e.getChildren())
    if (auto* b = dynamic_cast<juce::CallOutBox*>(c)) box = b;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getX(), 0);
  box->dismiss();
  pumpFor(50);
}

TEST_F(EditorConstruction, SnapshotsOfTheEmptyProjectInBothThemes) {
  LoquenLookAndFeel lookAndFeel;
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  for (int mode : {0, 1}) {
    config.setColorMode(mode);
    auto& e = open();
    WindowHost window(e);
    pumpFor(100);
    EXPECT_EQ(lookAndFeel.isDarkMode(), mode == 0);
    writeSnapshot(e, mode == 0 ? "editor-empty-dark" : "editor-empty-light", "editor");
    editor.reset();
    processor.reset();
  }
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

}  // namespace
}  // namespace loquen::test

namespace loquen::test {
namespace {

// What the constructor wired: the undo manager moves the undo and redo
// buttons; the first selected sentence losing its analysis resets the
// sentence player; a new project from the processor selects its first track.
TEST_F(EditorConstruction, RegisteredNotifications) {
  auto& e = open();
  const PluginData root = processor->getPluginData();
  const SpeechTrack track = root.appendSpeechTrack(nullptr).asSpeechTrack();
  ASSERT_TRUE(pumpUntil([&] { return e.getSelectedTrack() == track; }, 2000)) << "an added track is selected";

  juce::Button* undo = nullptr;
  for (auto* c : e.getChildren())
    if (c->getComponentID() == "undo history") undo = dynamic_cast<juce::Button*>(c);
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->isEnabled());
  processor->getUndoManager().beginNewTransaction("Change Sentence");
  track.getUtterance(0).setAnalysedData("<s>a</s>", &processor->getUndoManager());
  ASSERT_TRUE(pumpUntil([&] { return undo->isEnabled(); }, 2000)) << "undo manager change";

  e.setSelectedClip(track.getClip(0));
  pumpFor(20);
  e.getSentencePlayer().setPositionInSamples(4800);
  track.getUtterance(0).setAnalysedData({}, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return e.getSentencePlayer().getPosition()->getTimeInSamples().orFallback(-1) == 0; },
                        2000));
}

}  // namespace
}  // namespace loquen::test

namespace loquen::test {
namespace {

// The overlay's Cancel during an installer download from the web-service
// stand-in (which stops after 999 bytes for a while): the download is
// dropped, no file of it stays in the documents folder, the overlay hides.
TEST_F(EditorConstruction, CancelOnTheOverlayDropsTheDownload) {
  WebServiceStandin standin;
  juce::MemoryBlock bytes(200000);
  juce::Random(7).fillBitsRandomly(bytes.getData(), bytes.getSize());
  ASSERT_TRUE(standin.filesFolder.getChildFile("installer-9.9.bin").replaceWithData(bytes.getData(), bytes.getSize()));
  standin.set("pause_ms", 8000);
  standin.setFault("/files/", "pause_999");
  const juce::String address = standin.origin() + "/files/installer-9.9.bin";

  auto& e = open();
  const auto documents = config.getDocumentsFolder();
  documents.getChildFile("installer-9.9.bin").deleteFile();
  e.setInstallerDownloader([address](const juce::File& folder) {
    return LoquenProcessorEditorImpl::downloadInstaller(juce::URL(address), folder);
  });
  e.setSize(1024, 576);
  e.answerUpdateQuestion(LoquenProcessorEditorImpl::updateAnswerYes, "9.9");
  auto* overlay = e.getProgressOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(e.isInstallerDownloadRunning());
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->getBounds(), e.getLocalBounds());
  EXPECT_EQ(overlay->getTotal(), 200000u);
  pumpFor(600);  // the stand-in holds the rest back for 8 s
  ASSERT_TRUE(e.isInstallerDownloadRunning());
  EXPECT_LT(overlay->getDone(), 200000u);
  EXPECT_EQ(overlay->getPercentageText(), "0%");
  writeSnapshot(e, "editor-download-overlay", "editor");

  overlay->getCancelButton().triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return !overlay->isVisible(); }, 5000));
  EXPECT_FALSE(e.isInstallerDownloadRunning());
  pumpFor(200);
  EXPECT_FALSE(documents.getChildFile("installer-9.9.bin").exists()) << "no partial file";
  EXPECT_EQ(documents.findChildFiles(juce::File::findFiles, false, "installer-9.9*").size(), 0);
}

}  // namespace
}  // namespace loquen::test

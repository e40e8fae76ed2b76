// The application object run in-process: the command line, the two
// start-up steps, the main window's title, placement and start-up message,
// and the quit prompt.

#include <gtest/gtest.h>

#include "app/support/app_test_support.h"
#include "app/support/recording_seams.h"
#include "data/project_tree.h"
#include "editor/loquen_processor_editor.h"
#include "main/command_line.h"
#include "main/loquen_application.h"
#include "processor/test_output_device_type.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

// Covers the standalone application from command line to quit, in-process and with real JUCE
// windows. The Application fixture builds a TestApplication and start pumps messages until its
// main window exists; message boxes go to a recorder, which the quit tests answer by button index.
// Most tests then look at the window, its editor or the processor behind it. The Player tests do
// without the application and build the audio player from a config and a test output type.
TEST(CommandLine, TakesTheFirstTokenWithQuotedRunsKeptTogether) {
  struct Case {
    const char* line;
    const char* path;
  };
  // A quote turns splitting at blanks off until the next quote and is itself dropped, so the
  // quoted path keeps its spaces while the bare one ends at "/dir". Blanks alone and a single
  // unmatched quote both give an empty path.
  for (const Case& c : {Case{"", ""},
                        Case{"\"/dir with space/p.plqprj\"", "/dir with space/p.plqprj"},
                        Case{"/dir with space/p.plqprj", "/dir"},
                        Case{"/a/one.plqprj /b/two.plqprj", "/a/one.plqprj"},
                        Case{"\"/a b/one.plqprj\" \"/c d/two.plqprj\"", "/a b/one.plqprj"},
                        Case{"   ", ""},
                        Case{"\"", ""}})
    EXPECT_EQ(LoquenApplicationImpl::parseProjectPathFromCommandLine(c.line), juce::String(c.path)) << c.line;
}

class TestApplication : public LoquenApplication {
 public:
  // Does not call the base, so a granted quit leaves the test running and can be counted.
  void quitNow() override { ++quits; }
  int quits = 0;
};

class Application : public ::testing::Test {
 protected:
  // Installed before the application exists, so that a box opened during start-up is recorded too.
  void SetUp() override { boxes.install(); }
  void TearDown() override {
    // shutdown comes before the destruction, the order in which JUCE itself ends an application.
    // The pointer is empty when a test never got as far as creating one.
    if (app) app->shutdown();
    app.reset();
    boxes.uninstall();
  }

  // Runs the start-up as the program does and waits for the window.
  void start(const juce::String& commandLine) {
    app = std::make_unique<TestApplication>();
    app->initialise(commandLine);
    // initialise can return before the window is there, as part of the start-up runs from later
    // messages; the wait allows 10 seconds.
    ASSERT_TRUE(pumpUntil([&] { return app->getMainWindow() != nullptr; }, 10000));
  }
  void makeEdit() {
    const PluginData root = app->getProcessor()->getPluginData();
    // The step needs a name to last until the end of the function, past the append; an unnamed
    // result would be destroyed before the track is added.
    auto step = app->getMainWindow()->getEditor()->beginEdit("Add Track");
    root.appendSpeechTrack(&app->getProcessor()->getUndoManager());
  }
  static bool splashShown() {
    // Searches the desktop afresh on each call instead of keeping a pointer, because a splash
    // screen can delete itself while messages are pumped.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
      if (dynamic_cast<juce::SplashScreen*>(juce::Desktop::getInstance().getComponent(i)) != nullptr) return true;
    return false;
  }

  RecordingMessageBoxes boxes;
  std::unique_ptr<TestApplication> app;
};

TEST_F(Application, StartsWithTheNewProjectAndLetsTheSplashGo) {
  start("");
  EXPECT_EQ(app->getMainWindow()->getName(), "(New Project) - Kavenor Loqua Editor");
  EXPECT_TRUE(pumpUntil([] { return !splashShown(); }, 2000));
  EXPECT_NE(app->getMainWindow()->getEditor(), nullptr);
  EXPECT_NE(app->getMainWindow()->getMenuBarComponent(), nullptr);

  makeEdit();
  // The star after the name marks unsaved changes. The title may follow the edit in a later
  // message, so it is polled.
  EXPECT_TRUE(pumpUntil([&] { return app->getMainWindow()->getName() == "(New Project)* - Kavenor Loqua Editor"; }));
}

TEST_F(Application, OpensTheProjectNamedOnTheCommandLine) {
  const juce::File folder = testHome().getChildFile("dir with space");
  folder.createDirectory();
  const juce::File project = folder.getChildFile("p.plqprj");
  {
    // The block ends the writer, then the commands and the config, before the application opens
    // the saved file.
    LoquenConfig config;
    juce::ApplicationCommandManager commands;
    LoquenProcessor writer(&config, &commands);
    writer.getPluginData().appendSpeechTrack(nullptr, "Named");
    ASSERT_TRUE(writer.saveProject(project));
  }
  // Without the quotes the parser would cut the path at its first space and the project would not
  // be found.
  start(project.getFullPathName().quoted());
  EXPECT_EQ(app->getMainWindow()->getName(), "p - Kavenor Loqua Editor");
  EXPECT_EQ(app->getProcessor()->getPluginData().getTrack(0).getName(), "Named");
}

TEST_F(Application, QuitsAtOnceWithoutUnsavedChanges) {
  start("");
  app->systemRequestedQuit();
  // Read straight after the request with no pumping: with nothing unsaved, the quit has to be
  // granted within the call.
  EXPECT_EQ(app->quits, 1);
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(Application, AsksBeforeQuittingWithUnsavedChanges) {
  start("");
  makeEdit();

  app->systemRequestedQuit();
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].title, "Kavenor Loqua Editor");
  EXPECT_EQ(boxes.requests[0].message, TRANS("Save the current project?"));
  // The answers below are indices into these buttons: 0 is Yes, 1 is No and 2 is Cancel.
  EXPECT_EQ(boxes.requests[0].buttons.size(), 3);
  boxes.answerLast(2);  // Cancel
  EXPECT_EQ(app->quits, 0);

  // Cancel left the edit unsaved, so a second request has to ask again instead of quitting.
  app->systemRequestedQuit();
  boxes.answerLast(1);  // No
  EXPECT_EQ(app->quits, 1);
}

TEST_F(Application, YesSavesToTheKnownFileAndQuitsOnlyWhenTheSaveSucceeds) {
  start("");
  const juce::File project = testHome().getChildFile("saved.plqprj");
  // Naming the file beforehand lets Yes save without opening a chooser.
  app->getProcessor()->setProjectFile(project);
  makeEdit();
  app->systemRequestedQuit();
  boxes.answerLast(0);
  // The quit waits for the save and may come in a later message; once it is counted, the file must
  // be there.
  EXPECT_TRUE(pumpUntil([&] { return app->quits == 1; }));
  EXPECT_TRUE(project.existsAsFile());
}

// The "Save Project" chooser (JUCE's own dialog: no zenity here) when open,
// on the desktop or inside the main window it is parented to.
juce::FileChooserDialogBox* findChooserIn(juce::Component& component) {
  // The component itself is tested before its children, so a chooser that is a desktop window of
  // its own is found as well as a nested one.
  if (auto* box = dynamic_cast<juce::FileChooserDialogBox*>(&component)) return box;
  for (auto* child : component.getChildren())
    if (auto* box = findChooserIn(*child)) return box;
  return nullptr;
}
juce::FileChooserDialogBox* openSaveChooser() {
  for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
    if (auto* box = findChooserIn(*juce::Desktop::getInstance().getComponent(i))) return box;
  return nullptr;
}

TEST_F(Application, YesStaysWhenTheSaveFailsAndTheChooserIsCancelled) {
  start("");
  // A regular file cannot hold another file, so saving to a path below it is bound to fail.
  const juce::File blocker = testHome().getChildFile("a-file");
  blocker.replaceWithText("not a folder");
  // Both cases have to end in the chooser: the empty File gives no place to save to, and the
  // second place cannot be written.
  for (const juce::File& known : {juce::File(), blocker.getChildFile("p.plqprj")}) {
    app->getProcessor()->setProjectFile(known);
    makeEdit();
    app->systemRequestedQuit();
    boxes.answerLast(0);  // Yes
    ASSERT_TRUE(pumpUntil([] { return openSaveChooser() != nullptr; }, 5000)) << known.getFullPathName();
    // 0 is the result of a cancelled dialog. The pumping that follows gives a wrong quit time to
    // arrive, and lets this chooser close before the next round looks for one.
    openSaveChooser()->exitModalState(0);
    pumpFor(100);
    EXPECT_EQ(app->quits, 0) << known.getFullPathName();
  }
}

// Every text of the Japanese translation table is drawn with glyphs of the
// typeface the application's fonts resolve to, in both themes.
TEST_F(Application, TheUiTypefaceHasTheGlyphsOfEveryJapaneseText) {
  start({});
  juce::StringArray lines;
  juce::File((plloquen2::test::SourceDir() / "resources" / "translations" / "ja_JP.txt").string()).readLines(lines);
  juce::StringArray texts;
  for (const auto& line : lines) {
    const int split = line.indexOf("\" = \"");
    if (line.startsWith("\"") && split > 0) texts.add(line.substring(split + 4).dropLastCharacters(1));
  }
  // Guards against an empty pass: with an unreadable table there would be no texts, and the loops
  // below would report nothing missing.
  ASSERT_GT(texts.size(), 100);
  for (const bool dark : {true, false}) {
    auto& laf = dynamic_cast<LoquenLookAndFeel&>(juce::LookAndFeel::getDefaultLookAndFeel());
    laf.setDarkMode(dark);
    // Forgets typefaces cached so far, so that the lookup is made anew under this theme.
    juce::Typeface::clearTypefaceCache();
    for (const juce::Font& font : {juce::Font(14.0f), juce::Font(12.0f, juce::Font::bold)}) {
      const juce::Typeface::Ptr face = laf.getTypefaceForFont(font);
      ASSERT_NE(face, nullptr);
      int missing = 0;
      juce::String firstMissing;
      for (const auto& text : texts) {
        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p) {
          const juce::juce_wchar c = *p;
          // ASCII characters are left out; the check is for code points from 0x80 up.
          if (c < 0x80) continue;
          juce::Array<int> glyphs;
          juce::Array<float> offsets;
          face->getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
          // Index 0 is the font's own missing-glyph shape, so it counts as absent just like an
          // empty result. Asking for one character at a time ties the result to c.
          if (glyphs.isEmpty() || glyphs[0] <= 0) {
            ++missing;
            if (firstMissing.isEmpty()) firstMissing = text;
          }
        }
      }
      EXPECT_EQ(missing, 0) << face->getName() << ": first text with a missing glyph: " << firstMissing;
    }
  }
}

TEST_F(Application, AKindOneStartupMessageIsShownAsAnError) {
  app = std::make_unique<TestApplication>();
  // Takes the two start-up steps by hand instead of through initialise, because the messages must
  // be queued after the processor exists and before the window opens.
  app->startProcessor({}, nullptr);
  app->getProcessor()->pendingStartupMessages.push_back({2, "first"});
  app->getProcessor()->pendingStartupMessages.push_back({1, "Failed to start REST API server."});
  app->openMainWindow(nullptr);
  StatusBar* bar = app->getMainWindow()->getEditor()->getStatusBar();
  // Of the two queued messages the bar ends up showing the second, with the translated word for an
  // error in brackets before it.
  EXPECT_EQ(bar->getMessageText(), "[" + TRANS("Error") + "] Failed to start REST API server.");
  EXPECT_EQ(bar->getKind(), 1);
}

TEST_F(Application, TheWindowComesBackWhereItWas) {
  start("");
  app->getMainWindow()->setBounds(40, 60, 900, 700);
  // Reads the bounds back instead of relying on the numbers above, since the window may adjust
  // what it was asked for.
  const juce::Rectangle<int> placed = app->getMainWindow()->getBounds();
  // Ends the whole application, so the second start has only what the first one stored to place
  // its window by.
  app->shutdown();
  app.reset();

  start("");
  EXPECT_EQ(app->getMainWindow()->getBounds(), placed);
}

TEST_F(Application, AFileThatIsNoProjectLeavesTheNewProjectOpen) {
  const juce::File bogus = testHome().getChildFile("bogus.plqprj");
  bogus.replaceWithText("this is not a project");
  start(bogus.getFullPathName());
  EXPECT_EQ(app->getMainWindow()->getName(), "(New Project) - Kavenor Loqua Editor");
  // Shows that opening was tried and failed, not that the path was passed over.
  EXPECT_FALSE(app->getProcessor()->getLastErrorMessage().isEmpty());
}

// A player with the test output type beside the system's (no sound card
// here, so the test type is the one with devices).
std::unique_ptr<LoquenApplicationImpl::Player> makeTestPlayer(LoquenConfig& config) {
  return std::make_unique<LoquenApplicationImpl::Player>(&config, std::make_unique<TestOutputDeviceType>());
}

TEST(Player, FirstStartOpensTheDefaultOutputWithTwoOutputsAndNoInputsAt48kHz) {
  LoquenConfig config;
  // Makes sure this is a first start; a settings file left behind could choose another device or
  // rate.
  ASSERT_FALSE(config.getDeviceSettingsFile().exists());
  auto player = makeTestPlayer(config);
  juce::AudioIODevice* device = player->getDeviceManager().getCurrentAudioDevice();
  ASSERT_NE(device, nullptr);
  // With a sound card the system's type may supply the device, and the expectations below hold for
  // the test device only.
  if (device->getTypeName() != TestOutputDeviceType::kTypeName) GTEST_SKIP() << "a real device: " << device->getName();
  EXPECT_EQ(device->getName(), TestOutputDeviceType::kDeviceName);
  EXPECT_EQ(device->getActiveInputChannels().countNumberOfSetBits(), 0);
  EXPECT_EQ(device->getActiveOutputChannels().countNumberOfSetBits(), 2);
  EXPECT_EQ(device->getCurrentSampleRate(), 48000.0);
}

TEST(Player, ASavedDeviceThatIsGoneFallsBackToTheDefaultDevice) {
  LoquenConfig config;
  config.getDeviceSettingsFile().getParentDirectory().createDirectory();
  ASSERT_TRUE(config.getDeviceSettingsFile().replaceWithText(
      "<DEVICESETUP deviceType=\"Test Output\" audioOutputDeviceName=\"Gone Device\" audioDeviceRate=\"44100.0\"/>"));
  auto player = makeTestPlayer(config);
  juce::AudioIODevice* device = player->getDeviceManager().getCurrentAudioDevice();
  ASSERT_NE(device, nullptr);
  if (device->getTypeName() != TestOutputDeviceType::kTypeName) GTEST_SKIP() << "a real device: " << device->getName();
  EXPECT_EQ(device->getName(), TestOutputDeviceType::kDeviceName);
  EXPECT_EQ(device->getActiveOutputChannels().countNumberOfSetBits(), 2);

  // A malformed file is no settings at all.
  ASSERT_TRUE(config.getDeviceSettingsFile().replaceWithText("<DEVICESETUP"));
  // The old player goes first, so that two players do not hold the device together; a plain
  // assignment would build the new one before destroying the old.
  player.reset();
  player = makeTestPlayer(config);
  ASSERT_NE(player->getDeviceManager().getCurrentAudioDevice(), nullptr);
  // This is the rate of a first start, not the 44100 of the settings that were overwritten.
  EXPECT_EQ(player->getDeviceManager().getCurrentAudioDevice()->getCurrentSampleRate(), 48000.0);
}

TEST(Player, DrivesTheProcessorFromTheDeviceAndIsItsStoppedPlayHead) {
  LoquenConfig config;
  auto player = makeTestPlayer(config);
  juce::ApplicationCommandManager commands;
  LoquenStandaloneProcessor processor(&config, &commands, &player->getDeviceManager());
  player->setProcessor(&processor);
  EXPECT_EQ(processor.getPlayHead(), player.get());
  const auto position = player->getPosition();
  ASSERT_TRUE(position.hasValue());
  // The fallback of -1 tells a missing position apart from a real 0.
  EXPECT_EQ(position->getTimeInSamples().orFallback(-1), 0);
  EXPECT_FALSE(position->getIsPlaying());
  // Without an open device nothing calls the processor, so its sample rate is awaited only when
  // there is one.
  if (player->getDeviceManager().getCurrentAudioDevice() != nullptr) {
    EXPECT_TRUE(pumpUntil([&] { return processor.getPlaybackSampleRate() > 0.0; }, 3000));
  }
  // The processor is declared after the player and so is destroyed before it; detaching it here
  // keeps the player from holding a dead pointer.
  player->setProcessor(nullptr);
  EXPECT_EQ(player->getProcessor(), nullptr);
}

TEST_F(Application, CommandsReachTheEditorThroughTheApplication) {
  app = std::make_unique<TestApplication>();
  juce::Array<juce::CommandID> none;
  app->getAllCommands(none);
  EXPECT_TRUE(none.isEmpty());
  // Before start-up there is no editor to take command 14, so it is refused; the same call
  // succeeds below once the window is open.
  EXPECT_FALSE(app->perform(juce::ApplicationCommandTarget::InvocationInfo(14)));
  app.reset();

  start("");
  juce::Array<juce::CommandID> ids;
  app->getAllCommands(ids);
  EXPECT_EQ(ids.size(), 81);
  EXPECT_TRUE(app->perform(juce::ApplicationCommandTarget::InvocationInfo(14)));
  EXPECT_EQ(app->getProcessor()->getPluginData().getNumTracks(), 1);
}

}  // namespace
}  // namespace loquen::test

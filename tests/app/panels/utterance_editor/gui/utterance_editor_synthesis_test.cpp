// The sentence editor panel on a sentence synthesized with the synthetic
// test voice: the waveform background (reloads, the play range's colours),
// snapshots of the accent and pitch tabs in both themes, and a run as a user
// would do it: xdotool presses the tab keys, moves over the rows, turns on
// the time-selection tool and drags on the ruler of the real editor window.

#include "app/processor/synthesis_fixture.h"
#include "app/support/gui_drivers.h"
#include "editor/loquen_processor_editor.h"
#include "editor/panel_factories.h"
#include "panels/utterance_editor/utterance_editor_panel.h"
#include "settings/loquen_config.h"
#include "support/test_support.h"
#include "ui/editor_status_bar.h"
#include "ui/loquen_look_and_feel.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

// Ticks per second, for turning seconds into the time unit of the clip, the play range and
// timeToX.
constexpr double kTicks = 27'000'000.0;

class SynthesizedSentenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp at once, but TearDown still runs. It then finds no editor, which is why
    // it tests the pointer before it calls panel().
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    ASSERT_TRUE(processor->setPlaybackSampleRate(48000.0));
    installTestVoice(*processor);
    track = addSpeechTrack(*processor, "T", utf8Texts({"今日は晴れです。"}));
    clip = Clip::fromUtteranceTree(processor.get(), track.getChildWithName(ids::Clips).getChild(0),
                                   &processor->getProjectLock());
    // Synthesis runs in the background. Waiting here means that the editor is built on a sentence
    // that already has its audio, so the waveform has something to load when the clip is selected.
    ASSERT_NE(waitForAudio(*processor, clip.getTree()), nullptr);
    getPanelFactories().utteranceEditorPanel = [](LoquenProcessorEditor& e) {
      return std::make_unique<UtteranceEditorPanel>(e);
    };
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    getPanelFactories().utteranceEditorPanel = nullptr;
    editor->setSelectedClip(clip);
    pumpFor(50);
  }
  void TearDown() override {
    // The panel leaves host while the editor still exists. The editor is then destroyed before the
    // processor, to which it holds a reference.
    if (editor != nullptr && panel().getParentComponent() == &host) host.removeChildComponent(&panel());
    editor.reset();
    processor.reset();
  }
  UtteranceEditorPanel& panel() { return *dynamic_cast<UtteranceEditorPanel*>(editor->getUtteranceEditorPanel()); }
  UtteranceEditorImpl::WaveformBackground& waveform() { return panel().getUtteranceEditor().getWaveformBackground(); }
  // Moves the panel out of the editor's layout, so that its size is the one the test asks for. The
  // editor stops listening first, or it would be told of the move and the new bounds.
  void detach(int width, int height) {
    panel().removeComponentListener(editor.get());
    editor->removeChildComponent(&panel());
    host.setSize(width, height);
    host.addAndMakeVisible(panel());
    panel().setBounds(host.getLocalBounds());
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  juce::ValueTree track;
  Clip clip;
  juce::Component host;
};

TEST_F(SynthesizedSentenceTest, TwoAudioChangesWithinTheDelayReloadOnceARemovedSentenceNone) {
  ASSERT_GT(waveform().getThumbnail().getTotalLength(), 0.0);
  const int before = waveform().getReloadCount();
  // Two changes in a row, with no messages run between them, have to share one delayed reload.
  waveform().clipAudioChanged(clip);
  waveform().clipAudioChanged(clip);
  ASSERT_TRUE(pumpUntil([&] { return waveform().getReloadCount() > before; }));
  // The first reload has been seen by now. The extra wait gives a second one time to show up, so
  // the exact count below means something.
  pumpFor(300);
  EXPECT_EQ(waveform().getReloadCount(), before + 1);

  {
    // The project lock is held while the tree changes, because the processor works on the same
    // project. It is released before the waveform is told.
    const juce::ScopedLock held(processor->getProjectLock());
    track.getChildWithName(ids::Clips).removeChild(0, nullptr);
  }
  // The clip no longer belongs to a track, so the notice mustn't even start the delay timer.
  waveform().clipAudioChanged(clip);
  EXPECT_FALSE(waveform().isTimerRunning());
}

TEST_F(SynthesizedSentenceTest, ThePlayRangeBandHasItsOwnColours) {
  detach(1000, 300);
  auto& wave = waveform();
  // Three pure colours, one for each part, so that a single pixel tells which part painted it.
  const auto red = juce::Colour(0xffff0000), green = juce::Colour(0xff00ff00), blue = juce::Colour(0xff0000ff);
  wave.setColour(UtteranceEditorImpl::WaveformBackground::waveformColourId, red);
  wave.setColour(UtteranceEditorImpl::WaveformBackground::rangeBackgroundColourId, green);
  wave.setColour(UtteranceEditorImpl::WaveformBackground::rangeWaveformColourId, blue);
  const int64_t length = clip.getDuration();
  ASSERT_GT(length, 0);
  // The range is the middle quarter. Of 8 units it covers 3 to 5, so the point at 1/2 lies inside
  // it and the point at 1/4 outside.
  juce::Range<int64_t> range(length * 3 / 8, length * 5 / 8);
  panel().setPlayRange(range, true);
  ASSERT_TRUE(panel().getPlayRange().active);

  const auto image = wave.createComponentSnapshot(wave.getLocalBounds(), false);
  const int centre = wave.getHeight() / 2;
  const int inside = wave.timeToX(length / 2), outside = wave.timeToX(length / 4);
  const int before = wave.timeToX(range.getStart()), after = wave.timeToX(range.getEnd());
  // At half height the waveform is hit, while the top row shows only what lies behind it. Outside
  // the band that is nothing at all, hence the alpha of 0.
  EXPECT_EQ(image.getPixelAt(inside, centre), blue);
  EXPECT_EQ(image.getPixelAt(inside, 0), green);
  // The band starts on the pixel of the range's start and stops just before that of its end: after
  // - 1 is still green, before - 1 is already clear.
  EXPECT_EQ(image.getPixelAt(after - 1, 0), green);
  EXPECT_EQ(image.getPixelAt(outside, centre), red);
  EXPECT_EQ(image.getPixelAt(outside, 0).getAlpha(), 0);
  EXPECT_EQ(image.getPixelAt(before - 1, 0).getAlpha(), 0);

  panel().clearPlayRange();
  const auto plain = wave.createComponentSnapshot(wave.getLocalBounds(), false);
  EXPECT_EQ(plain.getPixelAt(inside, centre), red);
  EXPECT_EQ(plain.getPixelAt(inside, 0).getAlpha(), 0);
}

TEST_F(SynthesizedSentenceTest, SnapshotsOfTheAccentAndPitchTabsInBothThemes) {
  detach(1000, 320);
  juce::Range<int64_t> range(clip.getDuration() / 4, clip.getDuration() / 2);
  panel().setPlayRange(range, true);
  for (const bool dark : {true, false}) {
    LoquenLookAndFeel lookAndFeel;
    lookAndFeel.setDarkMode(dark);
    host.setLookAndFeel(&lookAndFeel);
    for (const int tab : {0, 3}) {
      panel().setTab(tab);
      pumpFor(30);
      const auto name = juce::String(tab == 0 ? "accent" : "pitch") + (dark ? "-dark" : "-light");
      const auto file = writeSnapshot(host, name, "utterance_editor");
      EXPECT_TRUE(file.existsAsFile()) << name;
    }
    // A component keeps only a pointer to its look and feel. It has to be cleared before this
    // round's object is destroyed at the end of the loop body.
    host.setLookAndFeel(nullptr);
  }
}

// xdotool against the editor's own window, as a user drives it.
bool xdotool(const std::string& arguments) {
  return plloquen2::test::RunCommand("xdotool " + arguments).exitCode == 0;
}

// Gives the xdotool words that move the pointer to a point of the component, in screen
// coordinates. With --sync the tool waits until the pointer has moved, so a click or a button
// press can be appended to the same command.
std::string at(juce::Component& component, int x, int y) {
  const auto screen = component.localPointToGlobal(juce::Point<int>(x, y));
  return "mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y);
}

// Captures the whole root window, not just the editor. The result isn't checked, so a failed
// capture doesn't fail the test.
void screenshot(const juce::String& name) {
  const auto folder = juce::File(juce::String((plloquen2::test::BinaryDir() / "gui-snapshots" / "utterance_editor").string()));
  folder.createDirectory();
  plloquen2::test::RunCommand("import -window root '" + folder.getChildFile(name + ".png").getFullPathName().toStdString() +
                              "'");
}

TEST_F(SynthesizedSentenceTest, AsAUserWould) {
  PLLOQUEN2_REQUIRE_TOOL("xdotool");
  // The application's colours and icons, as the program has them.
  LoquenLookAndFeel lookAndFeel;
  juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
  struct Restore {
    ~Restore() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
  } restore;
  // The editor was built in SetUp, before this look and feel became the default, so it has to be
  // told to take on the new colours and icons.
  editor->sendLookAndFeelChange();
  editor->setSize(1200, 900);
  WindowHost window(*editor, "sentence editor run");
  window.getWindow().toFront(true);
  pumpFor(100);
  auto& p = panel();
  auto* status = dynamic_cast<LoquenProcessorEditorImpl::EditorBase::StatusBar*>(editor->getStatusBar());
  ASSERT_NE(status, nullptr);

  // Ctrl+1 ... Ctrl+6 are the tab commands 29 to 34.
  ASSERT_TRUE(xdotool(at(p.getTabBar(), 5, 5) + " click 1"));
  pumpFor(50);
  for (int tab = 0; tab < 6; ++tab) {
    ASSERT_TRUE(xdotool("key ctrl+" + std::to_string(tab + 1)));
    // Key presses arrive through the window system some time after xdotool returns, so the test
    // polls for up to three seconds instead of checking at once.
    ASSERT_TRUE(pumpUntil([&] { return p.getCurrentTab() == tab; }, 3000)) << tab;
    pumpFor(50);
    screenshot("user-tab-" + juce::String(tab));
  }
  // The loop ended on the last tab. The steps that follow work on tab 0.
  ASSERT_TRUE(xdotool("key ctrl+1"));
  ASSERT_TRUE(pumpUntil([&] { return p.getCurrentTab() == 0; }, 3000));

  // Over the pronunciation row at one second: the status bar shows the time.
  auto& pron = p.getUtteranceEditor().getJaPronEditor();
  ASSERT_TRUE(pron.isShowing());
  const int oneSecond = pron.timeToX(static_cast<int64_t>(kTicks));
  ASSERT_TRUE(xdotool(at(pron, oneSecond, 10)));
  ASSERT_TRUE(pumpUntil([&] { return status->getInformationLabel().getText() == "00:01.000"; }, 3000))
      << status->getInformationLabel().getText();

  // The time-selection tool, then a drag on the ruler from 0.2 s to 0.8 s.
  ASSERT_TRUE(xdotool(at(p.getTimeSelectionToolButton(), 16, 16) + " click 1"));
  ASSERT_TRUE(pumpUntil([&] { return p.isTimeSelectionToolActive(); }, 3000));
  auto& ruler = p.getUtteranceEditor().getRuler();
  const int from = ruler.timeToX(static_cast<int64_t>(0.2 * kTicks)), to = ruler.timeToX(static_cast<int64_t>(0.8 * kTicks));
  ASSERT_TRUE(xdotool(at(ruler, from, 10) + " mousedown 1"));
  // The pointer goes in steps of 20 pixels with the button held, so that the ruler sees a drag and
  // not one jump. At 500 pixels per second the way is 300 pixels, or 15 steps.
  for (int x = from + 20; x <= to; x += 20) ASSERT_TRUE(xdotool(at(ruler, x, 10)));
  // The steps can stop short of the target when the distance isn't a multiple of 20, so the last
  // move goes exactly there.
  ASSERT_TRUE(xdotool(at(ruler, to, 10)));
  // Checked before the button is released: the range must already be active during the drag.
  ASSERT_TRUE(pumpUntil([&] { return p.getPlayRange().active; }, 3000));
  ASSERT_TRUE(xdotool("mouseup 1"));
  pumpFor(100);
  // Ticks per pixel, 54,000 at 500 pixels per second. The pointer can only stand on whole pixels,
  // so each end may be off by two of them, about 4 ms.
  const double pixel = 1.0 / p.getScale();
  EXPECT_LE(std::abs(static_cast<double>(p.getPlayRange().start) - 0.2 * kTicks), 2 * pixel);
  EXPECT_LE(std::abs(static_cast<double>(p.getPlayRange().end) - 0.8 * kTicks), 2 * pixel);
  // The ruler and the waveform show the range.
  EXPECT_TRUE(ruler.getStartHandle().isVisible());
  screenshot("user-time-selection");
  for (int tab = 0; tab < 6; ++tab) {
    p.setTab(tab);
    pumpFor(50);
    writeSnapshot(*editor, "user-editor-tab-" + juce::String(tab), "utterance_editor");
  }
}

}  // namespace
}  // namespace loquen::test

// The track strips: the clicked time, pasting audio clips, sentences and
// text at it, the clipboard rules of "Paste", dropped files (through the
// panel's drop areas), the box list kept across reorders, the headers'
// voice chooser and audio icon, and the time scroll bar's wheel setting.

#include "app/panels/track_panel/track_panel_fixture.h"
#include "data/clipboard.h"
#include "editor/command_ids.h"
#include "panels/track_panel/audio_track_file_drop_area.h"
#include "processor/loquen_processor.h"

namespace loquen::test {
namespace {

class TrackTimelinesTest : public TrackPanelTest {
 protected:
  void SetUp() override {
    TrackPanelTest::SetUp();
    for (int i = root().getNumTracks(); --i >= 0;) root().removeTrack(i, nullptr);
    speech = root().appendSpeechTrack(nullptr).asSpeechTrack();
    audio = root().appendAudioTrack(nullptr).asAudioTrack();
    settle();
  }
  TrackPanelImpl::SpeechTrackTimeline& speechStrip() {
    return dynamic_cast<TrackPanelImpl::SpeechTrackListItem&>(*panel().getListBox().getRowComponents()[0]).getSpeechTimeline();
  }
  TrackPanelImpl::AudioTrackTimeline& audioStrip() {
    return dynamic_cast<TrackPanelImpl::AudioTrackListItem&>(*panel().getListBox().getRowComponents()[1]).getAudioTimeline();
  }
  // A right click on the empty strip at a time: it sets the clicked time
  // on release and opens the strip's menu. (Left presses there go to the
  // time-selection layer above the strips.)
  bool rightClickAt(TrackPanelImpl::TrackTimeline& strip, double secondsAt) {
    const juce::Point<float> at(static_cast<float>(strip.timeToX(seconds(secondsAt))), 30.0f);
    {
      const ScopedModifiers held(juce::ModifierKeys::rightButtonModifier);
      mouse.press(strip, at, juce::ModifierKeys::rightButtonModifier);
    }
    mouse.release(strip, at);
    settle();
    return juce::PopupMenu::dismissAllActiveMenus();
  }
  void putOnClipboard(const juce::ValueTree& clips, const juce::String& text = {}) {
    ClipboardWriter writer(*editor->getClipboardHook());
    writer.writeText(text);
    if (clips.isValid()) writer.writeTree(clips);
  }
  static juce::ValueTree audioClips(std::initializer_list<double> lengths) {
    juce::ValueTree clips(ids::Clips);
    for (double length : lengths) {
      juce::ValueTree clip(ids::AudioClip);
      clip.setProperty(ids::start, "7.000", nullptr);
      clip.setProperty(ids::duration, juce::String(length, 3), nullptr);
      clip.setProperty(ids::path, "/nowhere/x.wav", nullptr);
      clip.setProperty(ids::track_name, "elsewhere", nullptr);
      clips.appendChild(clip, nullptr);
    }
    return clips;
  }
  bool pasteEnabled(juce::ApplicationCommandTarget& strip) {
    juce::ApplicationCommandInfo info(CommandIds::paste);
    strip.getCommandInfo(CommandIds::paste, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
  }
  bool paste(juce::ApplicationCommandTarget& strip) {
    return strip.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandIds::paste));
  }

  SpeechTrack speech;
  AudioTrack audio;
  MouseDriver mouse;
};

TEST_F(TrackTimelinesTest, ClickedTimeAndPastedAudioClips) {
  WindowHost window(host);
  auto& strip = audioStrip();
  // Nothing clicked yet: Paste is not performed.
  putOnClipboard(audioClips({2.0, 3.0, 1.0}));
  EXPECT_TRUE(pasteEnabled(strip));
  EXPECT_FALSE(paste(strip));
  // A right click before any left click sets the time on release (and opens the menu).
  EXPECT_TRUE(rightClickAt(strip, 10.0));
  ASSERT_TRUE(strip.getClickedTime().has_value());
  EXPECT_EQ(*strip.getClickedTime(), seconds(10.0));
  // Clips of 2, 3 and 1 s land at 10, 12 and 15 s, one edit, all selected.
  EXPECT_TRUE(paste(strip));
  ASSERT_EQ(audio.getNumClips(), 3);
  EXPECT_EQ(audio.getClip(0).getStartTime(), seconds(10.0));
  EXPECT_EQ(audio.getClip(1).getStartTime(), seconds(12.0));
  EXPECT_EQ(audio.getClip(2).getStartTime(), seconds(15.0));
  EXPECT_EQ(undo().getUndoDescription(), "Paste Audio Clip");
  settle();
  EXPECT_EQ(editor->getSelectedClips().size(), 3u);
  EXPECT_EQ(strip.getClipBoxes().size(), 3u);

  // Reordering keeps the same box objects.
  const auto before = strip.getClipBoxes();
  audio.getAudioClip(0).setStartTime(seconds(30.0), nullptr);
  settle();
  const auto after = strip.getClipBoxes();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2], before[0]);
  EXPECT_EQ(after[0], before[1]);
  EXPECT_EQ(after[1], before[2]);
}

TEST_F(TrackTimelinesTest, PasteRulesOfTheClipboard) {
  auto& sentences = speechStrip();
  auto& clips = audioStrip();
  // A "Clips" tree that mixes kinds: Paste is off on both strips.
  auto mixed = audioClips({1.0});
  mixed.appendChild(juce::ValueTree(ids::Utterance), nullptr);
  putOnClipboard(mixed);
  EXPECT_FALSE(pasteEnabled(sentences));
  EXPECT_FALSE(pasteEnabled(clips));
  // Audio clips: on audio strips only.
  putOnClipboard(audioClips({1.0}));
  EXPECT_FALSE(pasteEnabled(sentences));
  EXPECT_TRUE(pasteEnabled(clips));
  // Text: on speech strips only.
  putOnClipboard({}, "A");
  EXPECT_TRUE(pasteEnabled(sentences));
  EXPECT_FALSE(pasteEnabled(clips));
}

TEST_F(TrackTimelinesTest, PastedTextLines) {
  WindowHost window(host);
  config.setClipGapDuration(seconds(0.5));
  auto& strip = speechStrip();
  EXPECT_TRUE(rightClickAt(strip, 8.0));
  const int existing = speech.getNumClips();

  // A lone line end pastes nothing and makes no step.
  for (const char* text : {"\r", "\n", "\r\n"}) {
    putOnClipboard({}, text);
    const auto description = undo().getUndoDescription();
    EXPECT_TRUE(paste(strip));
    EXPECT_EQ(speech.getNumClips(), existing) << text;
    EXPECT_EQ(undo().getUndoDescription(), description);
  }

  // A, an empty line, B: three sentences in a row, B after A and the gap.
  putOnClipboard({}, "A\r\n\r\nB\r\n");
  EXPECT_TRUE(paste(strip));
  EXPECT_EQ(undo().getUndoDescription(), "Paste Text");
  ASSERT_EQ(speech.getNumClips(), existing + 3);
  settle();
  const auto selected = editor->getSelectedClips();
  ASSERT_EQ(selected.size(), 3u);
  const Utterance a(selected[0]), empty(selected[1]), b(selected[2]);
  EXPECT_EQ(a.getText(), "A");
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(b.getText(), "B");
  EXPECT_EQ(speech.indexOfClip(empty), speech.indexOfClip(a) + 1);
  EXPECT_EQ(speech.indexOfClip(b), speech.indexOfClip(empty) + 1);
  EXPECT_EQ(a.getStartTime(), seconds(8.0));
  EXPECT_EQ(b.getStartTime(), a.getStartTime() + a.getDuration() + seconds(0.5));

  // Two trailing line ends: the word and one empty sentence.
  undo().undo();
  putOnClipboard({}, "C\r\n\r\n");
  EXPECT_TRUE(paste(strip));
  EXPECT_EQ(speech.getNumClips(), existing + 2);
}

TEST_F(TrackTimelinesTest, DroppedFilesFollowEachOther) {
  const auto folder = juce::File::createTempFile("track-drop");
  ASSERT_TRUE(folder.createDirectory());
  const auto good = folder.getChildFile("one-second.wav");
  {
    juce::WavAudioFormat wav;
    auto stream = good.createOutputStream();
    ASSERT_NE(stream, nullptr);
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.release(), 48000.0, 1, 16, {}, 0));
    ASSERT_NE(writer, nullptr);
    juce::AudioBuffer<float> second(1, 48000);
    for (int i = 0; i < 48000; ++i) second.setSample(0, i, 0.5f * std::sin(i * 0.0576f));
    writer->writeFromAudioSampleBuffer(second, 0, 48000);
  }
  const auto corrupt = folder.getChildFile("corrupt.wav");
  ASSERT_TRUE(corrupt.replaceWithText("RIFF this is not audio"));

  WindowHost window(host);
  const auto& areas = panel().getDropAreas();
  ASSERT_EQ(areas.size(), 1u);
  auto& area = *areas.front();
  EXPECT_TRUE(area.isVisible());
  EXPECT_TRUE(area.isInterestedInFileDrag({good.getFullPathName()}));
  // A drop at 4 s: the corrupt file is skipped, the good one lands there, a second copy after it.
  auto& strip = audioStrip();
  const auto at = area.getLocalPoint(&strip, juce::Point<int>(strip.timeToX(seconds(4.0)), 10));
  area.filesDropped({corrupt.getFullPathName(), good.getFullPathName(), good.getFullPathName()}, at.x, at.y);
  ASSERT_EQ(audio.getNumClips(), 2);
  EXPECT_EQ(audio.getClip(0).getStartTime(), seconds(4.0));
  EXPECT_EQ(audio.getClip(0).getDuration(), seconds(1.0));
  EXPECT_EQ(audio.getClip(1).getStartTime(), seconds(5.0));
  EXPECT_EQ(undo().getUndoDescription(), "Import Audio File");
  folder.deleteRecursively();
}

TEST_F(TrackTimelinesTest, HeadersShowTheVoiceChooserAndTheAudioIcon) {
  auto& speechRow = dynamic_cast<TrackPanelImpl::SpeechTrackListItem&>(*panel().getListBox().getRowComponents()[0]);
  auto* chooser = speechRow.getSpeechHeader().getVoiceChooser();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->getBounds(), juce::Rectangle<int>(0, 0, 108, 64));
  auto& audioHeader = dynamic_cast<TrackPanelImpl::AudioTrackHeader&>(panel().getListBox().getRowComponents()[1]->getHeader());
  EXPECT_EQ(audioHeader.getIcon().getBounds(), juce::Rectangle<int>(0, 0, 200, 112));
  // A header narrower than 108 gives all of it to the chooser column.
  speechRow.getSpeechHeader().setSize(90, 64);
  EXPECT_EQ(chooser->getBounds(), juce::Rectangle<int>(0, 0, 90, 64));
  EXPECT_LE(speechRow.getHeader().getNameLabel().getWidth(), 4);
}

TEST_F(TrackTimelinesTest, WheelOverTheTimeScrollBar) {
  WindowHost window(host);
  auto& bar = panel().getTimeScrollBar();
  const auto middle = bar.getLocalBounds().getCentre().toFloat();
  // Without the setting a vertical wheel leaves the timelines where they are.
  config.setVerticalWheelOnHorizontalScrollbar(false);
  mouse.wheel(bar, middle, 0.0f, -0.5f);
  settle();
  EXPECT_EQ(bar.getCurrentRangeStart(), 0.0);
  // With it, the timelines scroll sideways, and with Ctrl the wheel zooms.
  config.setVerticalWheelOnHorizontalScrollbar(true);
  mouse.wheel(bar, middle, 0.0f, -0.5f);
  settle();
  EXPECT_GT(bar.getCurrentRangeStart(), 0.0);
  const double scale = panel().getScale();
  {
    const ScopedModifiers ctrl(juce::ModifierKeys::ctrlModifier);
    mouse.wheel(bar, middle, 0.0f, 0.5f);
  }
  settle();
  EXPECT_NE(panel().getScale(), scale);
}

}  // namespace
}  // namespace loquen::test

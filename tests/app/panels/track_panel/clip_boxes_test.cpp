// Clip boxes on the track strips, driven through the window's peer: the
// selection gestures, dragging in time and across tracks as one edit with
// its limits and the language rule, the box colours and the progress of a
// half-synthesised sentence, and the coalesced waveform refresh.

#include "app/panels/track_panel/track_panel_fixture.h"
#include "app/ui/test_look_and_feel.h"
#include "panels/track_panel/clip_box.h"
#include "panels/track_panel/intertrack_dragger.h"
#include "processor/loquen_processor.h"

namespace loquen::test {
namespace {

class ClipBoxesTest : public TrackPanelTest {
 protected:
  void SetUp() override {
    TrackPanelTest::SetUp();
    for (int i = root().getNumTracks(); --i >= 0;) root().removeTrack(i, nullptr);
    panel().setLookAndFeel(&lookAndFeel);
  }
  void TearDown() override {
    panel().setLookAndFeel(nullptr);
    TrackPanelTest::TearDown();
  }

  AudioTrack audioTrack() {
    const AudioTrack track = root().appendAudioTrack(nullptr).asAudioTrack();
    settle();
    return track;
  }
  AudioClip audioClip(const AudioTrack& track, double start, double length) {
    juce::ValueTree clip(ids::AudioClip);
    clip.setProperty(ids::start, juce::String(start, 3), nullptr);
    clip.setProperty(ids::duration, juce::String(length, 3), nullptr);
    clip.setProperty(ids::path, "C:\\a\\b\\voice.wav", nullptr);
    auto clips = track.getTree().getChildWithName(ids::Clips);
    clips.appendChild(clip, nullptr);
    settle();
    return track.getAudioClip(clips.indexOf(clip));
  }
  // A speech track whose sentences have analysed data and the given starts
  // and lengths (seconds); `language` with a voice of that language.
  SpeechTrack speechTrack(const juce::String& language, std::initializer_list<std::pair<double, double>> sentences) {
    const SpeechTrack track = root().appendSpeechTrack(nullptr).asSpeechTrack();
    auto clips = track.getTree().getChildWithName(ids::Clips);
    clips.removeAllChildren(nullptr);
    if (language.isNotEmpty()) {
      auto trackTree = track.getTree();
      trackTree.setProperty(ids::lang, language, nullptr);
      juce::ValueTree voice(ids::Voice);
      voice.setProperty(ids::speaker, "voice-" + language, nullptr);
      voice.setProperty(ids::name, language + ".voice", nullptr);
      voice.setProperty(ids::version, "1.0", nullptr);
      trackTree.appendChild(voice, nullptr);
    }
    for (const auto& [start, length] : sentences) {
      juce::ValueTree sentence(ids::Utterance);
      sentence.setProperty(ids::text, "x", nullptr);
      sentence.setProperty(ids::start, juce::String(start, 3), nullptr);
      sentence.getOrCreateChildWithName(ids::PhonemeOriginalDuration, nullptr)
          .setProperty(ids::values, juce::String(length, 3), nullptr);
      sentence.getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, "<plml/>", nullptr);
      clips.appendChild(sentence, nullptr);
    }
    settle();
    return track;
  }
  void installSpeakers() {
    std::vector<SpeakerInformation_V2> speakers;
    for (const char* language : {"ja_JP", "en_US"}) {
      VoiceInformation_V2 voice;
      voice.fileName = juce::String(language) + ".voice";
      voice.version = "1.0";
      SpeakerInformation_V2 speaker;
      speaker.speakerName = juce::String("voice-") + language;
      speaker.language = language;
      speaker.voices = {voice};
      speakers.push_back(speaker);
    }
    processor->setSpeakers(speakers);
  }

  TrackPanelImpl::ClipBox& boxOf(const Clip& clip) {
    for (auto* row : panel().getListBox().getRowComponents())
      if (auto* box = row->getTimeline().findBoxFor(clip)) return *box;
    throw std::runtime_error("no box");
  }
  // The middle of a clip's box in panel coordinates.
  juce::Point<float> middleOf(const Clip& clip) {
    auto& box = boxOf(clip);
    return panel().getLocalArea(&box, box.getLocalBounds()).getCentre().toFloat();
  }
  void select(std::vector<Clip> clips) {
    editor->setSelectedClips(clips);
    settle();
  }
  std::vector<juce::ValueTree> selectedTrees() {
    std::vector<juce::ValueTree> trees;
    for (const auto& clip : editor->getSelectedClips()) trees.push_back(clip.getTree());
    return trees;
  }
  // Press, drag by (dx, dy) in steps, release; pumped between the events as
  // the message loop would.
  void dragBy(const Clip& clip, float dx, float dy, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier) {
    const auto from = middleOf(clip);
    mouse.press(panel(), from, buttons);
    settle();
    for (int step = 1; step <= 4; ++step) {
      mouse.drag(panel(), from + juce::Point<float>(dx * step / 4, dy * step / 4));
      pumpFor(5);
    }
    mouse.release(panel(), from + juce::Point<float>(dx, dy));
    settle();
  }

  TestLookAndFeel lookAndFeel;
  MouseDriver mouse;
};

TEST_F(ClipBoxesTest, DraggingAGroupInTimeStopsAtTheProjectEdgesAndUndoesInOneStep) {
  const auto track = audioTrack();
  const auto first = audioClip(track, 2.0, 1.0), second = audioClip(track, 5.0, 1.0);
  WindowHost window(host);
  select({first, second});
  // 5 s to the left at 50 px/s: the earliest clip stops at 0, the other keeps its distance.
  dragBy(first, -250.0f, 0.0f);
  EXPECT_EQ(first.getStartTime(), 0);
  EXPECT_EQ(second.getStartTime(), seconds(3.0));
  EXPECT_EQ(undo().getUndoDescription(), "Change Track/Change Start Time");
  EXPECT_FALSE(panel().getIntertrackDragger().isVisible());
  EXPECT_EQ(&boxOf(first), panel().getListBox().getRowComponents()[0]->getTimeline().findBoxFor(first));
  EXPECT_EQ(boxOf(first).getParentComponent(), &panel().getListBox().getRowComponents()[0]->getTimeline());
  undo().undo();
  settle();
  EXPECT_EQ(first.getStartTime(), seconds(2.0));
  EXPECT_EQ(second.getStartTime(), seconds(5.0));

  // A clip ending at 59:59 stops with its end at 60:00.
  const auto late = audioClip(track, 3598.0, 1.0);
  panel().setVisibleTimeStart(seconds(3590.0), juce::sendNotificationSync);
  settle();
  select({late});
  dragBy(late, 200.0f, 0.0f);
  EXPECT_EQ(late.getStartTime(), seconds(3599.0));
}

TEST_F(ClipBoxesTest, PlainShiftAndCtrlClicks) {
  const auto track = audioTrack();
  std::vector<AudioClip> clips;
  for (int i = 0; i < 5; ++i) clips.push_back(audioClip(track, 1.0 + 2.0 * i, 1.0));
  const auto tree = [&](int i) { return clips[i].getTree(); };
  WindowHost window(host);

  // A plain click on one of several selected keeps the group while pressed
  // (the clicked clip first) and leaves it alone on release.
  select({clips[0], clips[1], clips[2]});
  mouse.press(panel(), middleOf(clips[1]));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(1), tree(0), tree(2)}));
  mouse.release(panel(), middleOf(clips[1]));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(1)}));

  // Shift after a run: from the run's start to the clicked clip.
  select({clips[0], clips[1]});
  auto held = std::make_unique<ScopedModifiers>(juce::ModifierKeys::shiftModifier);
  mouse.click(panel(), middleOf(clips[3]));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(3), tree(0), tree(1), tree(2)}));
  // Shift before every selected clip: from it to the end of the first run after it.
  select({clips[2], clips[3]});
  mouse.click(panel(), middleOf(clips[0]));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(0), tree(1), tree(2), tree(3)}));
  // With Ctrl too, the earlier selection stays.
  select({clips[4]});
  held.reset();
  held = std::make_unique<ScopedModifiers>(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
  mouse.click(panel(), middleOf(clips[2]));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(2), tree(4), tree(3)}));

  // Ctrl on the only selected clip keeps it; on an unselected one puts it first.
  held.reset();
  held = std::make_unique<ScopedModifiers>(juce::ModifierKeys::ctrlModifier);
  select({clips[1]});
  mouse.click(panel(), middleOf(clips[1]));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(1)}));
  mouse.click(panel(), middleOf(clips[3]));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(3), tree(1)}));
  // Ctrl on a selected clip of several takes it out; a Ctrl press never drags.
  mouse.press(panel(), middleOf(clips[1]));
  mouse.drag(panel(), middleOf(clips[1]) + juce::Point<float>(40.0f, 0.0f));
  mouse.release(panel(), middleOf(clips[1]) + juce::Point<float>(40.0f, 0.0f));
  settle();
  EXPECT_EQ(selectedTrees(), (std::vector<juce::ValueTree>{tree(3)}));
  EXPECT_EQ(clips[1].getStartTime(), seconds(3.0));
}

TEST_F(ClipBoxesTest, DraggingAcrossTracksInOneEdit) {
  installSpeakers();
  const auto japanese = speechTrack("ja_JP", {{1.0, 1.0}, {4.0, 1.0}});
  const auto japaneseToo = speechTrack("ja_JP", {});
  const auto english = speechTrack("en_US", {});
  const auto audio = audioTrack();
  const auto otherAudio = audioTrack();
  const auto clip = audioClip(audio, 2.0, 1.0);
  const auto sentence = japanese.getUtterance(0);
  panel().setBounds(0, 0, 900, 400);
  host.setSize(900, 400);
  WindowHost window(host);
  settle();

  // Down one row onto a track of the same language, 2 s later: one edit moves it.
  select({sentence});
  dragBy(sentence, 100.0f, 64.0f);
  EXPECT_EQ(japaneseToo.indexOfClip(sentence), 0);
  EXPECT_EQ(sentence.getStartTime(), seconds(3.0));
  EXPECT_EQ(lookAndFeel.alertSounds, 0);
  EXPECT_EQ(undo().getUndoDescription(), "Change Track/Change Start Time");
  undo().undo();
  settle();
  EXPECT_EQ(japanese.indexOfClip(sentence), 0);
  EXPECT_EQ(sentence.getStartTime(), seconds(1.0));

  // Onto a track of another language: the time changes only, one alert and
  // one notice for the release.
  select({sentence});
  dragBy(sentence, 50.0f, 128.0f);
  EXPECT_EQ(japanese.indexOfClip(sentence), 0);
  EXPECT_EQ(english.getNumClips(), 0);
  EXPECT_EQ(sentence.getStartTime(), seconds(2.0));
  EXPECT_EQ(lookAndFeel.alertSounds, 1);
  EXPECT_EQ(host.messages,
            juce::StringArray("2 " + TRANS("Sentences cannot be moved to a track with a different language.")));

  // An audio clip onto the next audio track comes back as its new node in the selection.
  select({clip});
  dragBy(clip, 0.0f, 64.0f);
  ASSERT_EQ(otherAudio.getNumClips(), 1);
  EXPECT_EQ(audio.getNumClips(), 0);
  ASSERT_EQ(editor->getSelectedClips().size(), 1u);
  EXPECT_EQ(editor->getSelectedClips()[0].getTree(), otherAudio.getClip(0).getTree());
  undo().undo();
  settle();
  EXPECT_EQ(audio.getNumClips(), 1);
  EXPECT_EQ(otherAudio.getNumClips(), 0);
  ASSERT_EQ(editor->getSelectedClips().size(), 1u);
  EXPECT_EQ(editor->getSelectedClips()[0].getTree(), audio.getClip(0).getTree());

  // A right-button drag moves and opens no menu.
  select({audio.getClip(0)});
  dragBy(audio.getClip(0), 50.0f, 0.0f, juce::ModifierKeys::rightButtonModifier);
  EXPECT_EQ(audio.getClip(0).getStartTime(), seconds(3.0));
  EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
  // A right click opens the clip's menu.
  mouse.press(panel(), middleOf(audio.getClip(0)), juce::ModifierKeys::rightButtonModifier);
  mouse.release(panel(), middleOf(audio.getClip(0)));
  settle();
  EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
  settle();
}

TEST_F(ClipBoxesTest, StateColoursProgressAndCoalescedRefresh) {
  const auto track = speechTrack({}, {{1.0, 2.048}});
  const auto sentence = track.getUtterance(0);
  lookAndFeel.useProbeColours({1133, 1139, 1145, 1149, 1135, 1136, 1141, 1142});
  auto& box = boxOf(sentence);
  const auto probe = [&](int y) {
    auto image = box.createComponentSnapshot(box.getLocalBounds());
    return image.getPixelAt(2, y);
  };
  select({});
  EXPECT_EQ(probe(10), TestLookAndFeel::probeColour(1133));
  setProperty(sentence, ids::disable, true, nullptr);
  select({sentence});
  EXPECT_EQ(box.getStateIndex(), 3);
  EXPECT_EQ(probe(10), TestLookAndFeel::probeColour(1149));

  // Half of the sentence's audio: a progress bar over half the width in the
  // loading colour; all of it: the full width in the complete colour.
  const int n = 48000 * 2048 / 1000;
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(1, n);
  audio->samples.clear();
  audio->sampleRate = 48000.0;
  audio->validEnd = n / 2;
  processor->getAudioCacheManager().setAudio(sentence.getTree(), audio, 1);
  box.updateThumbnail();
  EXPECT_EQ(box.getProgressWidth(), box.getWidth() / 2);
  EXPECT_FALSE(box.isThumbnailComplete());
  EXPECT_EQ(probe(box.getHeight() - 2), TestLookAndFeel::probeColour(1141));
  auto full = std::make_shared<ClipAudioBuffer>(*audio);
  full->validEnd = n;
  processor->getAudioCacheManager().setAudio(sentence.getTree(), full, 2);
  box.updateThumbnail();
  EXPECT_EQ(box.getProgressWidth(), box.getWidth());
  EXPECT_TRUE(box.isThumbnailComplete());
  EXPECT_EQ(probe(box.getHeight() - 2), TestLookAndFeel::probeColour(1142));

  // Two audio changes within 100 ms give one reload.
  settle();
  pumpFor(150);
  const int loads = box.getThumbnailLoads();
  auto& listener = dynamic_cast<TrackPanelImpl::UtteranceBox&>(box);
  listener.clipAudioChanged(sentence);
  listener.clipAudioChanged(sentence);
  pumpFor(250);
  EXPECT_EQ(box.getThumbnailLoads(), loads + 1);
}

// A sine burst of `length` seconds, `done` of it written.
std::shared_ptr<ClipAudioBuffer> sineAudio(double length, double done, float frequency) {
  const int n = static_cast<int>(length * 48000.0);
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(1, n);
  for (int i = 0; i < n; ++i) {
    const float envelope = std::sin(juce::MathConstants<float>::pi * static_cast<float>(i) / static_cast<float>(n));
    audio->samples.setSample(0, i, 0.8f * envelope * std::sin(frequency * static_cast<float>(i) / 48000.0f));
  }
  audio->sampleRate = 48000.0;
  audio->validEnd = static_cast<int>(n * done / length);
  return audio;
}

TEST_F(ClipBoxesTest, SnapshotsOfAThreeTrackPanelInBothThemes) {
  installSpeakers();
  const auto japanese = speechTrack("ja_JP", {{0.5, 1.5}, {2.5, 2.0}, {5.0, 1.2}});
  const auto english = speechTrack("en_US", {{1.0, 2.5}, {4.0, 2.0}});
  const auto audio = audioTrack();
  const auto clip = audioClip(audio, 1.5, 4.0);
  auto& cache = processor->getAudioCacheManager();
  int version = 1;
  for (int i = 0; i < japanese.getNumClips(); ++i)
    cache.setAudio(japanese.getClip(i).getTree(), sineAudio(japanese.getClip(i).getDurationSeconds(), 9.0, 900.0f), version++);
  cache.setAudio(english.getClip(0).getTree(), sineAudio(2.5, 2.5, 700.0f), version++);
  cache.setAudio(english.getClip(1).getTree(), sineAudio(2.0, 1.0, 700.0f), version++);
  cache.setAudio(clip.getTree(), sineAudio(4.0, 4.0, 300.0f), version++);
  panel().setBounds(0, 0, 900, 260);
  host.setSize(900, 260);
  WindowHost window(host);
  for (auto* row : panel().getListBox().getRowComponents())
    for (auto* box : row->getTimeline().getClipBoxes()) box->updateThumbnail();
  select({japanese.getClip(1), clip});
  panel().setTimeSelection({seconds(3.0), seconds(4.5)}, true);
  for (int mode : {0, 1}) {
    config.setColorMode(mode);
    lookAndFeel.setDarkMode(mode == 0);
    panel().sendLookAndFeelChange();
    settle();
    const auto file = writeSnapshot(panel(), mode == 0 ? "three-tracks-dark" : "three-tracks-light", "track_panel");
    EXPECT_TRUE(file.existsAsFile());
  }
}

TEST_F(ClipBoxesTest, AudioClipLabelIsTheFileName) {
  EXPECT_EQ(TrackPanelImpl::AudioClipBox::fileNameOf("C:\\a\\b\\voice.wav"), "voice.wav");
  EXPECT_EQ(TrackPanelImpl::AudioClipBox::fileNameOf("/home/u/take 2.flac"), "take 2.flac");
  EXPECT_EQ(TrackPanelImpl::AudioClipBox::fileNameOf("plain.ogg"), "plain.ogg");
}

}  // namespace
}  // namespace loquen::test

#include "panels/track_panel/timeline_cursor.h"
#include "processor/simple_audio_processor_player.h"
#include "processor/test_output_device_type.h"

namespace loquen::test {
namespace {

// The mix played through the "Test Output" device: the cursor keeps the
// play position at seven eighths of the width while it passes there, and
// brings the view back when the position lies left of it.
TEST_F(ClipBoxesTest, PlayCursorFollowsThePlaybackOfTheTestOutputDevice) {
  const auto track = audioTrack();
  const auto clip = audioClip(track, 0.0, 30.0);
  processor->getAudioCacheManager().setAudio(clip.getTree(), sineAudio(30.0, 30.0, 440.0f), 1);
  processor->updateProjectLength();
  WindowHost window(host);
  panel().getZoomSlider().setValue(1000.0 / kTicks, juce::sendNotificationSync);
  settle();

  juce::AudioDeviceManager devices;
  devices.addAudioDeviceType(std::make_unique<TestOutputDeviceType>());
  devices.setCurrentAudioDeviceType(TestOutputDeviceType::kTypeName, true);
  juce::AudioDeviceManager::AudioDeviceSetup setup;
  setup.outputDeviceName = TestOutputDeviceType::kDeviceName;
  setup.sampleRate = 48000.0;
  setup.bufferSize = 480;
  ASSERT_EQ(devices.initialise(0, 2, nullptr, false, TestOutputDeviceType::kDeviceName, &setup), juce::String());
  // The host's play head of a standalone run: stopped; the editor's mix player plays.
  struct HostHead : juce::AudioPlayHead {
    juce::Optional<PositionInfo> getPosition() const override {
      PositionInfo info;
      info.setTimeInSamples(0);
      info.setTimeInSeconds(0.0);
      info.setIsPlaying(false);
      return info;
    }
  } hostHead;
  processor->setPlayHead(&hostHead);
  SimpleAudioProcessorPlayer player;
  player.setProcessor(processor.get());
  devices.addAudioCallback(&player);
  ASSERT_TRUE(pumpUntil([&] { return processor->getPlaybackSampleRate() == 48000.0; }, 5000));

  auto& cursor = panel().getPlayCursor();
  const auto playSeconds = [&] { return processor->getPositionInfo().getTimeInSeconds().orFallback(0.0); };
  const auto viewStartSeconds = [&] { return static_cast<double>(panel().getVisibleTimeRange().getStart()) / kTicks; };
  const double widthSeconds = cursor.getWidth() / 1000.0;
  editor->getMixPlayer().setPositionInSeconds(0.0);
  editor->getMixPlayer().play();
  // Past seven eighths of the view: the view follows.
  ASSERT_TRUE(pumpUntil([&] { return viewStartSeconds() > 0.2; }, 20000));
  cursor.timerCallback();
  const double lead = playSeconds() - viewStartSeconds();
  EXPECT_NEAR(lead, widthSeconds * 7.0 / 8.0, 0.05);
  // The view moved ahead of the position: it jumps back to it.
  panel().setVisibleTimeStart(static_cast<juce::int64>((playSeconds() + 5.0) * kTicks), juce::sendNotificationSync);
  cursor.timerCallback();
  EXPECT_NEAR(viewStartSeconds(), playSeconds(), 0.05);
  editor->getMixPlayer().stop();
  devices.removeAudioCallback(&player);
  player.setProcessor(nullptr);
  devices.closeAudioDevice();
  processor->setPlayHead(nullptr);
}

}  // namespace
}  // namespace loquen::test

// The players: sentence preview waiting for synthesis (or not, when the
// voice failed), stereo and mono levels, playback driven by the Test Output
// device, rate carry-over of the editor's players, and processor swaps of
// the device callback.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "data/text_analyzer.h"
#include "processor/editor_audio_processors.h"
#include "processor/simple_audio_processor_player.h"
#include "processor/test_output_device_type.h"

namespace loquen::test {
namespace {

// The application's play head: a stopped transport at 0.
class StoppedPlayHead : public juce::AudioPlayHead {
 public:
  // The times in PositionInfo are optional, so 0 is set explicitly; left out, they would read as
  // unknown rather than as the start.
  juce::Optional<PositionInfo> getPosition() const override {
    PositionInfo info;
    info.setTimeInSamples(0);
    info.setTimeInSeconds(0.0);
    info.setIsPlaying(false);
    return info;
  }
};

// Gives each test a processor prepared at 48,000 Hz with blocks of 4800 samples, 0.1 s each, and a
// host that stands still, so that what is heard comes from the editor's players.
class AudioPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processor.setPlayHead(&hostHead);
    processor.prepareToPlay(48000.0, 4800);
  }
  // Detaches the play head, which the processor refers to by pointer, before the members are
  // destroyed.
  void TearDown() override { processor.setPlayHead(nullptr); }

  // The editor's players are made without the project lock, as the editor
  // makes them: the audio callback takes a player's lock before the
  // project's, so the other order would be a potential deadlock.
  EditorAudioProcessors& makePlayers() { return processor.createEditorAudioProcessors(); }

  // Needs makePlayers() first, since the players are dereferenced unchecked. The sentence is set
  // before play(), so the first block already has something to render.
  void startPreview(const juce::ValueTree& sentence) {
    EditorAudioProcessors& players = *processor.getEditorAudioProcessors();
    players.sentenceProcessor.setUtterance(
        Utterance(DataNode::fromTree(&processor, sentence, ids::Utterance, &processor.getProjectLock())));
    // Ten seconds at 48,000 Hz, meant to be longer than the short test sentences.
    players.sentencePlayer.setPlayRange({0, 48000 * 10}, false);
    players.sentencePlayer.play();
  }

  // Declared before the processor and therefore destroyed after it.
  StoppedPlayHead hostHead;
  LoquenProcessor processor{nullptr, nullptr};
};

TEST_F(AudioPlayersTest, APreviewStartedBeforeSynthesisPlaysEachBlockAsItArrives) {
  if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
  installTestVoice(processor);
  // Comes before the locked block below, because the players must be made without the project
  // lock.
  makePlayers();
  juce::ValueTree sentence;
  {
    // Held over adding the sentence, starting its preview and looking in the cache, so the three
    // act as one step on the project.
    const juce::ScopedLock held(processor.getProjectLock());
    sentence = addSpeechTrack(processor, "A", utf8Texts({"今日は晴れです。"})).getChildWithName(ids::Clips).getChild(0);
    startPreview(sentence);
    EXPECT_EQ(processor.getAudioCacheManager().getSourceAudio(sentence).first, nullptr) << "nothing synthesised yet";
  }
  std::vector<float> left, right;
  juce::MidiBuffer midi;
  // Six blocks make 28,800 samples, or 0.6 s. They are rendered without pausing for synthesis: a
  // block returned as silence because its audio was late would differ from the finished audio
  // below.
  for (int block = 0; block < 6; ++block) {
    juce::AudioBuffer<float> buffer(2, 4800);
    processor.processBlock(buffer, midi);
    left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + 4800);
    right.insert(right.end(), buffer.getReadPointer(1), buffer.getReadPointer(1) + 4800);
  }
  // Fetched only after rendering, so that the preview itself has to cope with audio that is still
  // being made.
  const auto audio = waitForAudio(processor, sentence);
  ASSERT_NE(audio, nullptr);
  const int n = std::min(static_cast<int>(left.size()), audio->samples.getNumSamples());
  // At least part of a second block must be compared, or the passage from one block to the next
  // would go untested.
  ASSERT_GT(n, 4800);
  double worst = 0.0;
  for (int i = 0; i < n; ++i) {
    // A mono sentence goes to both sides at 1/√2, which keeps the total power: a sample of 0.5 is
    // expected as about 0.3536 left and right.
    const double expected = audio->samples.getSample(0, i) * 0.70710677;
    worst = std::max(
        {worst, std::abs(left[static_cast<size_t>(i)] - expected), std::abs(right[static_cast<size_t>(i)] - expected)});
  }
  EXPECT_LT(worst, 1e-6);
  // Guards the comparison above, which two silent signals would also pass.
  EXPECT_GT(audio->samples.getMagnitude(0, 0, n), 0.001f);

  // A mono device hears the sentence at full level.
  EditorAudioProcessors* players = processor.getEditorAudioProcessors();
  // The six blocks have moved the player on, so it goes back to 0 for the first samples to line up
  // with the audio again.
  players->sentencePlayer.setPositionInSamples(0);
  players->sentencePlayer.play();
  juce::AudioBuffer<float> mono(1, 4800);
  processor.processBlock(mono, midi);
  // A step of 97 checks 50 of the 4800 samples, here without the 0.7071 factor.
  for (int i = 0; i < 4800; i += 97) EXPECT_NEAR(mono.getSample(0, i), audio->samples.getSample(0, i), 1e-6);
}

TEST_F(AudioPlayersTest, APreviewOfASentenceWhoseVoiceFailedIsSilentAtOnce) {
  if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
  installTestVoice(processor, "00000000000000000000000000000000");
  juce::ValueTree track = testVoiceTrack();
  juce::ValueTree sentence(ids::Utterance);
  sentence.setProperty(ids::text, "x", nullptr);
  juce::ValueTree data(ids::SynthesisData);
  // The analysis is stored in the sentence before it joins the project, so the sentence arrives
  // with its synthesis data in place.
  data.setProperty(ids::data, processor.getTextAnalyzer("ja_JP")->analyze(juce::String::fromUTF8("晴れ。"), {}),
                   nullptr);
  sentence.appendChild(data, nullptr);
  track.getOrCreateChildWithName(ids::Clips, nullptr).appendChild(sentence, nullptr);
  {
    // The tree is attached under the project lock, and the scope ends before makePlayers(), which
    // must run without it.
    const juce::ScopedLock held(processor.getProjectLock());
    processor.getProjectHolder().getChild(0).getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
  }
  // The failure has to be known before the preview starts; until then a block might still wait for
  // audio. Up to 10 s are allowed for it.
  ASSERT_TRUE(pumpUntil([&] { return processor.isSynthesisBlocked(sentence); }, 10000));
  makePlayers();
  startPreview(sentence);
  juce::MidiBuffer midi;
  const double begin = juce::Time::getMillisecondCounterHiRes();
  for (int block = 0; block < 5; ++block) {
    juce::AudioBuffer<float> buffer(2, 4800);
    processor.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, 4800), 0.0f);
  }
  // Five blocks hold 500 ms of sound, so staying below that means rendering faster than real time.
  EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - begin, 500.0) << "five blocks without waiting";
  // The mix does not wait for it either.
  const double mixBegin = juce::Time::getMillisecondCounterHiRes();
  // One second in two channels, which must also be silent and return within 200 ms.
  EXPECT_EQ(processor.renderMix(0, 48000, 2, true).getMagnitude(0, 48000), 0.0f);
  EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - mixBegin, 200.0);
}

TEST_F(AudioPlayersTest, TheTestOutputDeviceDrivesPlaybackAtItsRate) {
  // A project of one audio clip, one second long, already decoded.
  juce::ValueTree track(ids::AudioTrack);
  // Start and duration are stored as text in seconds. The audio is put in the cache by hand, so no
  // file is decoded.
  juce::ValueTree clip(ids::AudioClip);
  clip.setProperty(ids::start, "0.000", nullptr);
  clip.setProperty(ids::duration, "1.000", nullptr);
  track.getOrCreateChildWithName(ids::Clips, nullptr).appendChild(clip, nullptr);
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(1, 48000);
  audio->samples.clear();
  audio->samples.setSample(0, 100, 0.5f);
  audio->sampleRate = 48000.0;
  audio->validEnd = 48000;
  processor.getAudioCacheManager().setAudio(clip, audio, 0);
  processor.getProjectHolder().getChild(0).getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
  processor.updateProjectLength();
  // The end is walked at its next read on the message thread; the editor's
  // Play command reads it before it starts the mix, so the audio thread
  // renders up to the new end.
  ASSERT_EQ(processor.getProjectLength(), kTicksPerSecond);

  EditorAudioProcessors& players = processor.createEditorAudioProcessors();
  // The second from 1 s to 2 s at 48,000 Hz. It is set before the device opens, so the change to
  // 44,100 Hz has a range to convert.
  players.mixPlayer.setPlayRange({48000, 96000}, false);

  SimpleAudioProcessorPlayer player;
  juce::AudioDeviceManager devices;
  devices.addAudioDeviceType(std::make_unique<TestOutputDeviceType>());
  devices.setCurrentAudioDeviceType(TestOutputDeviceType::kTypeName, true);
  juce::AudioDeviceManager::AudioDeviceSetup setup;
  setup.outputDeviceName = TestOutputDeviceType::kDeviceName;
  setup.sampleRate = 44100.0;
  // 441 samples at 44,100 Hz are 10 ms a block.
  setup.bufferSize = 441;
  // No inputs and two outputs; an empty string means the device opened.
  ASSERT_EQ(devices.initialise(0, 2, nullptr, false, TestOutputDeviceType::kDeviceName, &setup), juce::String());
  ASSERT_NE(devices.getCurrentAudioDevice(), nullptr);
  EXPECT_EQ(devices.getCurrentAudioDevice()->getCurrentSampleRate(), 44100.0);

  // The processor is in place before the callback is added, so it is there when the device starts
  // the player and passes on its rate.
  player.setProcessor(&processor);
  devices.addAudioCallback(&player);
  // The device rate reached the processor and the play range followed it.
  ASSERT_TRUE(pumpUntil([&] { return processor.getPlaybackSampleRate() == 44100.0; }, 2000));
  ASSERT_TRUE(players.mixPlayer.getPlayRange().has_value());
  // The times stay and the sample numbers change: 48,000 × 44,100 / 48,000 = 44,100, and 96,000
  // becomes 88,200.
  EXPECT_EQ(players.mixPlayer.getPlayRange()->getStart(), 44100);
  EXPECT_EQ(players.mixPlayer.getPlayRange()->getEnd(), 88200);

  players.mixPlayer.setPositionInSamples(0);
  players.mixPlayer.play();
  // The manager hands out the general device type; the block counter belongs to TestOutputDevice.
  auto* device = dynamic_cast<TestOutputDevice*>(devices.getCurrentAudioDevice());
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return device->getBlocksRendered() > 5; }, 2000)) << device->getBlocksRendered();

  ASSERT_TRUE(pumpUntil(
      [&] {
        const auto time = processor.getPositionInfo().getTimeInSamples();
        // 8820 samples are 0.2 s at 44,100 Hz, or 20 device blocks. The time is optional, so it is
        // tested before it is read.
        return time && *time >= 8820;
      },
      3000));
  EXPECT_TRUE(processor.getPositionInfo().getIsPlaying());
  // It ends at the project's end.
  ASSERT_TRUE(pumpUntil([&] { return !players.mixPlayer.isPlaying(); }, 3000));
  // The callback goes first, so the device no longer calls the player while its processor is taken
  // away.
  devices.removeAudioCallback(&player);
  player.setProcessor(nullptr);
  devices.closeAudioDevice();
}

TEST(StandaloneSentencePlayerTest, TheRestSentencePlaysToItsEndAndThePlayerClearsItself) {
  // This test sets up its own processor, as the fixture holds a LoquenProcessor and not the
  // standalone one.
  LoquenStandaloneProcessor processor(nullptr, nullptr, nullptr);
  StoppedPlayHead head;
  processor.setPlayHead(&head);
  processor.prepareToPlay(48000.0, 4800);
  juce::ValueTree track(ids::Track);
  juce::ValueTree sentence(ids::Utterance);
  sentence.setProperty(ids::text, "x", nullptr);
  sentence.setProperty(ids::start, "0.000", nullptr);
  juce::ValueTree durations(ids::PhonemeOriginalDuration);
  // 0.200 s matches the 9600 samples of audio below, which fill exactly two blocks of 4800.
  durations.setProperty(ids::values, "0.200", nullptr);
  sentence.appendChild(durations, nullptr);
  track.getOrCreateChildWithName(ids::Clips, nullptr).appendChild(sentence, nullptr);
  processor.getProjectHolder().getChild(0).getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(1, 9600);
  // A constant level lets a single sample check the gain: 0.5 × 0.7071 is about 0.3536.
  for (int i = 0; i < 9600; ++i) audio->samples.setSample(0, i, 0.5f);
  audio->sampleRate = 48000.0;
  audio->validEnd = 9600;
  processor.getAudioCacheManager().setAudio(sentence, audio, 0);

  const Utterance handle(DataNode::fromTree(&processor, sentence, ids::Utterance, &processor.getProjectLock()));
  // No play() follows; with true passed here the player is already running in the first block.
  processor.setSentencePlaybackUtterance(handle, true);
  EXPECT_EQ(processor.getSentencePlaybackUtterance(), handle);
  juce::MidiBuffer midi;
  juce::AudioBuffer<float> buffer(2, 4800);
  processor.processBlock(buffer, midi);
  EXPECT_NEAR(buffer.getSample(0, 10), 0.5f * 0.70710677f, 1e-6);
  EXPECT_TRUE(processor.getSentencePlayer().isPlaying());
  // The first of these blocks reaches sample 9600, the end of the sentence; the other two give the
  // player time to stop and drop its sentence.
  for (int block = 0; block < 3; ++block) processor.processBlock(buffer, midi);
  EXPECT_FALSE(processor.getSentencePlayer().isPlaying());
  EXPECT_FALSE(processor.getSentencePlaybackUtterance().isValid()) << "the player is cleared when it ended";
  // The head is declared after the processor and so is destroyed before it; the pointer must be
  // cleared while both exist.
  processor.setPlayHead(nullptr);
}

// Records its preparation and release.
class RecordingProcessor : public PlainAudioProcessor {
 public:
  // The log is kept by reference and shared by both processors, so it shows the order of calls
  // between them. It must outlive them.
  RecordingProcessor(juce::StringArray& log, juce::String name) : log(log), name(std::move(name)) {}
  const juce::String getName() const override { return name; }
  void prepareToPlay(double rate, int block) override {
    log.add("prepare " + name + " " + juce::String(rate) + " " + juce::String(block));
  }
  void releaseResources() override { log.add("release " + name); }
  // Leaves no entry in the log, since the number of blocks depends on timing and would make the
  // log differ from run to run.
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override {
    for (int c = 0; c < buffer.getNumChannels(); ++c) buffer.getWritePointer(c)[0] = 1.0f;
  }

 private:
  juce::StringArray& log;
  juce::String name;
};

TEST(SimpleAudioProcessorPlayerTest, ASwapWhileRunningPreparesTheNewProcessorBeforeReleasingTheOld) {
  juce::StringArray log;
  RecordingProcessor first(log, "first"), second(log, "second");
  TestOutputDevice device;
  // The value 3 sets bits 0 and 1, which opens two output channels; the input set is empty.
  ASSERT_EQ(device.open({}, juce::BigInteger(3), 48000.0, 256), juce::String());
  SimpleAudioProcessorPlayer player;
  player.setProcessor(&first);
  EXPECT_TRUE(log.isEmpty()) << "no device, no preparation";
  device.start(&player);
  // Waits until blocks are really being rendered, so the swap happens under a running callback.
  ASSERT_TRUE(pumpUntil([&] { return device.getBlocksRendered() > 2; }, 2000));
  player.setProcessor(&second);
  // Stopping releases the second processor, which gives the last log entry, and the log is read
  // only once the device has stopped.
  device.stop();
  EXPECT_EQ(log, juce::StringArray(
                     {"prepare first 48000 256", "prepare second 48000 256", "release first", "release second"}));
}

}  // namespace
}  // namespace loquen::test

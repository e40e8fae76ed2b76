// The mixdown export in its dialog: the file soxi reads back, the bit
// depth setting, Cancel leaving the target alone, an export started before
// synthesis, a voice that cannot be made ready and a full disk.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "data/text_analyzer.h"
#include "settings/loquen_config.h"
#include "editor/export_mixed_audio_file_component.h"

namespace loquen::test {
namespace {

// Asks soxi for one header value and returns its trimmed text. A start that fails returns a text
// equal to none of the expected values, so the comparison fails and shows the cause.
juce::String soxi(const juce::String& option, const juce::File& file) {
  juce::ChildProcess process;
  if (!process.start(juce::StringArray{"soxi", option, file.getFullPathName()}, juce::ChildProcess::wantStdOut))
    return "(soxi missing)";
  // Reading goes on until the child closes its output, and only then is its exit awaited. Waiting
  // first could block if the child filled the pipe.
  const juce::String out = process.readAllProcessOutput().trim();
  process.waitForProcessToFinish(5000);
  return out;
}

// Searches only the target's own folder, without sub-folders, for names that begin with the
// temporary prefix.
bool noTemporaryBeside(const juce::File& target) {
  return target.getParentDirectory().findChildFiles(juce::File::findFiles, false, "~plq-*").isEmpty();
}

// Runs each export against a real processor and configuration. The component belongs to the
// fixture and not to the dialog, so its progress, sample count and error can still be read after
// the dialog has closed.
class MixdownExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("exports");
    folder.createDirectory();
    config = std::make_unique<LoquenConfig>(folder.getChildFile("settings"), ConfigStore::Clock{});
    // The processor gets a plain pointer to the configuration, which therefore has to outlive it.
    // The member order ensures this.
    processor = std::make_unique<LoquenProcessor>(config.get(), nullptr);
  }
  void TearDown() override {
    // The component was built on a reference to the processor, so it goes first.
    component.reset();
    processor.reset();
  }

  // An audio track with one clip of `seconds` of a 440 Hz tone, cached.
  void addToneClip(double seconds) {
    juce::ValueTree track(ids::AudioTrack);
    juce::ValueTree clip(ids::AudioClip);
    clip.setProperty(ids::start, "0.000", nullptr);
    clip.setProperty(ids::duration, juce::String(seconds, 3), nullptr);
    track.getOrCreateChildWithName(ids::Clips, nullptr).appendChild(clip, nullptr);
    auto audio = std::make_shared<ClipAudioBuffer>();
    // Length in samples at 48 kHz: 2.5 seconds give 120000, 0.5 seconds give 24000.
    const int n = static_cast<int>(seconds * 48000.0);
    audio->samples.setSize(1, n);
    for (int i = 0; i < n; ++i)
      audio->samples.setSample(
          0, i, 0.25f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 440.0 * i / 48000.0)));
    audio->sampleRate = 48000.0;
    audio->validEnd = n;
    // The clip's tree holds only a start and a duration, so the samples are supplied here and no
    // sound file is needed.
    processor->getAudioCacheManager().setAudio(clip, audio, 0);
    processor->getProjectHolder()
        .getChild(0)
        .getOrCreateChildWithName(ids::Tracks, nullptr)
        .appendChild(track, nullptr);
    // Has to follow the change to the tracks, as the length is brought up to date only on this
    // call.
    processor->updateProjectLength();
  }

  // Exports into `target` in the dialog; answers whether the dialog closed.
  bool runExport(const juce::File& target, int ms = 30000) {
    // Replaces the component of an earlier export, so a test that runs several reads the results
    // of the latest one.
    component = std::make_unique<ExportMixedAudioFileComponent>(*processor, target);
    ExportMixedAudioFileComponent::showInDialog(*component, nullptr);
    // The dialog counts as closed once the component has lost its parent. True does not mean
    // success: a failed export closes the dialog too, so callers also check getLastError. False
    // means the time ran out.
    return pumpUntil([&] { return component->getParentComponent() == nullptr; }, ms);
  }

  juce::File folder;
  std::unique_ptr<LoquenConfig> config;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<ExportMixedAudioFileComponent> component;
};

TEST_F(MixdownExportTest, TwoAndAHalfSecondsGiveTheFileSoxiReads) {
  addToneClip(2.5);
  const juce::File target = folder.getChildFile("mix.wav");
  ASSERT_TRUE(runExport(target));
  EXPECT_EQ(component->getProgress(), 1.0);
  // Counted per channel, as soxi -s does: 2.5 x 48000 = 120000, although the file has two
  // channels.
  EXPECT_EQ(component->getSamplesWritten(), 120000);
  EXPECT_TRUE(component->getLastError().isEmpty());
  EXPECT_EQ(soxi("-s", target), "120000");
  EXPECT_EQ(soxi("-r", target), "48000");
  EXPECT_EQ(soxi("-c", target), "2");
  // No bit depth is set in this test, so this is the depth used without a choice.
  EXPECT_EQ(soxi("-b", target), "16");
  EXPECT_TRUE(noTemporaryBeside(target));
}

TEST_F(MixdownExportTest, TheBitDepthSettingChoosesTheSampleFormat) {
  addToneClip(0.5);
  struct Case {
    int bits;
    const char* encoding;
  };
  // The encoding is checked beside the bit count because 32 bits alone could be integer or
  // floating point.
  for (const Case& c : {Case{24, "Signed Integer PCM"}, Case{32, "Floating Point PCM"}}) {
    // The processor stays the same across both rounds, so each export has to pick up the setting
    // as it is when it runs.
    ASSERT_TRUE(config->setDefaultWavBitDepth(c.bits));
    const juce::File target = folder.getChildFile("mix" + juce::String(c.bits) + ".wav");
    ASSERT_TRUE(runExport(target));
    EXPECT_EQ(soxi("-b", target), juce::String(c.bits));
    EXPECT_EQ(soxi("-e", target), c.encoding);
    EXPECT_EQ(soxi("-s", target), "24000");
  }
}

TEST_F(MixdownExportTest, CancelLeavesTheTargetAndRemovesTheTemporary) {
  // Two minutes are 5760000 samples per channel, long enough that a cancelled export is clearly
  // told from a finished one.
  addToneClip(120.0);
  const juce::File target = folder.getChildFile("existing.wav");
  ASSERT_TRUE(target.replaceWithText("old content"));
  // Cancel is pressed before the first step has run.
  component = std::make_unique<ExportMixedAudioFileComponent>(*processor, target);
  ExportMixedAudioFileComponent::showInDialog(*component, nullptr);
  // triggerClick only posts a message. The click is handled once pumpUntil runs the message loop,
  // so the steps of runExport are written out here to fit it in between.
  component->getCancelButton().triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return component->getParentComponent() == nullptr; }, 5000));
  EXPECT_FALSE(component->isWriting());
  EXPECT_LT(component->getSamplesWritten(), 120 * 48000);
  EXPECT_EQ(target.loadFileAsString(), "old content");
  EXPECT_TRUE(noTemporaryBeside(target));

  // An empty project starts no step; Cancel closes the dialog.
  processor->getProjectHolder().getChild(0).getChildWithName(ids::Tracks).removeAllChildren(nullptr);
  processor->updateProjectLength();
  ASSERT_EQ(processor->getProjectLength(), 0);
  const juce::File other = folder.getChildFile("empty.wav");
  component = std::make_unique<ExportMixedAudioFileComponent>(*processor, other);
  ExportMixedAudioFileComponent::showInDialog(*component, nullptr);
  // The condition never holds, so this simply runs the message loop for 100 ms and gives an export
  // step the chance to start if one was queued.
  pumpUntil([] { return false; }, 100);
  EXPECT_EQ(component->getProgress(), 0.0);
  component->getCancelButton().triggerClick();
  ASSERT_TRUE(pumpUntil([&] { return component->getParentComponent() == nullptr; }, 5000));
  EXPECT_FALSE(other.exists());
  EXPECT_TRUE(noTemporaryBeside(other));
}

TEST_F(MixdownExportTest, AnExportStartedBeforeSynthesisEqualsOneMadeAfter) {
  if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
  installTestVoice(*processor);
  addSpeechTrack(*processor, "A", utf8Texts({"今日は晴れです。", "明日は雨です。"}));
  const juce::File early = folder.getChildFile("early.wav");
  ASSERT_TRUE(runExport(early, 60000));
  EXPECT_TRUE(component->getLastError().isEmpty());
  const juce::File late = folder.getChildFile("late.wav");
  // The same processor and unchanged project are used again, so this export runs after the first
  // one has needed the synthesized speech.
  ASSERT_TRUE(runExport(late, 60000));
  juce::MemoryBlock a, b;
  ASSERT_TRUE(early.loadFileAsData(a));
  ASSERT_TRUE(late.loadFileAsData(b));
  // Keeps two equal but nearly empty files from passing. The limit is in bytes: at 16 bits and two
  // channels, 48000 bytes are 12000 samples per channel.
  EXPECT_GT(a.getSize(), 48000u);
  EXPECT_TRUE(a == b);
}

TEST_F(MixdownExportTest, AVoiceThatCannotBeMadeReadyEndsTheExportWithAMessage) {
  if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
  installTestVoice(*processor, "00000000000000000000000000000000");
  juce::ValueTree track = testVoiceTrack();
  // The sentence is put together by hand, with its analysis and phoneme durations already in
  // place, so the project can have a length although the voice never becomes ready.
  juce::ValueTree sentence(ids::Utterance);
  sentence.setProperty(ids::text, "x", nullptr);
  sentence.setProperty(ids::start, "0.000", nullptr);
  juce::ValueTree data(ids::SynthesisData);
  data.setProperty(ids::data, processor->getTextAnalyzer("ja_JP")->analyze(juce::String::fromUTF8("晴れ。"), {}),
                   nullptr);
  sentence.appendChild(data, nullptr);
  juce::ValueTree durations(ids::PhonemeOriginalDuration);
  durations.setProperty(ids::values, "0.100,0.300,0.200,0.100", nullptr);
  sentence.appendChild(durations, nullptr);
  track.getOrCreateChildWithName(ids::Clips, nullptr).appendChild(sentence, nullptr);
  processor->getProjectHolder().getChild(0).getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
  processor->updateProjectLength();
  // An export of an empty project starts no step, so with length 0 the dialog would stay open and
  // the failure under test would not be reached.
  ASSERT_GT(processor->getProjectLength(), 0);

  const juce::File target = folder.getChildFile("failed.wav");
  ASSERT_TRUE(target.replaceWithText("old"));
  ASSERT_TRUE(runExport(target));
  EXPECT_EQ(component->getLastError(), "Failed to synthesize.");
  EXPECT_EQ(target.loadFileAsString(), "old");
  EXPECT_TRUE(noTemporaryBeside(target));
}

TEST_F(MixdownExportTest, ATargetThatCannotBeOpenedIsReported) {
  addToneClip(0.5);
  // Only the path is formed; the parent folder is never created, which is what makes opening fail.
  const juce::File target = folder.getChildFile("missing folder").getChildFile("mix.wav");
  ASSERT_TRUE(runExport(target));
  // The message names the whole path and the system's reason.
  EXPECT_TRUE(component->getLastError().startsWith("Failed to open file: " + target.getFullPathName() + "\n\n"))
      << component->getLastError();
  // Compared without regard to case, because this part of the message is the system's own wording.
  EXPECT_TRUE(component->getLastError().containsIgnoreCase("no such file")) << component->getLastError();
  EXPECT_FALSE(target.exists());
}

// Runs only inside runTestOnASmallDisk, on a tmpfs of its own.
TEST_F(MixdownExportTest, DISABLED_OnAFullDiskTheExportSaysWhyAndKeepsTheOldFile) {
  const char* small = std::getenv("PLLOQUEN2_SMALL_DISK");
  // The variable names the folder of the small disk. Without it the test stops before it writes or
  // fills anything.
  ASSERT_NE(small, nullptr);
  const juce::File full{juce::String(small)};
  const juce::File target = full.getChildFile("mix.wav");
  // The old file has to be written before fillUp, while there is still room for it.
  ASSERT_TRUE(target.replaceWithText("old mix"));
  fillUp(full);
  addToneClip(2.5);
  ASSERT_TRUE(runExport(target));
  // The prefix differs from the one for a target that cannot be opened, so the two failures can be
  // told apart.
  EXPECT_TRUE(component->getLastError().startsWith("Internal error: " + target.getFullPathName() + "\n\n"))
      << component->getLastError();
  EXPECT_TRUE(component->getLastError().contains("No space left on device")) << component->getLastError();
  EXPECT_EQ(target.loadFileAsString(), "old mix");
  EXPECT_TRUE(noTemporaryBeside(target));
}

TEST_F(MixdownExportTest, AnExportToAFullDiskSaysWhyAndKeepsTheOldFile) {
  const juce::File small = folder.getChildFile("small-disk");
  // The name must match the disabled test above exactly, so a rename has to change both.
  const auto run = runTestOnASmallDisk("MixdownExportTest.DISABLED_OnAFullDiskTheExportSaysWhyAndKeepsTheOldFile",
                                       small, 256);
  // A machine that cannot mount the small disk skips the test, as that says nothing about the
  // export.
  if (!run.mounted) GTEST_SKIP() << "this machine allows no mount namespace for a small tmpfs:\n" << run.output;
  // The checks are made in the inner run. Its exit code carries the verdict, and its output shows
  // which check failed.
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace loquen::test

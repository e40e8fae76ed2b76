// The project mix over cached buffers: gains and pans against their closed
// forms, solo, mute, mono output, skipped sentences and clip placement.

#include <gtest/gtest.h>

#include <cmath>

#include "app/support/app_test_support.h"
#include "data/project_tree.h"
#include "processor/loquen_processor.h"

namespace loquen::test {
namespace {

constexpr int kLength = 2048;

// A deterministic signal per seed, in [-0.5, 0.5].
std::shared_ptr<ClipAudioBuffer> signal(int seed) {
  // The seed changes both frequency and phase, so two tracks can be told apart in a mix. The first
  // sample is not zero, about 0.43 for seed 1, which lets a test see exactly where a clip begins.
  auto buffer = std::make_shared<ClipAudioBuffer>();
  buffer->samples.setSize(1, kLength);
  for (int i = 0; i < kLength; ++i)
    buffer->samples.setSample(0, i, 0.5f * static_cast<float>(std::sin(0.01 * (i + 1) * (seed + 1) + seed)));
  buffer->sampleRate = 48000.0;
  buffer->validEnd = kLength;
  return buffer;
}

class MixRenderTest : public ::testing::Test {
 protected:
  // The mix needs a rate: a processor that was not prepared returns a mix without samples, as the
  // last test checks.
  void SetUp() override { processor.prepareToPlay(48000.0, 512); }

  // A speech track whose one sentence (text only, so never synthesised)
  // has the given signal cached.
  juce::ValueTree addTrack(double pan, double volume, int seed, const juce::String& start = "0.000") {
    juce::ValueTree track(ids::Track);
    track.setProperty(ids::pan, pan, nullptr);
    track.setProperty(ids::volume, volume, nullptr);
    juce::ValueTree clips(ids::Clips);
    juce::ValueTree sentence(ids::Utterance);
    sentence.setProperty(ids::text, "x", nullptr);
    sentence.setProperty(ids::start, start, nullptr);
    clips.appendChild(sentence, nullptr);
    track.appendChild(clips, nullptr);
    // The project lock is held over both steps, so the sentence joins the project and gets its
    // audio without another holder of the lock seeing it in between.
    const juce::ScopedLock held(processor.getProjectLock());
    processor.getProjectHolder().getChild(0).getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
    processor.getAudioCacheManager().setAudio(sentence, signal(seed), 0);
    return track;
  }

  // Builds the whole signal again for one sample; the result is the same each time because it
  // depends only on the seed and the index.
  static float at(int seed, int i) { return signal(seed)->samples.getSample(0, i); }

  LoquenProcessor processor{nullptr, nullptr};
};

TEST_F(MixRenderTest, HardPansAndGainsFollowTheirClosedForms) {
  addTrack(-1.0, 0.0, 1);
  addTrack(1.0, -6.0, 2);
  const auto mix = processor.renderMix(0, kLength, 2, true);
  ASSERT_EQ(mix.getNumChannels(), 2);
  ASSERT_EQ(mix.getNumSamples(), kLength);
  // A volume of -6 dB is a gain of 10^(-6/20) = 10^-0.3, about 0.501.
  const double b = std::pow(10.0, -0.3);
  double worst = 0.0;
  for (int i = 0; i < kLength; ++i) {
    // A hard pan gives its own side a gain of sqrt(2) and the other side none, so each channel
    // must hold one track alone; leakage from the other would show up in the worst error.
    worst = std::max(worst, std::abs(mix.getSample(0, i) - at(1, i) * std::sqrt(2.0)));
    worst = std::max(worst, std::abs(mix.getSample(1, i) - at(2, i) * b * std::sqrt(2.0)));
  }
  EXPECT_LT(worst, 1e-6);
}

TEST_F(MixRenderTest, PanVolumeAndMonoTable) {
  struct Case {
    double pan, volume;
    int channels;
    // Pan p gives sqrt(2) cos(a) on the left and sqrt(2) sin(a) on the right, with a = (p + 1) *
    // 45 degrees. For 0.5 the angle is 67.5 degrees and the gains are 0.541 and 1.307; for 0 both
    // are 1. The mono row expects a gain of 1 despite its hard pan, and its right value is not
    // read. At -100 dB true silence is expected: a plain gain of 1e-5 could leave 5e-6, above the
    // tolerance.
    double left, right;  // expected gains
  } cases[] = {
      {0.0, 0.0, 2, 1.0, 1.0},
      {0.5, 0.0, 2, 0.5411961, 1.3065630},
      {0.5, -6.0, 2, 0.5411961 * std::pow(10.0, -0.3), 1.3065630 * std::pow(10.0, -0.3)},
      {-1.0, 0.0, 1, 1.0, 0.0},
      {0.0, -100.0, 2, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // Each row gets its own processor, so the tracks of earlier rows do not add to its mix.
    LoquenProcessor fresh(nullptr, nullptr);
    fresh.prepareToPlay(48000.0, 512);
    juce::ValueTree track(ids::Track);
    track.setProperty(ids::pan, c.pan, nullptr);
    track.setProperty(ids::volume, c.volume, nullptr);
    juce::ValueTree clips(ids::Clips);
    juce::ValueTree sentence(ids::Utterance);
    sentence.setProperty(ids::text, "x", nullptr);
    sentence.setProperty(ids::start, "0.000", nullptr);
    clips.appendChild(sentence, nullptr);
    track.appendChild(clips, nullptr);
    fresh.getProjectHolder().getChild(0).getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
    fresh.getAudioCacheManager().setAudio(sentence, signal(3), 0);
    const auto mix = fresh.renderMix(0, 512, c.channels, false);
    ASSERT_EQ(mix.getNumChannels(), c.channels);
    for (int i = 0; i < 512; i += 37) {
      EXPECT_NEAR(mix.getSample(0, i), at(3, i) * c.left, 1e-6) << "pan " << c.pan << " volume " << c.volume;
      if (c.channels > 1) {
        EXPECT_NEAR(mix.getSample(1, i), at(3, i) * c.right, 1e-6) << "pan " << c.pan << " volume " << c.volume;
      }
    }
  }
}

TEST_F(MixRenderTest, SoloMuteDisabledAndEmptyClips) {
  const juce::ValueTree a = addTrack(0.0, 0.0, 1);
  const juce::ValueTree b = addTrack(0.0, 0.0, 2);
  // The handle is const, so a temporary copy is used to edit; it refers to the same track data.
  juce::ValueTree(b).setProperty(ids::solo, true, nullptr);
  auto mix = processor.renderMix(0, 256, 2, true);
  EXPECT_NEAR(mix.getSample(0, 100), at(2, 100), 1e-6) << "the soloed track alone";
  juce::ValueTree(b).setProperty(ids::mute, true, nullptr);
  mix = processor.renderMix(0, 256, 2, true);
  EXPECT_EQ(mix.getMagnitude(0, 256), 0.0f) << "a muted soloed track is silent and mutes the rest";

  // Solo and mute are cleared first, so the silence below can come only from the disabled sentence
  // and the one without text.
  juce::ValueTree(b).removeProperty(ids::solo, nullptr);
  juce::ValueTree(b).removeProperty(ids::mute, nullptr);
  a.getChildWithName(ids::Clips).getChild(0).setProperty(ids::disable, true, nullptr);
  juce::ValueTree emptySentence = b.getChildWithName(ids::Clips).getChild(0);
  emptySentence.removeProperty(ids::text, nullptr);
  mix = processor.renderMix(0, 256, 2, true);
  // A mix with nothing to add still has the full requested length, filled with zeros.
  EXPECT_EQ(mix.getNumSamples(), 256);
  EXPECT_EQ(mix.getMagnitude(0, 256), 0.0f) << "disabled and empty sentences add nothing";
}

TEST_F(MixRenderTest, ClipsArePlacedAtTheirStart) {
  addTrack(0.0, 0.0, 1, "0.010");  // 480 samples in
  const auto mix = processor.renderMix(0, 1024, 2, true);
  EXPECT_EQ(mix.getMagnitude(0, 0, 480), 0.0f);
  EXPECT_NEAR(mix.getSample(0, 480), at(1, 0), 1e-6);
  // Output sample 1023 is clip sample 543, as the clip starts 480 samples in.
  EXPECT_NEAR(mix.getSample(1, 1023), at(1, 1023 - 480), 1e-6);
  const auto later = processor.renderMix(1000, 100, 2, true);
  // A block that starts inside the clip reads from the matching offset: 1000 - 480 = 520.
  EXPECT_NEAR(later.getSample(0, 0), at(1, 520), 1e-6);
  EXPECT_EQ(processor.renderMix(0, 400, 2, true).getMagnitude(0, 400), 0.0f) << "a clip after the block";

  LoquenProcessor unprepared(nullptr, nullptr);
  EXPECT_EQ(unprepared.renderMix(0, 512, 2, false).getNumSamples(), 0) << "no rate, no mix";
}

}  // namespace
}  // namespace loquen::test

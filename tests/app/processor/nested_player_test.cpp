/*
 * Runs a nested player one block at a time and checks where its position lands. A probe processor
 * hosted in the player reads the play head during the block, which separates the position a block
 * is rendered at from the one the player moves to afterwards. A table covers looping and stopping
 * at the edges of a range. A second test sets positions in seconds, which have a sample value only
 * once the player has a rate, and lets a play range take over from the loop range until it is
 * cleared.
 */
#include <gtest/gtest.h>

#include "app/support/app_test_support.h"
#include "processor/mixed_audio_processor.h"
#include "processor/nested_audio_player.h"

namespace loquen {
namespace {

// A hosted processor that records the positions its play head reports.
class PositionProbe : public PlainAudioProcessor {
 public:
  // Gets one entry per block that has a position, or -1 if that position carries no sample time.
  std::vector<juce::int64> seen;
  double preparedRate = -1.0;
  const juce::String getName() const override { return "probe"; }
  void prepareToPlay(double rate, int) override { preparedRate = rate; }
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {
    if (auto position = getPlayHead()->getPosition()) seen.push_back(position->getTimeInSamples().orFallback(-1));
  }
};

struct Step {
  const char* name;
  bool looping;
  juce::int64 rangeStart, rangeEnd, from;
  juce::int64 expected;
  bool stillPlaying;
};

TEST(NestedPlayer, RangesWrapOrStop) {
  // From 95800 a block of 512 reaches 96312, which is 312 past the end: looping wraps to 48000 +
  // 312 = 48312, otherwise the player stops at 96000. A start before the range jumps to 48000, and
  // an empty range holds its position while still playing.
  const Step steps[] = {
      {"loop wraps", true, 48000, 96000, 95800, 48312, true},
      {"stops at the end", false, 48000, 96000, 95800, 96000, false},
      {"inside the range", false, 48000, 96000, 50000, 50512, true},
      {"before the range, looping", true, 48000, 96000, 100, 48000, true},
      {"before the range", false, 48000, 96000, 100, 48000, false},
      {"empty range", true, 48000, 48000, 48000, 48000, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    NestedAudioProcessorPlayer player;
    PositionProbe probe;
    player.prepare(48000.0, 512);
    // The player was prepared first, so attaching the probe has to pass the rate on to it.
    player.setProcessor(&probe);
    EXPECT_EQ(probe.preparedRate, 48000.0);
    player.looping = step.looping;
    player.setLoopRange({step.rangeStart, step.rangeEnd});
    player.setPositionInSamples(step.from);
    player.play();
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    player.process(buffer, midi);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0], step.from);  // the block is rendered at the old position
    const auto position = player.getPosition();
    EXPECT_EQ(*position->getTimeInSamples(), step.expected);
    EXPECT_DOUBLE_EQ(*position->getTimeInSeconds(), static_cast<double>(step.expected) / 48000.0);
    EXPECT_EQ(player.isPlaying(), step.stillPlaying);
    // The probe is destroyed before the player, so it is detached while both still exist.
    player.setProcessor(nullptr);
    EXPECT_FALSE(player.getPosition()->getTimeInSamples().hasValue());
  }
}

TEST(NestedPlayer, SecondsAndSamplesAndPlayRange) {
  NestedAudioProcessorPlayer player;
  player.setPositionInSeconds(1.5);  // no rate yet: seconds only
  EXPECT_FALSE(player.getPosition()->getTimeInSamples().hasValue());
  EXPECT_DOUBLE_EQ(*player.getPosition()->getTimeInSeconds(), 1.5);
  player.prepare(48000.0, 256);
  player.setPositionInSeconds(1.5);
  EXPECT_EQ(*player.getPosition()->getTimeInSamples(), 72000);

  player.setLoopRange({0, 10});
  // With true the position stays at 72000 although that lies outside the new range; with false it
  // moves to the start of the range.
  player.setPlayRange({1000, 2000}, true);
  EXPECT_EQ(*player.getPosition()->getTimeInSamples(), 72000);
  EXPECT_EQ(player.getActiveRange()->getStart(), 1000);
  player.setPlayRange({1000, 2000}, false);
  EXPECT_EQ(*player.getPosition()->getTimeInSamples(), 1000);
  player.clearPlayRange();
  EXPECT_EQ(player.getActiveRange()->getEnd(), 10);
}

}  // namespace
}  // namespace loquen

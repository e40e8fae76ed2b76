/*
 * Connects two players to their processors for the lifetime of the object, and rescales a player's
 * sample positions when the device rate changes.
 */
#include "processor/editor_audio_processors.h"

#include <algorithm>
#include <cmath>

#include "processor/loquen_processor.h"

namespace loquen {

EditorAudioProcessors::EditorAudioProcessors(LoquenProcessor& owner) : mixProcessor(owner, false) {
  const double rate = owner.getPlaybackSampleRate();
  const int block = owner.getBlockSize();
  mixPlayer.prepare(rate, block);
  mixPlayer.setProcessor(&mixProcessor);
  sentencePlayer.prepare(rate, block);
  sentencePlayer.setProcessor(&sentenceProcessor);
}

// Detaches both processors while all members still exist, so neither player holds a pointer to a
// destroyed processor.
EditorAudioProcessors::~EditorAudioProcessors() {
  sentencePlayer.setProcessor(nullptr);
  mixPlayer.setProcessor(nullptr);
}

void carryPlayerOverToRate(NestedAudioPlayer& player, double oldRate, double newRate) {
  // Written as negated comparisons so that a NaN rate is refused too.
  if (!(oldRate > 0.0) || !(newRate > 0.0)) return;
  const double ratio = newRate / oldRate;
  // Rounds to the nearest sample: from 44100 to 48000, [441, 882) becomes [480, 960).
  auto convert = [ratio](NestedAudioPlayer::SampleRange range) {
    const auto start = static_cast<juce::int64>(std::floor(static_cast<double>(range.getStart()) * ratio + 0.5));
    const auto end = static_cast<juce::int64>(std::floor(static_cast<double>(range.getEnd()) * ratio + 0.5));
    return NestedAudioPlayer::SampleRange(start, std::max(start, end));
  };
  // Read before the ranges change and restored last, so the range calls cannot affect the final
  // position.
  const auto time = player.getPosition() ? player.getPosition()->getTimeInSamples() : juce::Optional<int64_t>();
  if (const auto range = player.getPlayRange()) player.setPlayRange(convert(*range), true);
  if (const auto range = player.getLoopRange()) player.setLoopRange(convert(*range));
  if (time) player.setPositionInSamples(static_cast<juce::int64>(std::floor(static_cast<double>(*time) * ratio)));
}

}  // namespace loquen

#pragma once
// Reading an opened synthesizer back: its waveform from the start, the
// values of its named streams and caches, and the length of its timing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "synthesis/stages/parameter_containers.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2::test {

namespace detail {
inline std::vector<double> ReadWaveform(DnnSynthesizer& synthesizer, uint64_t block, bool stopAtTimingEnd) {
  const uint64_t period = synthesizer.GetFramePeriod();
  std::vector<double> samples;
  GeneratedParameters<double> frames(block, period);
  synthesizer.Seek(0, FROM_BEGIN);
  while (!stopAtTimingEnd || !synthesizer.IsEnd()) {
    const uint64_t n = synthesizer.Read(block, frames);
    if (n == 0) break;
    for (uint64_t i = 0; i < n; ++i) samples.insert(samples.end(), frames.GetVector(i), frames.GetVector(i) + period);
  }
  return samples;
}
}  // namespace detail

// The whole utterance from frame 0, read in blocks of the given size until
// a read gives no frame.
inline std::vector<double> Speak(DnnSynthesizer& synthesizer, uint64_t block = 20) {
  return detail::ReadWaveform(synthesizer, block, false);
}

// The same, stopping as well where the synthesizer reports the end of its
// timing (as a player does).
inline std::vector<double> SpeakToTimingEnd(DnnSynthesizer& synthesizer, uint64_t block) {
  return detail::ReadWaveform(synthesizer, block, true);
}

// Frame-major: `width` values from value `first` on of each of count frames
// (of dimension values) of a named stream or cache, from frame 0.
inline std::vector<double> FrameValues(DnnSynthesizer& synthesizer, const std::string& name, uint64_t count,
                                       uint64_t dimension, uint64_t first = 0, uint64_t width = 1) {
  std::vector<double> values;
  DnnSynthesizer::ParameterContainer container;
  container.destination = &values;
  container.first = first;
  container.width = width;
  container.capacity = count;
  uint64_t read = 0;
  EXPECT_TRUE(synthesizer.GetFrameParameters(name, 0, count, dimension, true, container, read)) << name;
  EXPECT_EQ(read, count) << name;
  return values;
}

// count frames of dimension values of a named stream or cache from frame 0.
inline std::vector<std::vector<double>> ReadNamed(DnnSynthesizer& synthesizer, const std::string& name,
                                                  uint64_t count, uint64_t dimension) {
  const std::vector<double> values = FrameValues(synthesizer, name, count, dimension, 0, dimension);
  std::vector<std::vector<double>> frames;
  for (uint64_t i = 0; i < values.size() / dimension; ++i) {
    frames.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(i * dimension),
                        values.begin() + static_cast<std::ptrdiff_t>((i + 1) * dimension));
  }
  return frames;
}

// The output frames of the timing, from its last state end time (timing
// kind 2) at the given rate and frame period.
inline uint64_t TimingFrames(DnnSynthesizer& synthesizer, double rate, uint64_t period) {
  std::vector<double> ends;
  EXPECT_TRUE(synthesizer.GetTimingParameters(2, ends));
  return ends.empty() ? 0 : static_cast<uint64_t>(std::llround(ends.back() * rate / static_cast<double>(period)));
}

}  // namespace plloquen2::test

#pragma once

// The seven cache levels of the DNN pipeline, from the label side to the
// waveform. Every cache and background stage joins one level when it is
// built; a change releases the level it affects and every level after it,
// so what was made before the change is kept.
namespace plloquen2::release_level {

// The FFNN output read from the label.
inline constexpr int kLabel = 1;
// Durations and per-phoneme style weights (with "stretch_after_generation"
// also the network outputs, which are made before the timing).
inline constexpr int kDurations = 2;
// The timing and every frame made from it.
inline constexpr int kTiming = 3;
// The CNN outputs of the frames and the frame style weights.
inline constexpr int kNetworks = 4;
// The generated streams with the global shifts ("ORIGINAL_..." caches).
inline constexpr int kGeneratedStreams = 5;
// The streams with the user's curves.
inline constexpr int kEditedStreams = 6;
// The vocoder and what it reads ahead.
inline constexpr int kWaveform = 7;

}  // namespace plloquen2::release_level

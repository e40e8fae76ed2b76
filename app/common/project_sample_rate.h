#pragma once

// The project's sample rate: sentences are synthesised at it, the audio
// cache hands clip audio out at it beside the playback rate, and the mixdown
// is exported at it.

namespace loquen {

inline constexpr double kProjectSampleRate = 48'000.0;

}  // namespace loquen

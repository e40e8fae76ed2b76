#pragma once

// Conversion between engine samples and WAV sample bytes. Engine samples are
// doubles in the range of 16-bit PCM (-32768 to 32767). Integer formats are
// rounded, never wrapped: magnitudes up to 90 % of full scale (29490.3) are
// kept, louder ones are bent smoothly towards full scale (a soft knee, so a
// peak beyond the range is rounded off, not cut flat); NaN becomes 0. Float
// samples are the engine value divided by 32768, unbent.

#include <cstddef>
#include <vector>

#include "foundation/stream/stream_interfaces.h"
#include "foundation/wav/wav_header.h"

namespace plloquen2 {

// Appends the bytes of count samples in the format to out.
void EncodeWavSamples(WavSampleFormat format, const double* samples, size_t count, std::vector<unsigned char>& out);

// Reads the sample data that follows ReadWavHeader (all channels
// interleaved) as engine samples. Throws StreamException when it is short.
std::vector<double> ReadWavSamples(IInputStream& stream, const WavHeader& header);

}  // namespace plloquen2

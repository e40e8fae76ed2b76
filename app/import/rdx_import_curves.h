#pragma once

// The curve arithmetic of the import, apart from the project so that it
// can be checked against a reference: phoneme frames from durations, the
// volume curve raised per phoneme and the pitch curve raised per phoneme
// with ramps. Curves hold one value per 5 ms frame; a value below -5e9 or
// not finite is no value, a record value below -1e10 or not finite is
// unset.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loquen::RdxImporterImpl {

// The end frame, floor(end × 200 + 0.5), of each phoneme from the phoneme
// durations in seconds; the list stops before the first end that is not a
// finite time.
std::vector<int64_t> phonemeEndFrames(const std::vector<double>& durations);

struct PhonemeSpan {
  int64_t start, end;  // frames [start, end)
};
// The spans of the first `count` phonemes (count ≤ ends.size()).
std::vector<PhonemeSpan> phonemeSpans(const std::vector<int64_t>& ends, size_t count);

// Over each phoneme's frames (within the curve), the curve plus the
// phoneme's volume where it is set, else NaN.
std::vector<double> editedVolume(std::vector<double> curve, const std::vector<PhonemeSpan>& spans,
                                 const std::vector<double>& volumes);

// The pitch curve to store: NaN everywhere but where a phoneme's set pitch
// p applies. Over a phoneme without voiced frames p itself (when it is not
// below -5e9); a p below -5e9 over voiced frames clears them; otherwise the
// curve plus p, ramped in over at most 4 frames from halfway into the
// previous phoneme and out over at most 4 frames into the next, so that
// neighbours cross-fade.
std::vector<double> editedPitch(const std::vector<double>& curve, const std::vector<PhonemeSpan>& spans,
                                const std::vector<double>& pitches);

}  // namespace loquen::RdxImporterImpl

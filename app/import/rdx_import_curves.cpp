/*
 * Turns phoneme durations into frame spans and applies per-phoneme volume and pitch values to
 * frame curves. Running end frames are built first, spans are cut from them, and both edit
 * functions walk those spans. The value list must be at least as long as the span list, because it
 * is indexed by span without a check. NaN marks frames that carry no edited value.
 */
#include "import/rdx_import_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "rdx_reader/pl_loquen_data.h"

namespace loquen::RdxImporterImpl {

namespace {

constexpr double kFramesPerSecond = 200.0;
constexpr int64_t kRampFrames = 4;
// A curve value below this is no value (a gap).
constexpr double kVoicedThreshold = -5e9;

bool isVoiced(double value) { return std::isfinite(value) && value >= kVoicedThreshold; }

// Plain division rounds towards zero, which would shift midpoints of negative sums: -3 gives -2
// here, not -1.
int64_t floorDiv2(int64_t value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

// The frames [begin, end) that lie inside a curve of `size` frames.
std::pair<size_t, size_t> within(int64_t begin, int64_t end, size_t size) {
  const auto limit = static_cast<int64_t>(size);
  const int64_t b = std::clamp<int64_t>(begin, 0, limit);
  // Clamping the end from b upwards makes a reversed or outlying span empty. For 10 frames, [8,
  // 12) becomes [8, 10).
  const int64_t e = std::clamp<int64_t>(end, b, limit);
  return {static_cast<size_t>(b), static_cast<size_t>(e)};
}

}  // namespace

// The end frame of each phoneme from the phoneme durations; the list stops
// before the first end that is not a finite time.
std::vector<int64_t> phonemeEndFrames(const std::vector<double>& durations) {
  std::vector<int64_t> ends;
  double end = 0.0;
  for (const double duration : durations) {
    // The running total is rounded, not each duration, so rounding errors do not add up. Durations
    // 0.1 and 0.05 give the ends 20 and 30. Once the total is not finite it stays so, hence the
    // stop below.
    end += duration;
    if (!std::isfinite(end)) break;
    // Far beyond any curve; keeps the conversion defined.
    const double frame = std::clamp(std::floor(end * kFramesPerSecond + 0.5), -1e12, 1e12);
    ends.push_back(static_cast<int64_t>(frame));
  }
  return ends;
}

std::vector<PhonemeSpan> phonemeSpans(const std::vector<int64_t>& ends, size_t count) {
  std::vector<PhonemeSpan> spans;
  for (size_t k = 0; k < count; ++k) spans.push_back({k == 0 ? 0 : ends[k - 1], ends[k]});
  return spans;
}

std::vector<double> editedVolume(std::vector<double> curve, const std::vector<PhonemeSpan>& spans,
                                 const std::vector<double>& volumes) {
  for (size_t k = 0; k < spans.size(); ++k) {
    const auto [begin, end] = within(spans[k].start, spans[k].end, curve.size());
    for (size_t f = begin; f < end; ++f) {
      // Frames outside the spans keep their curve value; only those of an unset phoneme become
      // NaN.
      curve[f] = plsynthesisdata::IsSetValue(volumes[k]) ? curve[f] + volumes[k] : std::numeric_limits<double>::quiet_NaN();
    }
  }
  return curve;
}

std::vector<double> editedPitch(const std::vector<double>& curve, const std::vector<PhonemeSpan>& spans,
                                const std::vector<double>& pitches) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> result(curve.size(), nan);
  const size_t n = spans.size();
  for (size_t k = 0; k < n; ++k) {
    const int64_t s = spans[k].start;
    const int64_t e = spans[k].end;
    const double p = pitches[k];
    if (!(s < e) || !plsynthesisdata::IsSetValue(p)) continue;
    const auto [begin, end] = within(s, e, curve.size());
    size_t voiced = 0;
    for (size_t f = begin; f < end; ++f) voiced += isVoiced(curve[f]) ? 1 : 0;
    // With no voiced frame there is nothing to offset, so p is stored as the pitch itself.
    if (voiced == 0) {
      if (p >= kVoicedThreshold) std::fill(result.begin() + static_cast<std::ptrdiff_t>(begin),
                                           result.begin() + static_cast<std::ptrdiff_t>(end), p);
      continue;
    }
    if (p < kVoicedThreshold) {
      std::fill(result.begin() + static_cast<std::ptrdiff_t>(begin), result.begin() + static_cast<std::ptrdiff_t>(end),
                nan);
      continue;
    }
    // Ramp in over [a, q), full over [q, u], ramp out over (u, v].
    int64_t a = s;
    int64_t q = s;
    if (k > 0) {
      // The ramp starts no earlier than the previous phoneme's midpoint, so short phonemes get
      // shorter ramps. The first phoneme keeps a == q and starts at full strength.
      a = floorDiv2(spans[k - 1].start + s);
      if (s > kRampFrames && a < s - kRampFrames) a = s - kRampFrames;
      q = std::min(floorDiv2(s + e), s + kRampFrames);
    }
    int64_t u = e;
    int64_t v = e;
    // Spans [0, 20) and [20, 40) both ramp over 16 to 24, the first falling while the second
    // rises. At frame 20 each counts half, so pitches 0.2 and 0.4 add 0.3 to the curve there.
    if (k + 1 < n) {
      u = floorDiv2(s + e);
      if (e > kRampFrames && u < e - kRampFrames) u = e - kRampFrames;
      v = std::min(floorDiv2(e + spans[k + 1].end), e + kRampFrames);
    }
    // v belongs to the ramp, hence v + 1 for the half-open range.
    const auto [first, last] = within(a, v + 1, result.size());
    for (size_t index = first; index < last; ++index) {
      const auto l = static_cast<int64_t>(index);
      // Only an untouched frame takes the curve value. A frame the previous phoneme has already
      // raised keeps that sum, which is what makes neighbours cross-fade.
      if (std::isnan(result[index])) result[index] = curve[index];
      const double w = result[index];
      if (!isVoiced(w)) continue;
      // The divisors cannot be zero: this branch needs a <= l < q, and the last one u < l <= v.
      if (l < q) {
        result[index] = w + p * (1.0 - static_cast<double>(q - l) / static_cast<double>(q - a));
      } else if (l <= u) {
        result[index] = w + p;
      } else {
        result[index] = w + p * (1.0 - static_cast<double>(l - u) / static_cast<double>(v - u));
      }
    }
  }
  return result;
}

}  // namespace loquen::RdxImporterImpl

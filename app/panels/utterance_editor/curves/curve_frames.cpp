/*
 * Compares and inspects curves whose gaps are NaN, a value that never equals itself and so needs
 * isnan.
 */
#include "panels/utterance_editor/curves/curve_frames.h"

#include <algorithm>
#include <cmath>

namespace loquen::UtteranceEditorImpl {

bool sameCurve(const FrameCurve& a, const FrameCurve& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const bool gapA = std::isnan(a[i]);
    const bool gapB = std::isnan(b[i]);
    // {1, NaN} equals {1, NaN} but not {1, 2}.
    if (gapA != gapB || (!gapA && a[i] != b[i])) return false;
  }
  return true;
}

bool hasFiniteValue(const FrameCurve& values) {
  // Infinities do not count, and an empty curve gives false.
  return std::any_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace loquen::UtteranceEditorImpl

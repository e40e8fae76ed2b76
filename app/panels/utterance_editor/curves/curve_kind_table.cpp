/*
 * Holds the fixed table of drawn curves and looks rows up by integer kind, with a neutral answer
 * for kinds not in it.
 */
#include "panels/utterance_editor/curves/curve_kind_table.h"

#include <array>
#include <cmath>
#include <numbers>

namespace loquen::UtteranceEditorImpl {

namespace {

const std::array<CurveKindInfo, 4>& table() {
  // Built once on the first call, so row pointers stay valid afterwards. The pitch axis is
  // logarithmic: ln 55 to ln 1760 is ln 32, five octaves, which is 6000 pixels at the largest
  // scale.
  static const std::array<CurveKindInfo, 4> rows{{
      {CurveKind::kAlpha, "Alpha Details", -1.0, 1.0, 1000.0, 1113, 1114},
      {CurveKind::kVolume, "Volume", -5.0, 10.0, 100.0, 1109, 1110},
      {CurveKind::kPitch, "Pitch", std::log(55.0), std::log(1760.0), 1200.0 / std::numbers::ln2, 1111, 1112},
      {CurveKind::kHuskiness, "Huskiness", -20.0, 20.0, 100.0, 1115, 1116},
  }};
  return rows;
}

}  // namespace

const CurveKindInfo* findCurveKindInfo(int kind) {
  for (const CurveKindInfo& row : table())
    if (toInt(row.kind) == kind) return &row;
  return nullptr;
}

juce::String getCurveKindName(int kind) {
  const CurveKindInfo* row = findCurveKindInfo(kind);
  return row != nullptr ? juce::String(row->name) : juce::String();
}

int getCurveLineColourId(int kind) {
  const CurveKindInfo* row = findCurveKindInfo(kind);
  // An unlisted kind gets the shared colour, so callers need no null check.
  return row != nullptr ? row->lineColourId : kOtherCurveColourId;
}

int getCurveFillColourId(int kind) {
  const CurveKindInfo* row = findCurveKindInfo(kind);
  return row != nullptr ? row->fillColourId : kOtherCurveColourId;
}

}  // namespace loquen::UtteranceEditorImpl

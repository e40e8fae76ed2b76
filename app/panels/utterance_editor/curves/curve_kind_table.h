#pragma once

// The four curves a sentence's curve editors draw, with what each editor
// needs to know of its kind: the English name used in undo names (never
// translated), the value axis, the largest vertical zoom and the colour ids
// of its line and fill.
//
//   kind  name             axis (low, high)        largest scale
//   5     "Alpha Details"  -1, 1                   1000 px per unit
//   6     "Volume"         -5, 10                  100
//   7     "Pitch"          ln 55, ln 1760          1200 / ln 2 (a pixel a cent)
//   8     "Huskiness"      -20, 20                 100

#include <juce_core/juce_core.h>

#include "data/curve_kind.h"

namespace loquen::UtteranceEditorImpl {

struct CurveKindInfo {
  CurveKind kind;
  const char* name;
  double low;
  double high;
  double maxScale;
  int lineColourId;
  int fillColourId;
};

// The colour of the edited and base curves and of any kind not listed.
inline constexpr int kOtherCurveColourId = 1117;

// The row of a kind; null for a kind that is no drawn curve.
const CurveKindInfo* findCurveKindInfo(int kind);
// The English name of a drawn kind ("Pitch"); empty for any other kind.
juce::String getCurveKindName(int kind);
int getCurveLineColourId(int kind);
int getCurveFillColourId(int kind);

}  // namespace loquen::UtteranceEditorImpl

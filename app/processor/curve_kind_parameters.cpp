/*
 * Two lookup switches turn a curve kind into an engine parameter type, one for the values in use
 * and one for the model's own curve. Neither keeps state, and a kind without a counterpart yields
 * an empty optional, which callers have to test before use.
 */
#include "processor/curve_kind_parameters.h"

namespace loquen {

using plloquen2::PLParameterType;

std::optional<PLParameterType> engineParameterType(CurveKind kind) {
  switch (kind) {
    case CurveKind::kStyleWeightsPerPhoneme: return PLParameterType::DURATION_STYLE_WEIGHTS;
    case CurveKind::kTiming: return PLParameterType::TIMING;
    case CurveKind::kAlpha: return PLParameterType::ALPHA;
    case CurveKind::kVolume: return PLParameterType::VOLUME;
    case CurveKind::kPitch: return PLParameterType::LOG_F0;
    case CurveKind::kHuskiness: return PLParameterType::HUSKINESS;
    case CurveKind::kStyleWeightsPerFrame: return PLParameterType::FRAME_STYLE_WEIGHTS;
    case CurveKind::kPhonemeDurations: break;
  }
  // Reached only through the cases that break. The switch has no default label, so a compiler can
  // warn when a new kind is left out.
  return std::nullopt;
}

std::optional<PLParameterType> generatedParameterType(CurveKind kind) {
  switch (kind) {
    case CurveKind::kAlpha: return PLParameterType::GENERATED_ALPHA;
    case CurveKind::kVolume: return PLParameterType::GENERATED_VOLUME;
    case CurveKind::kPitch: return PLParameterType::GENERATED_LOG_F0;
    case CurveKind::kHuskiness: return PLParameterType::GENERATED_HUSKINESS;
    // This kind has the same type in both tables, so reading its generated values returns the
    // weights in use.
    case CurveKind::kStyleWeightsPerFrame: return PLParameterType::FRAME_STYLE_WEIGHTS;
    case CurveKind::kPhonemeDurations:
    case CurveKind::kStyleWeightsPerPhoneme:
    case CurveKind::kTiming: break;
  }
  return std::nullopt;
}

}  // namespace loquen

#pragma once

// The one place where the application's curve kinds meet the engine's
// parameter types: which public type of the facade a kind is set and read
// as, and which type holds the model's own curve of a kind before the
// user's edits.

#include <optional>

#include "data/curve_kind.h"
#include "facade/pl_parameter_type.h"

namespace loquen {

// The type the engine uses a kind's values as (the user's curves applied):
// the style weights per phoneme and per frame, the timing and the four drawn
// curves; none for the phoneme durations.
std::optional<plloquen2::PLParameterType> engineParameterType(CurveKind kind);

// The type of the model's generated curve of a drawn curve kind, and the
// frame style weights for kStyleWeightsPerFrame; none for the other kinds.
std::optional<plloquen2::PLParameterType> generatedParameterType(CurveKind kind);

}  // namespace loquen

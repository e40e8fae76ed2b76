#pragma once

// The marker values that stand in for a number of the engine's value lists,
// named by what they mean. Several share the bits of -1e10; a reader always
// knows from the list which meaning applies.

namespace plloquen2 {

// A frame value that is not there (log F0 of an unvoiced frame, a gap, a
// value the engine does not have).
inline constexpr double kUnsetValue = -1e10;
// An element of an edit (a curve, a timing, a weight row) that leaves the
// engine's own value in place.
inline constexpr double kKeepValue = -2e10;
// A lower or upper limit, or a cap, that is not set.
inline constexpr double kNoLimit = -1e10;
// A label entry without a given duration.
inline constexpr double kNoDuration = -1e10;

}  // namespace plloquen2

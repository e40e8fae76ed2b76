#pragma once

// The names of the DNN pipeline's streams and caches, as the builders
// register them and the parameter operations look them up. "ORIGINAL_"
// streams hold what the networks gave with the global shifts, before the
// user's curves; the others carry the curves.
namespace plloquen2::stream {

inline constexpr const char* kLf0 = "LF0";
inline constexpr const char* kLf0WithVibrato = "LF0_WITH_VIBRATO";
inline constexpr const char* kContinuousLf0 = "CONTINUOUS_LF0";
inline constexpr const char* kVib = "VIB";
inline constexpr const char* kMgc = "MGC";
inline constexpr const char* kC0 = "C0";
inline constexpr const char* kBap = "BAP";
inline constexpr const char* kAlpha = "ALPHA";
inline constexpr const char* kShiftedAlpha = "SHIFTED_ALPHA";
inline constexpr const char* kHusky = "HUSKY";
inline constexpr const char* kPitchTune = "PITCH_TUNE";
inline constexpr const char* kLat = "LAT";
inline constexpr const char* kStateStateParam = "STATE_STATE_PARAM";
inline constexpr const char* kOriginalLf0 = "ORIGINAL_LF0";
inline constexpr const char* kOriginalLf0WithVuv = "ORIGINAL_LF0_WITH_VUV";
inline constexpr const char* kOriginalVib = "ORIGINAL_VIB";
inline constexpr const char* kOriginalVibWithVuv = "ORIGINAL_VIB_WITH_VUV";
inline constexpr const char* kOriginalC0 = "ORIGINAL_C0";
inline constexpr const char* kOriginalAlpha = "ORIGINAL_ALPHA";
inline constexpr const char* kOriginalHusky = "ORIGINAL_HUSKY";
inline constexpr const char* kOriginalPitchTune = "ORIGINAL_PITCH_TUNE";

}  // namespace plloquen2::stream

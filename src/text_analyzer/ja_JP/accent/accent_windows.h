#pragma once

// Runs a fixed-length sequence network over a longer sequence in windows
// that overlap by a fixed number of rows: every window after the first uses
// its first kAccentWindowOverlap rows as left context only.

#include <cstddef>
#include <functional>
#include <vector>

namespace plloquen2 {

inline constexpr size_t kAccentWindowOverlap = 12;

struct AccentWindowShape {
  size_t length = 0;        // rows per window (must exceed the overlap)
  size_t featureSize = 0;   // input values per row
  size_t outputSize = 0;    // output values per row
};

// features: count rows of featureSize values; out: count rows of
// outputSize values (already sized). input and output are the caller's
// window buffers, at least length x featureSize and length x outputSize
// floats; run(input, output) runs the network once. False when a run fails
// (out then holds the rows of the windows already run).
// std::invalid_argument for a window not longer than the overlap or
// buffers that are too small.
bool RunInOverlappingWindows(const std::vector<double>& features, size_t count, const AccentWindowShape& shape,
                             std::vector<float>& input, std::vector<float>& output,
                             const std::function<bool(const float*, float*)>& run, std::vector<double>& out);

// The same with the rows made per window: fill(first, rows, input) writes
// rows [first, first + rows) of featureSize values into input and returns
// false when it cannot (the run then stops with false), so only one window
// of features is held at a time; the overlap rows are made again for the
// next window.
bool RunInOverlappingWindows(size_t count, const AccentWindowShape& shape,
                             const std::function<bool(size_t first, size_t rows, float* input)>& fill,
                             std::vector<float>& input, std::vector<float>& output,
                             const std::function<bool(const float*, float*)>& run, std::vector<double>& out);

// The same over an input buffer kept from call to call: input[dirtyEnd ..)
// is known to be 0 already, so only the values before it that the windows
// do not fill are cleared; dirtyEnd is updated to what the call leaves.
bool RunInOverlappingWindows(size_t count, const AccentWindowShape& shape,
                             const std::function<bool(size_t first, size_t rows, float* input)>& fill,
                             std::vector<float>& input, std::vector<float>& output,
                             const std::function<bool(const float*, float*)>& run, std::vector<double>& out,
                             size_t& dirtyEnd);

}  // namespace plloquen2

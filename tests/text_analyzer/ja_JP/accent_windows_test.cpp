#include "text_analyzer/ja_JP/accent/accent_windows.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace plloquen2 {
namespace {

// Feature of row i is i + 1; the fake network answers, per row, the
// window's number (from 1) and the feature it saw, so every output tells
// which window and which input row produced it.
struct Trace {
  size_t runs = 0;
  std::vector<double> out;
};

Trace RunWindows(size_t count, size_t length) {
  const AccentWindowShape shape{length, 1, 2};
  std::vector<double> features(count);
  for (size_t i = 0; i < count; ++i) features[i] = static_cast<double>(i + 1);
  std::vector<float> input(length), output(length * 2);
  Trace trace;
  trace.out.assign(count * 2, -1.0);
  const auto run = [&](const float* in, float* result) {
    ++trace.runs;
    for (size_t row = 0; row < length; ++row) {
      result[row * 2] = static_cast<float>(trace.runs);
      result[row * 2 + 1] = in[row];
    }
    return true;
  };
  EXPECT_TRUE(RunInOverlappingWindows(features, count, shape, input, output, run, trace.out));
  return trace;
}

TEST(AccentWindowsTest, EveryRowIsAnsweredFromItsOwnInputByTheExpectedWindow) {
  struct Case {
    size_t count;
    size_t length;
    size_t runs;
    std::vector<size_t> firstRowOfWindow;  // window w (from 1) answers rows from here on
  };
  const Case cases[] = {
      {5, 20, 1, {0}},            // shorter than a window
      {20, 20, 1, {0}},           // exactly one window
      {21, 20, 2, {0, 20}},       // L + 1: the second window starts at L - 12, answers from L on
      {33, 32, 2, {0, 32}},
      {33, 23, 2, {0, 23}},
      {33, 20, 3, {0, 20, 28}},
      {100, 13, 88, {}},          // a window of 13 advances by one row
  };
  for (const Case& c : cases) {
    const Trace trace = RunWindows(c.count, c.length);
    EXPECT_EQ(trace.runs, c.runs) << c.count << "/" << c.length;
    for (size_t row = 0; row < c.count; ++row) {
      EXPECT_EQ(trace.out[row * 2 + 1], static_cast<double>(row + 1)) << "row " << row << " of " << c.count;
      if (!c.firstRowOfWindow.empty()) {
        size_t window = 0;
        while (window + 1 < c.firstRowOfWindow.size() && c.firstRowOfWindow[window + 1] <= row) ++window;
        EXPECT_EQ(trace.out[row * 2], static_cast<double>(window + 1)) << "row " << row << " of " << c.count;
      }
    }
  }
}

TEST(AccentWindowsTest, UnusedInputRowsAreZero) {
  const AccentWindowShape shape{16, 2, 1};
  std::vector<double> features(3 * 2, 7.0);
  std::vector<float> input(16 * 2, 99.0f), output(16);
  std::vector<double> out(3);
  std::vector<float> seen;
  RunInOverlappingWindows(features, 3, shape, input, output,
                          [&](const float* in, float*) {
                            seen.assign(in, in + 32);
                            return true;
                          },
                          out);
  for (size_t i = 0; i < 32; ++i) EXPECT_EQ(seen[i], i < 6 ? 7.0f : 0.0f) << i;
}

TEST(AccentWindowsTest, NothingRunsForAnEmptySequenceAndAFailedRunStops) {
  EXPECT_EQ(RunWindows(0, 20).runs, 0u);
  const AccentWindowShape shape{13, 1, 1};
  std::vector<double> features(40), out(40);
  std::vector<float> input(13), output(13);
  size_t runs = 0;
  EXPECT_FALSE(RunInOverlappingWindows(features, 40, shape, input, output,
                                       [&](const float*, float*) { return ++runs < 2; }, out));
  EXPECT_EQ(runs, 2u);
}

TEST(AccentWindowsTest, RefusesWindowsThatCannotAdvance) {
  for (size_t length : {size_t{0}, size_t{1}, size_t{12}}) {
    const AccentWindowShape shape{length, 1, 1};
    std::vector<double> features(30), out(30);
    std::vector<float> input(16), output(16);
    EXPECT_THROW(RunInOverlappingWindows(features, 30, shape, input, output, [](const float*, float*) { return true; }, out),
                 std::invalid_argument)
        << length;
  }
}

// A buffer kept from call to call: every window the network sees is what a
// fresh, zeroed buffer would hold, whatever the calls before left in it.
TEST(AccentWindowsTest, AKeptBufferShowsEachWindowAsAFreshOneWould) {
  const size_t length = 20;
  const AccentWindowShape shape{length, 2, 1};
  std::vector<float> input(length * 2 + 3, 0.0f), output(length);  // room past the window too
  size_t dirtyEnd = input.size();
  std::fill(input.begin(), input.end(), 9.0f);  // left by someone else
  for (size_t count : {30u, 3u, 17u, 45u, 1u, 20u}) {
    const auto fill = [&](size_t first, size_t rows, float* window) {
      for (size_t i = 0; i < rows * 2; ++i) window[i] = static_cast<float>(first * 2 + i + 1);
      return true;
    };
    size_t windowStart = 0;
    const auto run = [&](const float* in, float* result) {
      for (size_t i = 0; i < input.size(); ++i) {
        const size_t value = windowStart * 2 + i + 1;
        const bool filled = i < length * 2 && windowStart + i / 2 < count;
        EXPECT_EQ(in[i], filled ? static_cast<float>(value) : 0.0f) << "count " << count << " value " << i;
      }
      windowStart += length - kAccentWindowOverlap;
      std::fill(result, result + length, 1.0f);
      return true;
    };
    std::vector<double> out(count);
    EXPECT_TRUE(RunInOverlappingWindows(count, shape, fill, input, output, run, out, dirtyEnd));
    EXPECT_LE(dirtyEnd, length * 2);
  }
}

}  // namespace
}  // namespace plloquen2

// The arithmetic behind one release of the selection tool (commitMove) and
// one drag event of the draw tool on a 30 s sentence (6,000 frames), each
// beside the same work on a 1 s sentence (200 frames) as the reference of
// the run: both should grow no faster than the frame count.

#include <benchmark/benchmark.h>

#include <cmath>

#include "panels/utterance_editor/curves/curve_selection_math.h"
#include "panels/utterance_editor/curves/curve_strokes.h"

namespace loquen::UtteranceEditorImpl {
namespace {

FrameCurve pitchLike(int64_t frames) {
  FrameCurve values(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i) values[static_cast<size_t>(i)] = 5.3 + 0.2 * std::sin(0.01 * i);
  return values;
}

void CommitMove(benchmark::State& state) {
  const int64_t frames = state.range(0);
  const TickRange whole(0, frames * kCurveFrameTicks);
  const CapturedSelection captured{pitchLike(frames), whole, {5.0, 5.6}};
  const FrameCurve edited = pitchLike(frames);
  const TickRange moved(whole.getStart() + 2'700'000, whole.getEnd() + 2'700'000);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        commitMovedCurve(edited, frames, captured, whole, {5.0, 5.6}, moved, {5.1, 5.8}, {4.0, 7.5}));
}
BENCHMARK(CommitMove)->Arg(200)->Arg(6'000)->Unit(benchmark::kMicrosecond);

// A drag event across the whole sentence (the widest one a user makes).
void DrawStrokeSegment(benchmark::State& state) {
  const int64_t frames = state.range(0);
  FrameCurve buffer(static_cast<size_t>(frames), std::nan(""));
  for (auto _ : state) {
    writeStrokeSegment(buffer, {0, 5.0}, {frames * kCurveFrameTicks, 6.0}, false);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(DrawStrokeSegment)->Arg(200)->Arg(6'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loquen::UtteranceEditorImpl

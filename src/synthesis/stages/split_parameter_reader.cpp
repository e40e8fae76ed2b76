#include "synthesis/stages/split_parameter_reader.h"

#include <algorithm>

#include "foundation/task/parallel_ranges.h"
#include "label/deferred_label_fields.h"

namespace plloquen2 {

namespace {

// Frames a range takes at least: two lookups each, a few milliseconds of
// work. The frames of a whole text read the label's fields right behind
// their writing, which splits its entries into at most
// DeferredLabelFields::kMaxRanges ranges: the frames are split into up to
// two ranges for each of them (more threads than cores; most of them wait
// for the writing), each following half of one. Once the writing ends,
// what the reads still have to do is spread over twice as many threads.
constexpr size_t kFramesPerRange = 1024;
// Frames of one reader written before the other's same frames: few enough
// that their label fields are still in the cache for the second.
constexpr uint64_t kFramesPerStep = 8;

}  // namespace

std::pair<uint64_t, uint64_t> ReadTogether(uint64_t count, ISplitParameterReader& first, IParameters<double>& firstOut,
                                           ISplitParameterReader& second, IParameters<double>& secondOut) {
  const uint64_t rows = std::max(first.BeginRead(count, firstOut), second.BeginRead(count, secondOut));
  const size_t ranges = std::clamp<size_t>(rows / kFramesPerRange, 1, 2 * DeferredLabelFields::kMaxRanges);
  RunParallelRanges(rows, ranges,
                    [&](size_t, size_t begin, size_t end) {
                      bool firstGoes = true;
                      bool secondGoes = true;
                      for (uint64_t step = begin; step < end && (firstGoes || secondGoes); step += kFramesPerStep) {
                        const uint64_t stepEnd = std::min<uint64_t>(end, step + kFramesPerStep);
                        if (firstGoes) firstGoes = first.ReadRows(step, stepEnd, firstOut);
                        if (secondGoes) secondGoes = second.ReadRows(step, stepEnd, secondOut);
                      }
                    });
  const uint64_t firstRead = first.EndRead();
  return {firstRead, second.EndRead()};
}

}  // namespace plloquen2

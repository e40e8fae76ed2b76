// The edited-curve reader of a 60 s sentence (12,000 frames): 12,000 points
// against 1,200. Reading the list and walking points and frames is linear,
// so the ratio stays below the ratio of the point counts (10); reading the
// list text dominates.

#include <benchmark/benchmark.h>

#include "data/utterance.h"
#include "data/value_lists.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

void EditedCurveOfASixtySecondSentence(benchmark::State& state) {
  SmallProject project;
  const int points = static_cast<int>(state.range(0));
  // 600 phonemes of 0.1 s, five states each.
  constexpr int kPhonemes = 600;
  for (int s = 1; s <= kPhonemes * 5; ++s) project.processor.stateEnds.push_back(int64_t{540'000} * s);
  std::vector<PositionValue> items;
  for (int i = 0; i < points; ++i) {
    items.emplace_back(static_cast<int32_t>(int64_t{kPhonemes} * 1000 * i / points), 0.001 * (i % 100));
  }
  juce::ValueTree& tree = project.sentences[1];
  tree.getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, "<plml/>", nullptr);
  tree.getOrCreateChildWithName(ids::FrameLogF0, nullptr)
      .setProperty(ids::values, formatTimeValueList(items, 3, 4), nullptr);
  const Utterance sentence(project.node(tree));
  for (auto _ : state) benchmark::DoNotOptimize(sentence.getParameterValues(CurveKind::kPitch));
}
BENCHMARK(EditedCurveOfASixtySecondSentence)->Arg(1'200)->Arg(12'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loquen::test

// The per-frame style curve of a 60 s sentence with 50 waypoints (goal: at
// most 5 ms) and the phoneme alignment of 2,000 against 2,000 phonemes
// (goal: at most 100 ms), each beside the per-phoneme curve of the same
// sentence as the reference of the run.

#include <benchmark/benchmark.h>

#include "data/utterance.h"
#include "voice_fixture.h"

namespace loquen::test {
namespace {

struct SixtySecondSentence {
  SixtySecondSentence() {
    giveVoiceStyles(project, juce::StringArray("A", "B", "C", "D"));
    juce::ValueTree frameStyle = project.sentences[0].getChildWithName(ids::FrameStyle);
    frameStyle.removeAllChildren(nullptr);
    for (int k = 0; k < 50; ++k) {
      juce::ValueTree waypoint(ids::Value);
      waypoint.setProperty(ids::pos, juce::String(k * 12.0, 3), nullptr);
      waypoint.setProperty(ids::value, k % 2 ? "1.000,0.000,0.500,0.250" : "0.000,1.000,0.250,0.500", nullptr);
      frameStyle.appendChild(waypoint, nullptr);
    }
    // 600 phonemes of 0.1 s.
    for (int s = 1; s <= 3'000; ++s) stateEnds.push_back(int64_t{540'000} * s);
  }
  SmallProject project;
  std::vector<int64_t> stateEnds;
};

void PerFrameStyleCurve(benchmark::State& state) {
  SixtySecondSentence fixture;
  const Utterance sentence(fixture.project.node(fixture.project.sentences[0]));
  for (auto _ : state) benchmark::DoNotOptimize(sentence.getStyleCurveForTiming(fixture.stateEnds));
}
BENCHMARK(PerFrameStyleCurve)->Unit(benchmark::kMillisecond);

void PerPhonemeStyleCurve(benchmark::State& state) {
  SixtySecondSentence fixture;
  const Utterance sentence(fixture.project.node(fixture.project.sentences[0]));
  for (auto _ : state) benchmark::DoNotOptimize(sentence.getStyleCurve(600));
}
BENCHMARK(PerPhonemeStyleCurve)->Unit(benchmark::kMillisecond);

void AlignTwoThousandPhonemes(benchmark::State& state) {
  juce::StringArray before;
  juce::StringArray after;
  for (int i = 0; i < 2'000; ++i) {
    before.add("p" + juce::String(i % 23));
    after.add("p" + juce::String((i * 7) % 23));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoquenDataImpl::UtteranceImplBase::alignPhonemeLists(before, after));
  }
}
BENCHMARK(AlignTwoThousandPhonemes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test

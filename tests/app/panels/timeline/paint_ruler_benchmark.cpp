// The time ruler painted over 2,000 pixels at each zoom step of the track
// panel (1 to 10,000 px/s, scrolled to the middle of the hour), beside the
// reference of the run: filling the same image with its background, the
// least any ruler paint does. The ratio, not the time, is the figure.

#include <benchmark/benchmark.h>

#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/app_test_support.h"
#include "panels/timeline/timeline_ruler.h"

namespace loquen::test {
namespace {

constexpr int kWidth = 2000, kHeight = 24;

void ensureJuce() {
  static const bool ready = [] {
    setUpBenchmarkHome("paint-ruler");
    return true;
  }();
  (void)ready;
}

void FillReference(benchmark::State& state) {
  ensureJuce();
  juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
  for (auto _ : state) {
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black);
  }
}
BENCHMARK(FillReference)->Unit(benchmark::kMicrosecond);

void PaintRuler(benchmark::State& state) {
  ensureJuce();
  const double pixelsPerSecond = static_cast<double>(state.range(0));
  TestTimelineScale owner(pixelsPerSecond);
  TimelineComponent ruler(&owner);
  ruler.setSize(kWidth, kHeight);
  const double hourPixels = owner.scale * static_cast<double>(kHourTicks);
  ruler.setTimelineOffset(-static_cast<juce::int64>(hourPixels / 2));
  juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
  for (auto _ : state) {
    juce::Graphics g(image);
    TimelineRuler::paintRuler(ruler, g, juce::Colours::black, juce::Colours::grey, juce::Colours::white);
  }
}
BENCHMARK(PaintRuler)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loquen::test

// Speed of the parts that run on every selection change or drag event:
// loading and reading "preset.json" (the heart of every preset refresh)
// with 1,000 presets beside 10 (the "ratio" counter against the 10-preset
// run), and one ring-chart drag event with 12 styles beside 2.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/support/app_test_support.h"
#include "constants/tree_identifiers.h"
#include "panels/parameter_panel/pie_chart.h"
#include "voices/preset_file.h"

namespace loquen::test {
namespace {

// Two benchmarks share secondsPerIteration, and each keeps the time of its small case in its own
// global for the large case to divide by, so the small argument has to run first. LoadPresets
// writes a temporary file, reads it repeatedly and deletes it. PieChartDrag calls gui() first,
// whose static pointer keeps JUCE's GUI initialised until the process ends, and then feeds
// hand-made mouse events to a chart without a window.
void gui() {
  static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
  juce::ignoreUnused(initialiser);
}

// The clock is read only twice, around the whole loop, so its own cost is spread over all
// iterations.
template <class Step>
double secondsPerIteration(benchmark::State& state, Step step) {
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) step();
  return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 / static_cast<double>(state.iterations());
}

// Every preset gets one node per parameter row and three style weights, so the file grows linearly
// with count. The caller deletes the file.
juce::File presetFileWith(int count) {
  juce::ValueTree root(PresetIds::presets);
  juce::ValueTree group(PresetIds::group);
  group.setProperty(PresetIds::speaker, "kana", nullptr);
  for (int i = 0; i < count; ++i) {
    juce::ValueTree preset(PresetIds::preset);
    preset.setProperty(PresetIds::name, "preset " + juce::String(i), nullptr);
    for (const PresetParameter& row : getPresetParameters()) {
      juce::ValueTree parameter(row.nodeType);
      parameter.setProperty(PresetIds::value, formatPresetParameter(i * 0.001), nullptr);
      preset.appendChild(parameter, nullptr);
    }
    juce::ValueTree style(PresetIds::style);
    for (const char* name : {"normal", "happy", "sad"}) {
      juce::ValueTree weight(PresetIds::weight);
      weight.setProperty(PresetIds::name, name, nullptr);
      weight.setProperty(PresetIds::value, "0.333", nullptr);
      style.appendChild(weight, nullptr);
    }
    preset.appendChild(style, nullptr);
    group.appendChild(preset, nullptr);
  }
  root.appendChild(group, nullptr);
  // The count is part of the name, so the two sizes never share a file.
  const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                              .getChildFile("preset_benchmark_" + juce::String(count) + ".json");
  savePresetFile(file, root, true);
  return file;
}

double referenceLoad = 0.0;

void LoadPresets(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const juce::File file = presetFileWith(count);
  juce::ValueTree presets(PresetIds::presets);
  // DoNotOptimize keeps the compiler from dropping a load whose result nobody reads.
  const double seconds = secondsPerIteration(state, [&] { benchmark::DoNotOptimize(loadPresetFile(file, presets)); });
  file.deleteFile();
  if (count == 10)
    referenceLoad = seconds;
  else if (referenceLoad > 0.0)
    state.counters["ratio"] = seconds / referenceLoad;
}
BENCHMARK(LoadPresets)->Arg(10)->Arg(1000);

double referenceDrag = 0.0;

void PieChartDrag(benchmark::State& state) {
  gui();
  const int styles = static_cast<int>(state.range(0));
  PieChart chart;
  chart.setSize(180, 180);
  chart.setValues(std::vector<double>(static_cast<std::size_t>(styles), 1.0));
  // Index 1 is the highest one valid in both runs, as the smaller chart has only two sectors.
  const auto [from, to] = chart.getSectorAngles(1);
  const float m = chart.getGeometry().middleRadius;
  // Screen y grows downward, so the cosine is subtracted: angle 0 gives (90, 90 - m) and a quarter
  // turn gives (90 + m, 90).
  auto at = [&](float angle) { return juce::Point<float>(90.0f + m * std::sin(angle), 90.0f - m * std::cos(angle)); };
  juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
  auto event = [&](float angle) {
    return juce::MouseEvent(source, at(angle), {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &chart, &chart, juce::Time(),
                            at(angle), juce::Time(), 1, false);
  };
  float angle = (from + to) / 2.0f;
  // A drag acts on the sector hovered before it, so this move must come first.
  chart.mouseMove(event(angle));
  // The angle alternates between the middle and 0.001 rad past it, so no weight drifts to its
  // limit however many iterations run.
  float step = 0.001f;
  const double seconds = secondsPerIteration(state, [&] {
    angle += step;
    step = -step;  // back and forth: the sector keeps its neighbours
    chart.mouseDrag(event(angle));
  });
  if (styles == 2)
    referenceDrag = seconds;
  else if (referenceDrag > 0.0)
    state.counters["ratio"] = seconds / referenceDrag;
}
BENCHMARK(PieChartDrag)->Arg(2)->Arg(12);

}  // namespace
}  // namespace loquen::test

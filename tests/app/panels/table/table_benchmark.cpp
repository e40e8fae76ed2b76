// The table's cost grows with the rows in view, not with the model: content
// updates and one scroll step over 100,000 rows, each beside the same over
// 1,000 rows as the run's reference (the "ratio" counter; goal within 2),
// and a full repaint of a 40-row view.

#include <benchmark/benchmark.h>

#include "app/panels/table/grid_model.h"

namespace loquen::test {
namespace {

void gui() { static auto* initialiser = new juce::ScopedJuceInitialiser_GUI(); juce::ignoreUnused(initialiser); }

struct Grid {
  explicit Grid(int rowCount, int viewRows = 20) : model(rowCount) {
    box = model.makeBox();
    box->setSize(480, 24 + 22 * viewRows);
    box->selectCellsBasedOnModifierKeys(rowCount / 2, GridModel::name, {});
  }
  GridModel model;
  std::unique_ptr<LoquenTableListBox> box;
};

double referenceUpdate = 0.0, referenceScroll = 0.0;

template <class Step>
double secondsPerIteration(benchmark::State& state, Step step) {
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) step();
  return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 / static_cast<double>(state.iterations());
}

void UpdateContent(benchmark::State& state) {
  gui();
  Grid grid(static_cast<int>(state.range(0)));
  const double seconds = secondsPerIteration(state, [&] { grid.box->updateContent(); });
  if (state.range(0) == 1000) referenceUpdate = seconds;
  else if (referenceUpdate > 0.0) state.counters["ratio"] = seconds / referenceUpdate;
}
BENCHMARK(UpdateContent)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void ScrollOneStep(benchmark::State& state) {
  gui();
  Grid grid(static_cast<int>(state.range(0)));
  juce::Viewport& view = grid.box->getViewport();
  int y = 0;
  const double seconds = secondsPerIteration(state, [&] {
    y = (y + 22) % (22 * 500);
    view.setViewPosition(0, y);
  });
  if (state.range(0) == 1000) referenceScroll = seconds;
  else if (referenceScroll > 0.0) state.counters["ratio"] = seconds / referenceScroll;
}
BENCHMARK(ScrollOneStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void RepaintFortyRows(benchmark::State& state) {
  gui();
  Grid grid(1000, 40);
  juce::Image image(juce::Image::ARGB, grid.box->getWidth(), grid.box->getHeight(), true);
  for (auto _ : state) {
    juce::Graphics g(image);
    grid.box->paintEntireComponent(g, true);
  }
}
BENCHMARK(RepaintFortyRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test

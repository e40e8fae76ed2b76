// The track panel's two heavy paths, each against a reference in the same
// run ("ratio" counters):
// - a zoom pass (the slider through 12 scales from 1 to 10,000 px/s and
//   back) over 50 audio tracks of 200 clips, against the same pass over one
//   such track;
// - the waveform refreshes of a 30 s sentence while it is synthesised (the
//   box reloads its thumbnail 30 times as the written part grows by 1 s),
//   against copying the 30 s of samples once per step.
// Run under a display (xvfb-run): the editor and its panel are real.

#include <benchmark/benchmark.h>

#include "app/editor/editor_fixture.h"
#include "editor/panel_factories.h"
#include "panels/track_panel/clip_box.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel.h"
#include "processor/loquen_processor.h"

namespace loquen::test {
namespace {

void gui() { static auto* initialiser = new juce::ScopedJuceInitialiser_GUI(); juce::ignoreUnused(initialiser); }

struct PanelRun {
  PanelRun(int tracks, int clipsPerTrack) {
    processor = std::make_unique<EditorTestProcessor>(&config, &commands);
    const PluginData root = processor->getPluginData();
    for (int i = root.getNumTracks(); --i >= 0;) root.removeTrack(i, nullptr);
    for (int t = 0; t < tracks; ++t) {
      const AudioTrack track = root.appendAudioTrack(nullptr).asAudioTrack();
      // Built apart and put in whole: the processor looks at the project on
      // every child added.
      juce::ValueTree trackTree = track.getTree();
      trackTree.removeChild(trackTree.getChildWithName(ids::Clips), nullptr);
      juce::ValueTree clips(ids::Clips);
      for (int c = 0; c < clipsPerTrack; ++c) {
        juce::ValueTree clip(ids::AudioClip);
        clip.setProperty(ids::start, juce::String(c * 3.0, 3), nullptr);
        clip.setProperty(ids::duration, "2.000", nullptr);
        clip.setProperty(ids::path, "/nowhere/x.wav", nullptr);
        clips.appendChild(clip, nullptr);
      }
      trackTree.appendChild(clips, nullptr);
    }
    getPanelFactories().trackPanel = [](LoquenProcessorEditor& e) { return std::make_unique<TrackPanel>(e); };
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    getPanelFactories().trackPanel = nullptr;
    panel().setSize(1200, 64 * tracks + 60);
    panel().updateTrackList();
  }
  ~PanelRun() {
    editor.reset();
    processor.reset();
  }
  TrackPanel& panel() { return *dynamic_cast<TrackPanel*>(editor->getTrackPanel()); }
  void zoomPass() {
    auto& slider = panel().getZoomSlider();
    for (int step = 0; step < 24; ++step) {
      const double exponent = (step < 12 ? step : 23 - step) / 11.0 * 4.0;
      slider.setValue(std::pow(10.0, exponent) / 27'000'000.0, juce::sendNotificationSync);
    }
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<EditorTestProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
};

double oneTrackSeconds = 0.0;

double timed(benchmark::State& state, const std::function<void()>& work) {
  const auto start = juce::Time::getMillisecondCounterHiRes();
  for (auto _ : state) work();
  return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 / static_cast<double>(state.iterations());
}

void ZoomPassOneTrack(benchmark::State& state) {
  gui();
  PanelRun run(1, 200);
  oneTrackSeconds = timed(state, [&] { run.zoomPass(); });
}
BENCHMARK(ZoomPassOneTrack)->Unit(benchmark::kMillisecond);

void ZoomPass50Tracks(benchmark::State& state) {
  gui();
  PanelRun run(50, 200);
  const double seconds = timed(state, [&] { run.zoomPass(); });
  if (oneTrackSeconds > 0.0) state.counters["ratio"] = seconds / oneTrackSeconds;
}
BENCHMARK(ZoomPass50Tracks)->Unit(benchmark::kMillisecond);

constexpr int sentenceSamples = 30 * 48000;
double copySeconds = 0.0;

std::shared_ptr<ClipAudioBuffer> sentenceAudio() {
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(1, sentenceSamples);
  for (int i = 0; i < sentenceSamples; ++i) audio->samples.setSample(0, i, 0.5f * std::sin(i * 0.05f));
  audio->sampleRate = 48000.0;
  return audio;
}

void CopyThirtySecondsPerStep(benchmark::State& state) {
  const auto audio = sentenceAudio();
  copySeconds = timed(state, [&] {
    for (int second = 1; second <= 30; ++second) {
      auto copy = std::make_shared<ClipAudioBuffer>(*audio);
      benchmark::DoNotOptimize(copy->samples.getReadPointer(0));
    }
  });
}
BENCHMARK(CopyThirtySecondsPerStep)->Unit(benchmark::kMillisecond);

void ThumbnailRefreshesWhileSynthesising(benchmark::State& state) {
  gui();
  PanelRun run(1, 1);
  const AudioTrack track = run.processor->getPluginData().getTrack(0).asAudioTrack();
  const auto clip = track.getAudioClip(0);
  auto* box = run.panel().getListBox().getRowComponents()[0]->getTimeline().findBoxFor(clip);
  if (box == nullptr) {
    state.SkipWithError("no clip box");
    return;
  }
  const auto audio = sentenceAudio();
  auto& cache = run.processor->getAudioCacheManager();
  int version = 1;
  const double seconds = timed(state, [&] {
    for (int second = 1; second <= 30; ++second) {
      audio->validEnd = second * 48000;
      cache.setAudio(clip.getTree(), audio, version++);
      box->updateThumbnail();
    }
  });
  if (copySeconds > 0.0) state.counters["ratio"] = seconds / copySeconds;
}
BENCHMARK(ThumbnailRefreshesWhileSynthesising)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen::test

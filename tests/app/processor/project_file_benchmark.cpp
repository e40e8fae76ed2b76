// Saving and opening a project of 20 speech tracks × 500 sentences through
// the processor (validated read, checked temporary-sibling write) against
// JUCE's bare stream write and read of the same tree (goal: ratio ≤ 2), and
// the per-block conversion of 20 imported 48 kHz clips to a 44.1 kHz device
// against the engine resampler run directly on the same samples.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/processor/processor_fixture.h"
#include "synthesis/resampling/resampler.h"

namespace {

using namespace loquen;

constexpr const char* kMarkup =
    "<plml><phrase><word pronunciation=\"キョウワ\">今日は</word><word>晴れです</word></phrase></plml>";

// Builds 20 tracks of 500 sentences, 10,000 in all, each with its own text and the same markup.
// The root comes from the processor's services, so its header is the one the processor gives a
// project.
juce::ValueTree bigProject() {
  juce::ValueTree root = LoquenProcessorServices::makeProjectRoot();
  juce::ValueTree tracks(ids::Tracks);
  for (int t = 0; t < 20; ++t) {
    juce::ValueTree track(ids::Track);
    track.setProperty(ids::name, "Loqua" + juce::String(t + 1), nullptr);
    juce::ValueTree clips(ids::Clips);
    for (int s = 0; s < 500; ++s) {
      juce::ValueTree sentence(ids::Utterance);
      sentence.setProperty(ids::text, juce::String::fromUTF8("今日は晴れです。") + juce::String(s), nullptr);
      // Sentences start two seconds apart, written as text with three decimals: sentence 7 starts
      // at "14.000" and the last one, 499, at "998.000".
      sentence.setProperty(ids::start, juce::String(s * 2) + ".000", nullptr);
      juce::ValueTree data(ids::SynthesisData);
      data.setProperty(ids::data, kMarkup, nullptr);
      sentence.appendChild(data, nullptr);
      clips.appendChild(sentence, nullptr);
    }
    track.appendChild(clips, nullptr);
    tracks.appendChild(track, nullptr);
  }
  root.appendChild(tracks, nullptr);
  return root;
}

// Members are constructed in the order they stand in and destroyed in reverse. JUCE must be
// running before the processor is made and until it is gone, so gui comes first; file needs folder
// in the same way.
struct Environment {
  juce::ScopedJuceInitialiser_GUI gui;
  std::unique_ptr<test::TestProcessor> processor = std::make_unique<test::TestProcessor>();
  juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("project-benchmark");
  juce::File file = folder.getChildFile("big.plqprj");
  juce::ValueTree tree = bigProject();
  Environment() {
    folder.createDirectory();
    // Loading and saving once here gives the reading benchmarks a file, whichever benchmark runs
    // first.
    processor->loadProjectTree(tree);
    processor->saveProject(file);
  }
};

Environment& environment() {
  // Built at the first call and shared afterwards. The benchmarks call this before their timed
  // loop, so the set-up is not measured.
  static Environment shared;
  return shared;
}

void SaveProject(benchmark::State& state) {
  auto& env = environment();
  for (auto _ : state) benchmark::DoNotOptimize(env.processor->saveProject(env.file));
}
BENCHMARK(SaveProject)->Unit(benchmark::kMillisecond);

void BareStreamWrite(benchmark::State& state) {
  auto& env = environment();
  const juce::File bare = env.folder.getChildFile("bare.bin");
  for (auto _ : state) {
    // A JUCE file output stream opens an existing file at its end. Without the deletion each round
    // would append another copy and the file would keep growing.
    bare.deleteFile();
    juce::FileOutputStream out(bare);
    env.tree.writeToStream(out);
    // Pushes the buffered bytes out to the file inside the measured round.
    out.flush();
  }
}
BENCHMARK(BareStreamWrite)->Unit(benchmark::kMillisecond);

void OpenProject(benchmark::State& state) {
  auto& env = environment();
  for (auto _ : state) benchmark::DoNotOptimize(env.processor->openProject(env.file));
}
BENCHMARK(OpenProject)->Unit(benchmark::kMillisecond);

void BareStreamRead(benchmark::State& state) {
  auto& env = environment();
  for (auto _ : state) {
    // Reads the file the processor saved, not bare.bin, so both reading benchmarks work on the
    // same bytes.
    juce::FileInputStream in(env.file);
    benchmark::DoNotOptimize(juce::ValueTree::readFromStream(in));
  }
}
BENCHMARK(BareStreamRead)->Unit(benchmark::kMillisecond);

constexpr int kClips = 20;
constexpr int kBlock = 512;
constexpr int kSourceSamples = 48000 * 10;

// Ten seconds of stereo sound whose pitch rises with time, the same in both channels. It is handed
// out by shared pointer, so twenty clips can use one set of samples.
std::shared_ptr<ClipAudioBuffer> sweep() {
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(2, kSourceSamples);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kSourceSamples; ++i)
      audio->samples.setSample(c, i, static_cast<float>(0.5 * std::sin(0.001 * i * (1 + i / 48000.0))));
  audio->sampleRate = 48000.0;
  audio->validEnd = kSourceSamples;
  return audio;
}

// One 512-sample block of every clip per iteration, through the cache.
void CachePlaybackBlocksOfTwentyClips(benchmark::State& state) {
  LoquenProcessorImpl::AudioClipCacheManager cache(44100.0, 48000.0);
  std::vector<juce::ValueTree> clips;
  const auto audio = sweep();
  for (int i = 0; i < kClips; ++i) {
    clips.emplace_back(ids::AudioClip);
    // Every clip has a tree of its own, which gives it its own cache entry, though all of them
    // point to the same audio.
    cache.setAudio(clips.back(), audio, 0);
  }
  int position = 0;
  for (auto _ : state) {
    for (const auto& clip : clips) benchmark::DoNotOptimize(cache.getAudioAtPlaybackRate(clip, position, position + kBlock));
    position += kBlock;
    // Ten seconds at 44100 Hz are 441000 samples. Starting over at 400000 keeps the requested
    // blocks within the sound.
    if (position + kBlock > 400000) {
      // The restart is not part of playing a block, so the clock stands still while the
      // conversions are dropped.
      state.PauseTiming();
      position = 0;
      cache.setPlaybackSampleRate(48000.0);  // drops the conversions: start again at 0
      cache.setPlaybackSampleRate(44100.0);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(CachePlaybackBlocksOfTwentyClips)->Unit(benchmark::kMicrosecond);

// The same conversion with the engine's resamplers alone.
void DirectResamplersOfTwentyClips(benchmark::State& state) {
  const auto audio = sweep();
  std::vector<std::unique_ptr<plloquen2::Resampler>> resamplers;
  // One resampler and one input position for each channel of each clip, 40 in all. An even index
  // reads channel 0, an odd one channel 1.
  std::vector<uint32_t> consumedSoFar(kClips * 2, 0);
  for (int i = 0; i < kClips * 2; ++i) {
    resamplers.push_back(std::make_unique<plloquen2::Resampler>());
    resamplers.back()->Initialize(48000, 44100, 10);
  }
  std::vector<float> out(kBlock);
  for (auto _ : state) {
    for (int i = 0; i < kClips * 2; ++i) {
      uint32_t consumed = 0, produced = 0;
      const uint32_t at = consumedSoFar[static_cast<size_t>(i)];
      // A block of 512 output samples takes about 512 * 48000 / 44100 = 557 input samples, so 1024
      // left is ample. With less, the resampler is reset and starts at 0 in the next round.
      if (at + 2 * kBlock >= kSourceSamples) {
        resamplers[static_cast<size_t>(i)]->Reset();
        consumedSoFar[static_cast<size_t>(i)] = 0;
        continue;
      }
      resamplers[static_cast<size_t>(i)]->Process(audio->samples.getReadPointer(i % 2, static_cast<int>(at)),
                                                  kSourceSamples - at, out.data(), kBlock, consumed, produced);
      // The position moves by what the resampler says it used, since that need not be the same
      // number for each block.
      consumedSoFar[static_cast<size_t>(i)] += consumed;
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(DirectResamplersOfTwentyClips)->Unit(benchmark::kMicrosecond);

}  // namespace

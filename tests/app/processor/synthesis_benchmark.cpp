// What a user waits for: a project of 50 sentences scheduled into the audio
// cache against synthesising the same sentences straight through the
// facade; the worst audio block of a 20-track mix against the block's own
// duration; the time from typing a sentence to its first audio.

#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

#include "app/processor/synthesis_fixture.h"
#include "app/support/test_folder_provider.h"
#include "constants/folder_constants.h"
#include "data/project_tree.h"
#include "data/text_analyzer.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "processor/editor_audio_processors.h"
#include "processor/loquen_processor.h"
#include "plml/plml_utilities.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using test::installedVoiceFile;
using test::installTestVoice;
using test::testVoiceFile;

// Ten texts serve all the benchmarks, which index them modulo 10; the fifty sentences use each one
// five times.
const char* const kTexts[] = {"今日は晴れです。",         "明日は雨が降るでしょう。", "東京の空は青い。",
                              "駅で三時に会いましょう。", "こんにちは、世界。",       "また明日。",
                              "お茶をどうぞ。",           "新しい本を買いました。",   "電車が遅れています。",
                              "ありがとうございました。"};

// A HOME of its own, the application's folders below it, JUCE set up.
bool setUpEnvironment() {
  // A static initialiser, so the home and the folders are set up once per process however many
  // benchmarks ask.
  static bool ready = [] {
    ::setenv("PLLOQUEN2_BINARY_DIR", plloquen2::test::BinaryDir().c_str(), 0);
    test::setUpBenchmarkHome("synthesis");
    test::installTestFolders();
    return true;
  }();
  // Checked on every call, unlike the setup. When the voice or the dictionary is absent the caller
  // skips its benchmark with an error instead of timing a wait for audio.
  const juce::File voice(juce::String((plloquen2::test::BinaryDir() / "test-voice" / "test_voice.voice").string()));
  return ready && voice.existsAsFile() && getFolders().systemDictionaryFolder.getChildFile("ja_JP.UTF-8").isDirectory();
}

juce::ValueTree makeTrack() {
  juce::ValueTree track(ids::Track);
  track.setProperty(ids::lang, "ja_JP", nullptr);
  juce::ValueTree voice(ids::Voice);
  voice.setProperty(ids::speaker, "Tester", nullptr);
  voice.setProperty(ids::name, "test_voice.voice", nullptr);
  voice.setProperty(ids::version, "1.0.0", nullptr);
  track.appendChild(voice, nullptr);
  track.appendChild(juce::ValueTree(ids::Clips), nullptr);
  return track;
}

// Appends the node itself and not a copy, so the caller's handle still reaches the track inside
// the project. The Tracks node is made if the project has none yet.
void appendTrack(LoquenProcessor& processor, const juce::ValueTree& track) {
  const juce::ScopedLock held(processor.getProjectLock());
  processor.getProjectHolder().getChild(0).getOrCreateChildWithName(ids::Tracks, nullptr).appendChild(track, nullptr);
}

// Done means that the valid part reaches the end of the buffer. The test for samples is needed
// because an empty buffer has 0 valid of 0 samples and would pass as finished.
bool complete(LoquenProcessor& processor, const juce::ValueTree& sentence) {
  const juce::ScopedLock held(processor.getAudioCacheManager().getLock());
  const auto source = processor.getAudioCacheManager().getSourceAudio(sentence).first;
  return source != nullptr && source->samples.getNumSamples() > 0 &&
         source->validEnd == source->samples.getNumSamples();
}

// Runs the message loop in slices of 2 ms, so that work posted to the message thread goes on
// during the wait. The times measured through it are accurate to about one slice.
void pumpUntil(const std::function<bool()>& done, int ms) {
  const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(ms);
  while (!done() && juce::Time::getMillisecondCounter() < end)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
}

void BM_ScheduleFiftySentencesVsDirectSynthesis(benchmark::State& state) {
  if (!setUpEnvironment()) {
    state.SkipWithError("the test voice or the Japanese dictionary was not built");
    return;
  }
  for (auto _ : state) {
    // A new processor for each iteration, so no audio cached by an earlier one shortens the run.
    LoquenProcessor processor(nullptr, nullptr);
    installTestVoice(processor);
  const juce::File voiceFile = installedVoiceFile();
    juce::ValueTree track = makeTrack();
    std::vector<juce::ValueTree> sentences;
    TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");
    juce::StringArray markups;
    for (int i = 0; i < 50; ++i) {
      juce::ValueTree sentence(ids::Utterance);
      sentence.setProperty(ids::text, juce::String::fromUTF8(kTexts[i % 10]), nullptr);
      sentence.setProperty(ids::start, juce::String(i * 3.0, 3), nullptr);
      juce::ValueTree data(ids::SynthesisData);
      // Analysed before either clock starts, so the text analysis counts in neither time, and both
      // ways start from the same markup.
      const juce::String markup = analyzer->analyze(juce::String::fromUTF8(kTexts[i % 10]), {});
      markups.add(markup);
      data.setProperty(ids::data, markup, nullptr);
      sentence.appendChild(data, nullptr);
      track.getChildWithName(ids::Clips).appendChild(sentence, nullptr);
      // The list shares its nodes with the track, so completion can be looked up later by the very
      // sentences in the project.
      sentences.push_back(sentence);
    }

    // The reference: the same sentences straight through the facade.
    const double directBegin = juce::Time::getMillisecondCounterHiRes();
    {
      // Declared before the engine, which is given a pointer to it, and so destroyed after it.
      // Loading the voice is part of the direct time.
      plloquen2::PLNeuralVoice voice;
      voice.SetKeyFile(getFolders().voicesFolder.getChildFile("voice.key").getFullPathName().toStdString());
      voice.Load(voiceFile.getFullPathName().toStdString(), {});
      plloquen2::PLLoquen engine;
      engine.SetVoice(&voice);
      engine.SetSamplingFrequency(48000);
      for (const juce::String& markup : markups) {
        auto root = PlmlUtilities::parseMarkup(markup);
        auto analysed = analyzer->createAnalyzedText(PlmlUtilities::getInnerMarkup(*root));
        engine.SetLabel(*analysed);
        std::vector<double> samples;
        plloquen2::PLSynthCondition condition;
        condition.SetWaveformBuffer(&samples);
        engine.Synthesize(condition, false);
        // Keeps the compiler from dropping work whose result is not used otherwise.
        benchmark::DoNotOptimize(samples.data());
      }
    }
    const double directMs = juce::Time::getMillisecondCounterHiRes() - directBegin;

    // The clock starts before the track joins the project, since scheduling may begin as soon as
    // it is there.
    const double begin = juce::Time::getMillisecondCounterHiRes();
    appendTrack(processor, track);
    pumpUntil(
        [&] {
          return std::all_of(sentences.begin(), sentences.end(), [&](const auto& s) { return complete(processor, s); });
        },
        600000);
    const double scheduledMs = juce::Time::getMillisecondCounterHiRes() - begin;
    state.SetIterationTime(scheduledMs / 1000.0);
    state.counters["direct_ms"] = directMs;
    state.counters["scheduled_ms"] = scheduledMs;
    // Above 1 the scheduler is slower than the plain loop. With 8000 ms scheduled and 2000 ms
    // direct the ratio is 4.
    state.counters["ratio"] = scheduledMs / directMs;
    // The scheduler waits 100 ms after each preparation; without those
    // waits the ratio would be this.
    state.counters["ratio_without_preparation_waits"] = (scheduledMs - 50 * 100.0) / directMs;
  }
}
// Manual time makes the reported figure the one passed to SetIterationTime, leaving out the setup
// and the direct synthesis inside the loop.
BENCHMARK(BM_ScheduleFiftySentencesVsDirectSynthesis)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WorstBlockOfATwentyTrackMix(benchmark::State& state) {
  if (!setUpEnvironment()) {
    state.SkipWithError("the environment could not be set up");
    return;
  }
  LoquenProcessor processor(nullptr, nullptr);
  processor.prepareToPlay(48000.0, 512);
  for (int t = 0; t < 20; ++t) {
    juce::ValueTree track(ids::AudioTrack);
    // Spreads the tracks over five pan positions: -0.8, -0.4, 0, 0.4 and 0.8.
    track.setProperty(ids::pan, (t % 5) * 0.4 - 0.8, nullptr);
    for (int c = 0; c < 10; ++c) {
      juce::ValueTree clip(ids::AudioClip);
      // Each track starts 50 ms after the one before, so the clip borders of different tracks fall
      // into different blocks. Within a track the 2 s clips follow each other without a gap.
      clip.setProperty(ids::start, juce::String(c * 2.0 + t * 0.05, 3), nullptr);
      clip.setProperty(ids::duration, "2.000", nullptr);
      auto audio = std::make_shared<ClipAudioBuffer>();
      audio->samples.setSize(2, 96000);
      for (int i = 0; i < 96000; ++i) {
        audio->samples.setSample(0, i, 0.01f * static_cast<float>(std::sin(i * 0.01 + t)));
        audio->samples.setSample(1, i, 0.01f * static_cast<float>(std::cos(i * 0.01 + c)));
      }
      audio->sampleRate = 48000.0;
      // Marks the whole buffer as ready: 96000 samples are the clip's 2 s at 48000 Hz.
      audio->validEnd = 96000;
      // The audio goes straight into the cache under the same clip node that joins the track, so
      // no file is needed for it.
      processor.getAudioCacheManager().setAudio(clip, audio, 0);
      track.getOrCreateChildWithName(ids::Clips, nullptr).appendChild(clip, nullptr);
    }
    appendTrack(processor, track);
  }
  processor.updateProjectLength();
  EditorAudioProcessors& players = processor.createEditorAudioProcessors();
  // Reports a host that stands still at 0; playback is started through the mix player instead.
  struct StoppedHead : juce::AudioPlayHead {
    juce::Optional<PositionInfo> getPosition() const override {
      PositionInfo info;
      info.setTimeInSamples(0);
      info.setIsPlaying(false);
      return info;
    }
  } head;
  processor.setPlayHead(&head);
  juce::AudioBuffer<float> buffer(2, 512);
  juce::MidiBuffer midi;
  // The time one block lasts, about 10.67 ms, which is the limit for computing it in real time.
  const double blockMs = 512.0 * 1000.0 / 48000.0;
  for (auto _ : state) {
    // Rewound for each iteration, so each one measures the same 1000 blocks, about 10.7 s, well
    // inside the roughly 20 s of clips.
    players.mixPlayer.setPositionInSamples(0);
    players.mixPlayer.play();
    double worst = 0.0, total = 0.0;
    for (int block = 0; block < 1000; ++block) {
      const double begin = juce::Time::getMillisecondCounterHiRes();
      processor.processBlock(buffer, midi);
      const double spent = juce::Time::getMillisecondCounterHiRes() - begin;
      worst = std::max(worst, spent);
      total += spent;
    }
    state.counters["mean_share_of_block"] = total / 1000.0 / blockMs;
    // The slowest block is reported as the iteration's time, and not the sum, because a single
    // late block is enough to be heard.
    state.SetIterationTime(worst / 1000.0);
    state.counters["worst_block_ms"] = worst;
    // A worst block of 2.67 ms would give about 0.25; from 1 upwards the block took longer to
    // compute than to play.
    state.counters["share_of_block"] = worst / blockMs;
  }
  // The play head is a local destroyed before the processor, so the processor must let go of it
  // first.
  processor.setPlayHead(nullptr);
}
BENCHMARK(BM_WorstBlockOfATwentyTrackMix)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TimeToANewSentencesFirstAudio(benchmark::State& state) {
  if (!setUpEnvironment()) {
    state.SkipWithError("the test voice or the Japanese dictionary was not built");
    return;
  }
  LoquenProcessor processor(nullptr, nullptr);
  installTestVoice(processor);
  juce::ValueTree track = makeTrack();
  appendTrack(processor, track);
  int index = 0;
  for (auto _ : state) {
    juce::ValueTree sentence(ids::Utterance);
    {
      const juce::ScopedLock held(processor.getProjectLock());
      // The sentence joins the project empty and before the clock starts; the time measured begins
      // with setting its text.
      track.getChildWithName(ids::Clips).appendChild(sentence, nullptr);
    }
    const double begin = juce::Time::getMillisecondCounterHiRes();
    const Utterance handle(DataNode::fromTree(&processor, sentence, ids::Utterance, &processor.getProjectLock()));
    handle.setText(juce::String::fromUTF8(kTexts[index++ % 10]), secondsToTicks(index * 3.0), nullptr, false, false);
    pumpUntil(
        [&] {
          const juce::ScopedLock held(processor.getAudioCacheManager().getLock());
          const auto source = processor.getAudioCacheManager().getSourceAudio(sentence).first;
          // Any valid samples will do here, unlike in complete(), since the wait is for the first
          // sound and not for the whole sentence.
          return source != nullptr && source->validEnd > 0;
        },
        60000);
    state.SetIterationTime((juce::Time::getMillisecondCounterHiRes() - begin) / 1000.0);
  }
}
// The five iterations share one processor and add a sentence each, so the later ones run in a
// project that already holds the earlier sentences.
BENCHMARK(BM_TimeToANewSentencesFirstAudio)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen

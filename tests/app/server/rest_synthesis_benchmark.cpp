// What a REST client waits for: one sentence POSTed for the destination
// "memory", polled until it has succeeded and its WAV fetched (python's
// http.client over one keep-alive connection, against the standalone
// processor's server and its own synthesis scheduler), against synthesising
// the same sentence straight through the facade (goal: ratio ≤ 1.3).
// The counters: rest_ms; direct_ms with the voice loaded beforehand, as a
// program that keeps its voice would (the REST side keeps its voice too);
// direct_with_load_ms including the voice load; ratio = rest_ms / direct_ms.
// Each counter is the median over the iterations: one run of either side
// swings by a third with what else the machine does.

#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "app/server/support/server_test_support.h"
#include "app/processor/synthesis_fixture.h"
#include "app/support/test_folder_provider.h"
#include "constants/folder_constants.h"
#include "data/text_analyzer.h"
#include "settings/loquen_config.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "processor/loquen_processor.h"
#include "plml/plml_utilities.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using test::installedVoiceFile;
using test::installTestVoice;
using test::testVoiceFile;

constexpr const char* kText = "今日は晴れです。明日は雨が降るでしょう。";

bool setUpEnvironment() {
  static bool ready = [] {
    ::setenv("PLLOQUEN2_BINARY_DIR", plloquen2::test::BinaryDir().c_str(), 0);
    test::setUpBenchmarkHome("rest-synthesis");
    test::installTestFolders();
    return true;
  }();
  return ready && testVoiceFile().existsAsFile() &&
         getFolders().systemDictionaryFolder.getChildFile("ja_JP.UTF-8").isDirectory();
}

// Runs the message loop while `work` runs on its own thread; its result.
template <typename Work>
auto whilePumping(Work work) {
  std::atomic<bool> done{false};
  decltype(work()) result{};
  std::thread worker([&] {
    result = work();
    done = true;
  });
  while (!done) juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
  worker.join();
  return result;
}

void BM_MemorySynthesisOverRestVsDirectSynthesis(benchmark::State& state) {
  if (!setUpEnvironment()) {
    state.SkipWithError("the test voice or the Japanese dictionary was not built");
    return;
  }
  LoquenConfig config;
  const unsigned short port = test::freeLoopbackPort();
  config.setMail("user@example.org");
  config.setApiPassword("bench-pass");
  config.setApiEnabled(true);
  config.setApiListenPort(port);
  LoquenStandaloneProcessor processor(&config, nullptr, nullptr);
  installTestVoice(processor);
  const juce::File voiceFile = installedVoiceFile();
  if (!processor.startServer()) {
    state.SkipWithError("the server did not start");
    return;
  }
  TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");

  const std::string client = "python3 '" PLLOQUEN2_SERVER_CLIENTS_DIR "/timed_synthesis.py' " +
                             std::to_string(port) + " user@example.org bench-pass '" + kText + "' ";
  // One request first: the scheduler's voice and the analysers are loaded
  // once per process, as in a running application.
  const auto warm = whilePumping([&] { return test::runCommand(client + "1"); });
  if (warm.exitCode != 0) {
    state.SkipWithError(("the request did not succeed: " + warm.output.substr(0, 300)).c_str());
    return;
  }

  plloquen2::PLNeuralVoice loadedVoice;
  loadedVoice.SetKeyFile(getFolders().voicesFolder.getChildFile("voice.key").getFullPathName().toStdString());
  loadedVoice.Load(voiceFile.getFullPathName().toStdString(), {});
  const auto synthesizeWith = [&](plloquen2::PLNeuralVoice& voice) {
    plloquen2::PLLoquen engine;
    engine.SetVoice(&voice);
    engine.SetSamplingFrequency(48000);
    auto root = PlmlUtilities::parseMarkup(analyzer->analyze(juce::String::fromUTF8(kText), {}));
    auto analysed = analyzer->createAnalyzedText(PlmlUtilities::getInnerMarkup(*root));
    engine.SetLabel(*analysed);
    std::vector<double> samples;
    plloquen2::PLSynthCondition condition;
    condition.SetWaveformBuffer(&samples);
    engine.Synthesize(condition, false);
    benchmark::DoNotOptimize(samples.data());
  };

  std::vector<double> direct, withLoad, rest;
  for (auto _ : state) {
    const double loadBegin = juce::Time::getMillisecondCounterHiRes();
    {
      plloquen2::PLNeuralVoice voice;
      voice.SetKeyFile(getFolders().voicesFolder.getChildFile("voice.key").getFullPathName().toStdString());
      voice.Load(voiceFile.getFullPathName().toStdString(), {});
      synthesizeWith(voice);
    }
    const double withLoadMs = juce::Time::getMillisecondCounterHiRes() - loadBegin;
    const double directBegin = juce::Time::getMillisecondCounterHiRes();
    synthesizeWith(loadedVoice);
    const double directMs = juce::Time::getMillisecondCounterHiRes() - directBegin;

    const auto timed = whilePumping([&] { return test::runCommand(client + "1"); });
    if (timed.exitCode != 0) {
      state.SkipWithError(("the request did not succeed: " + timed.output.substr(0, 300)).c_str());
      break;
    }
    const double restMs = std::atof(timed.output.c_str());
    state.SetIterationTime(restMs / 1000.0);
    direct.push_back(directMs);
    withLoad.push_back(withLoadMs);
    rest.push_back(restMs);
  }
  if (!rest.empty()) {
    state.counters["direct_ms"] = plloquen2::test::Median(direct);
    state.counters["direct_with_load_ms"] = plloquen2::test::Median(withLoad);
    state.counters["rest_ms"] = plloquen2::test::Median(rest);
    state.counters["ratio"] = plloquen2::test::Median(rest) / plloquen2::test::Median(direct);
  }
  processor.stopServer();
}
BENCHMARK(BM_MemorySynthesisOverRestVsDirectSynthesis)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen

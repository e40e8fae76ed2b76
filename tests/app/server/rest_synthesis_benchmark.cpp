// What a REST client waits for: one sentence POSTed for the destination
// "memory", polled until it has succeeded and its WAV fetched (curl against
// the standalone processor's server), against synthesising the same
// sentence straight through the facade (goal: ratio ≤ 1.3).

#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <thread>

#include "app/server/support/server_test_support.h"
#include "app/support/test_folder_provider.h"
#include "data/constants/folder_constants.h"
#include "data/text_analyzer.h"
#include "editor/settings/loquen_config.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "processor/loquen_processor.h"
#include "processor/plml/plml_utilities.h"
#include "support/test_support.h"

namespace loquen {
namespace {

constexpr const char* kText = "今日は晴れです。明日は雨が降るでしょう。";

juce::File sourceVoice() {
  return juce::File(juce::String((plloquen2::test::BinaryDir() / "test-voice" / "test_voice.voice").string()));
}

bool setUpEnvironment() {
  static bool ready = [] {
    const auto home = plloquen2::test::BinaryDir() / "benchmark-home" / "rest-synthesis";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("PLLOQUEN2_BINARY_DIR", plloquen2::test::BinaryDir().c_str(), 0);
    static juce::ScopedJuceInitialiser_GUI juce;
    test::installTestFolders();
    return true;
  }();
  return ready && sourceVoice().existsAsFile() &&
         getFolders().systemDictionaryFolder.getChildFile("ja_JP.UTF-8").isDirectory();
}

juce::File installVoice(LoquenProcessor& processor) {
  const FolderTable& folders = getFolders();
  const juce::File target = folders.voicesFolder.getChildFile("test_voice/1.0.0/test_voice.voice");
  target.getParentDirectory().createDirectory();
  sourceVoice().copyFileTo(target);
  sourceVoice().getSiblingFile("voice.key").copyFileTo(folders.voicesFolder.getChildFile("voice.key"));
  SpeakerInformation_V2 speaker;
  speaker.speakerType = 2;
  speaker.speakerName = "Tester";
  speaker.language = "ja_JP";
  // The folders the voice is looked for in, as the catalogue reader sets them.
  VoiceInformation_V2 voice(VoiceFileRecord{juce::File(), folders.voicesFolder, juce::File(), folders.vocoderFolder});
  voice.voiceId = 1;
  voice.fileName = "test_voice.voice";
  voice.version = "1.0.0";
  voice.hash = juce::MD5(sourceVoice()).toHexString();
  voice.emotions = {"normal"};
  speaker.voices.push_back(voice);
  processor.setSpeakers({speaker});
  return target;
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
  const juce::File voiceFile = installVoice(processor);
  if (!processor.startServer()) {
    state.SkipWithError("the server did not start");
    return;
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/api/loqua/v1/speech-syntheses";
  const std::string curl = "curl -s -u user@example.org:bench-pass ";
  const juce::File body = juce::File(juce::String((plloquen2::test::BinaryDir() / "benchmark-home" / "rest-body.json").string()));
  body.replaceWithText(juce::String::fromUTF8(R"({"language": "ja_JP", "text": ")") + juce::String::fromUTF8(kText) +
                       R"(", "destination": "memory"})");
  TextAnalyzer* analyzer = processor.getTextAnalyzer("ja_JP");
  const juce::String markup = analyzer->analyze(juce::String::fromUTF8(kText), {});

  for (auto _ : state) {
    const double directBegin = juce::Time::getMillisecondCounterHiRes();
    {
      plloquen2::PLNeuralVoice voice;
      voice.SetKeyFile(getFolders().voicesFolder.getChildFile("voice.key").getFullPathName().toStdString());
      voice.Load(voiceFile.getFullPathName().toStdString(), {});
      plloquen2::PLLoquen engine;
      engine.SetVoice(&voice);
      engine.SetSamplingFrequency(48000);
      auto root = PlmlUtilities::parseMarkup(markup);
      auto analysed = analyzer->createAnalyzedText(PlmlUtilities::getInnerMarkup(*root));
      engine.SetLabel(*analysed);
      std::vector<double> samples;
      plloquen2::PLSynthCondition condition;
      condition.SetWaveformBuffer(&samples);
      engine.Synthesize(condition, false);
      benchmark::DoNotOptimize(samples.data());
    }
    const double directMs = juce::Time::getMillisecondCounterHiRes() - directBegin;

    const double begin = juce::Time::getMillisecondCounterHiRes();
    std::string last;
    const bool fetched = whilePumping([&] {
      const auto created = test::runCommand(curl + "-H 'Content-Type: application/json' --data-binary @'" +
                                            body.getFullPathName().toStdString() + "' " + base);
      const auto id = juce::JSON::parse(juce::String(created.output))["uuid"].toString().toStdString();
      last = created.output;
      if (id.empty()) return false;
      for (int i = 0; i < 20000; ++i) {
        const auto record = test::runCommand(curl + base + "/" + id);
        last = record.output;
        if (record.output.find("\"succeeded\"") != std::string::npos)
          return test::runCommand(curl + "-o /dev/null -w '%{http_code}' " + base + "/" + id + "/wav").output == "200";
        if (record.output.find("\"failed\"") != std::string::npos) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return false;
    });
    const double restMs = juce::Time::getMillisecondCounterHiRes() - begin;
    if (!fetched) {
      state.SkipWithError(("the request did not succeed: " + last.substr(0, 300)).c_str());
      break;
    }
    state.SetIterationTime(restMs / 1000.0);
    state.counters["direct_ms"] = directMs;
    state.counters["rest_ms"] = restMs;
    state.counters["ratio"] = restMs / directMs;
  }
  processor.stopServer();
}
BENCHMARK(BM_MemorySynthesisOverRestVsDirectSynthesis)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen

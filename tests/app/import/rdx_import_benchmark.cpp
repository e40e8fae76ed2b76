// Importing 500 speech units (text, decoded analysis, global settings)
// against analysing the same 500 texts through the track's analyser
// directly: the conversion around the analysis should add little. Every
// iteration uses texts of its own, and the reference its own analyser, so
// that no analysis comes from a cache.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <sstream>

#include "app/processor/synthesis_fixture.h"
#include "app/support/test_folder_provider.h"
#include "data/speech_track.h"
#include "data/text_analyzer.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "import/rdx_importer.h"
#include "support/test_support.h"

namespace loquen {
namespace {

constexpr int kUnits = 500;

bool setUpEnvironment() {
  static bool ready = [] {
    ::setenv("PLLOQUEN2_BINARY_DIR", plloquen2::test::BinaryDir().c_str(), 0);
    test::setUpBenchmarkHome("rdx_import");
    test::installTestFolders();
    return true;
  }();
  return ready && test::haveSynthesisData();
}

juce::String unitText(int iteration, int unit) {
  return juce::String::fromUTF8("今日は晴れです。") + juce::String(iteration * kUnits + unit);
}

// The base64 of one ten-field word line.
juce::String metadataOf(const juce::String& surface) {
  const juce::String line = juce::String("w\x01") + surface + "\x01p\x01ph\x01x\x01y\x01" "0\x01H\x01" "0\x01" "0";
  const juce::MemoryBlock bytes(line.toRawUTF8(), line.getNumBytesAsUTF8());
  return juce::Base64::toBase64(bytes.getData(), bytes.getSize());
}

juce::File writeProject(int iteration) {
  juce::String xml = "<Project><Groups><Group Id=\"g\" Name=\"G\" Category=\"TextVocal\" CastId=\"c\"/></Groups><Units>";
  for (int u = 0; u < kUnits; ++u) {
    const juce::String text = unitText(iteration, u);
    xml << "<Unit Group=\"g\" Text=\"" << text << "\" StartTime=\"0:0:" << juce::String(u * 3) << "\">"
        << "<Metadata>" << metadataOf(text) << "</Metadata>"
        << "<Direction Speed=\"1.2\" Volume=\"3\" Tone=\"1\"/></Unit>";
  }
  xml << "</Units></Project>";
  const juce::File file = test::testHome().getChildFile("benchmark.rdx");
  file.replaceWithText(xml);
  return file;
}

void BM_Import500UnitsAgainstAnalysingTheirTexts(benchmark::State& state) {
  if (!setUpEnvironment()) {
    state.SkipWithError("the test voice or the Japanese dictionary was not built");
    return;
  }
  LoquenProcessor processor(nullptr, nullptr);
  test::installTestVoice(processor);
  // The reference analyses the file's texts through a track of a processor
  // of its own: an analyser keeps what it analysed, and the import must
  // find none of its texts there.
  LoquenProcessor reference(nullptr, nullptr);
  test::installTestVoice(reference);
  const juce::ScopedLock held(processor.getProjectLock());
  const juce::ScopedLock referenceHeld(reference.getProjectLock());
  int iteration = 0;
  for (auto _ : state) {
    // The import analyses each unit's text, then its decoded analysis as
    // tagged text; the reference analyses each text once.
    const juce::ValueTree directTree = test::addSpeechTrack(reference, "direct", {});
    const SpeechTrack direct(DataNode::fromTree(&reference, directTree, ids::Track, &reference.getProjectLock()));
    TextAnalyzer* analyser = direct.getTextAnalyzer();
    const double directBegin = juce::Time::getMillisecondCounterHiRes();
    for (int u = 0; u < kUnits; ++u) benchmark::DoNotOptimize(analyser->analyze(unitText(iteration, u), {}));
    const double directMs = juce::Time::getMillisecondCounterHiRes() - directBegin;

    // A second reference: 500 texts of the same form entered into new
    // sentences, as typing them does (analysis and the voice's preparation
    // of each sentence, which the import pays too).
    const juce::ValueTree enteredTree = test::addSpeechTrack(reference, "entered", {});
    const SpeechTrack entered(DataNode::fromTree(&reference, enteredTree, ids::Track, &reference.getProjectLock()));
    const double enteredBegin = juce::Time::getMillisecondCounterHiRes();
    for (int u = 0; u < kUnits; ++u) {
      const Utterance sentence = entered.insertNewUtteranceAtTime(secondsToTicks(u * 3.0), nullptr);
      sentence.setText(unitText(iteration + 1000, u), secondsToTicks(u * 3.0), nullptr, false, false);
    }
    const double enteredMs = juce::Time::getMillisecondCounterHiRes() - enteredBegin;

    const juce::File file = writeProject(iteration);
    const juce::ValueTree targetTree = test::addSpeechTrack(processor, "import", {});
    const SpeechTrack target(DataNode::fromTree(&processor, targetTree, ids::Track, &processor.getProjectLock()));
    const double begin = juce::Time::getMillisecondCounterHiRes();
    RdxImporter importer;
    importer.loadFile(file);
    importer.importInto(target, nullptr, nullptr, target.getTextAnalyzer());
    const double importMs = juce::Time::getMillisecondCounterHiRes() - begin;
    if (target.getNumClips() != kUnits) state.SkipWithError("the import made too few sentences");

    state.SetIterationTime(importMs / 1000.0);
    state.counters["direct_ms"] = directMs;
    state.counters["import_ms"] = importMs;
    state.counters["entered_ms"] = enteredMs;
    state.counters["ratio"] = importMs / directMs;
    state.counters["ratio_entered"] = importMs / enteredMs;
    ++iteration;
  }
}
BENCHMARK(BM_Import500UnitsAgainstAnalysingTheirTexts)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loquen

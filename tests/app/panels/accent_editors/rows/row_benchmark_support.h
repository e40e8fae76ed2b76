#pragma once

// What the accent rows' benchmarks share: JUCE and a benchmark home with
// the installation layout's folders (before an analyser loads), the
// engine's analyser behind a cache of its own (a new one misses), and a
// speech track on a catalogued voice with its first sentence.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

#include "app/data/support/fake_processor_services.h"
#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"
#include "constants/tree_identifiers.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "facade/pl_analyzed_text.h"
#include "support/test_support.h"

namespace loquen::test {

inline void prepareRowBenchmarkHome(const char* name) {
  static juce::ScopedJuceInitialiser_GUI juceInit;
  static const bool home = [name] {
    setUpBenchmarkHome(name);
    ::setenv("PLLOQUEN2_BINARY_DIR", plloquen2::test::BinaryDir().c_str(), 0);
    installTestFolders();
    return true;
  }();
  (void)home;
}

class FreshCache : public TextAnalyzer {
 public:
  explicit FreshCache(TextAnalyzer& engine) : engine(engine) {}
  juce::String getLanguage() const override { return engine.getLanguage(); }
  bool isLoaded() const override { return engine.isLoaded(); }
  std::unique_ptr<plloquen2::PLAnalyzedText> createAnalyzedText(const juce::String& text) override {
    return engine.createAnalyzedText(text);
  }
  juce::String analyzeMarkup(const juce::String& text, const juce::String& previous) override {
    return engine.analyzeMarkup(text, previous);
  }
  juce::String analyzeInnerMarkup(const juce::String& innerMarkup) override {
    return engine.analyzeInnerMarkup(innerMarkup);
  }

 private:
  TextAnalyzer& engine;
};

// A speech track of `language` on the voice "<speaker>.voice" 1.0 of the
// services' catalogue, analysed by `analyzer`; its first sentence.
inline Utterance addSentenceOnVoice(FakeProcessorServices& services, TextAnalyzer& analyzer, const juce::String& speakerName,
                                    const juce::String& language) {
  SpeakerInformation_V2 speaker;
  speaker.speakerName = speakerName;
  speaker.language = language;
  VoiceInformation_V2 voice;
  voice.fileName = speakerName + ".voice";
  voice.version = "1.0";
  speaker.voices = {voice};
  services.setSpeakers({speaker});
  services.analyzers[language] = &analyzer;
  juce::ValueTree track = services.getPluginData().appendSpeechTrack(nullptr).getTree();
  track.setProperty(ids::lang, language, nullptr);
  juce::ValueTree voiceNode(ids::Voice);
  voiceNode.setProperty(ids::speaker, speakerName, nullptr);
  voiceNode.setProperty(ids::name, speakerName + ".voice", nullptr);
  voiceNode.setProperty(ids::version, "1.0", nullptr);
  track.appendChild(voiceNode, nullptr);
  return *services.getPluginData().getTrack(0).getClip(0).asUtterance();
}

}  // namespace loquen::test

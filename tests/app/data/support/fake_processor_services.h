#pragma once

// Test doubles of the processor's services: canned timing, synthesized
// values and default style weights, text analysers by language, a clip
// audio cache holding the buffers a test puts in, and a record of the
// calls the data model made.

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "data/clip_audio_cache.h"
#include "data/processor_services.h"
#include "data/text_analyzer.h"

namespace loquen::test {

// A text analyser that answers from a function of the text (by default one
// phrase with one word holding the text, whose phonemes are the text's
// characters) and records what it was given.
class FakeTextAnalyzer : public TextAnalyzer {
 public:
  explicit FakeTextAnalyzer(juce::String language = "ja_JP");

  juce::String getLanguage() const override { return language; }
  bool isLoaded() const override { return true; }
  std::unique_ptr<plloquen2::PLAnalyzedText> createAnalyzedText(const juce::String& text) override;
  juce::String analyzeMarkup(const juce::String& text, const juce::String& previousMarkup) override;

  // The markup of a text; empty to make the analysis fail.
  std::function<juce::String(const juce::String& text, const juce::String& previousMarkup)> markupOf;
  // Every (text, previous markup) given to analyzeMarkup, in order.
  std::vector<std::pair<juce::String, juce::String>> calls;

  // One phrase with one word: the text, its characters as phonemes.
  static juce::String defaultMarkup(const juce::String& text);

 private:
  juce::String language;
};

// Audio per clip node, with a sample rate and fill positions.
class FakeClipAudioCache : public ClipAudioCache {
 public:
  // Stores the buffer for the clip (replacing any).
  void put(const juce::ValueTree& clip, std::shared_ptr<ClipAudioBuffer> audio);

  juce::CriticalSection& getLock() override { return lock; }
  std::shared_ptr<ClipAudioBuffer> findSourceAudio(const juce::ValueTree& clip) override;
  std::optional<juce::AudioBuffer<float>> getAudioAtProjectRate(const juce::ValueTree& clip, int first,
                                                               int end) override;
  std::optional<juce::AudioBuffer<float>> getAudioAtPlaybackRate(const juce::ValueTree& clip, int first,
                                                                int end) override;
  // Decodes with JUCE's basic formats (at most two channels).
  int64_t loadAudioFile(const juce::ValueTree& clip, const juce::String& path, int64_t storedDuration) override;
  int64_t copyEntry(const juce::ValueTree& target, const juce::ValueTree& source) override;
  void removeEntry(const juce::ValueTree& clip) override;
  void announceClipChanged(const juce::ValueTree& clip) override { announced.push_back(clip); }

  int lookups = 0;  // calls that looked at the entries
  int decodes = 0;  // files decoded
  std::vector<juce::ValueTree> announced;

 private:
  std::shared_ptr<ClipAudioBuffer>* entryOf(const juce::ValueTree& clip);
  std::optional<juce::AudioBuffer<float>> range(const juce::ValueTree& clip, int first, int end);

  juce::CriticalSection lock;
  std::vector<std::pair<juce::ValueTree, std::shared_ptr<ClipAudioBuffer>>> entries;
  std::map<juce::String, std::shared_ptr<ClipAudioBuffer>> decodedFiles;
};

class FakeProcessorServices : public LoquenProcessorServices {
 public:
  FakeProcessorServices() = default;

  // ---- Canned answers ----
  // Analysers by language; getTextAnalyzer answers null for others.
  std::map<juce::String, TextAnalyzer*> analyzers;
  // Style weights of the voice "loaded" for every track.
  std::vector<double> defaultStyleWeights;
  // State ends (kind 2) of every sentence with analysed data, unless
  // timingOf answers for it.
  std::vector<int64_t> stateEnds;
  std::function<std::vector<int64_t>(const juce::ValueTree& utterance, CurveKind kind)> timingOf;
  // Synthesized values by parameter type.
  std::map<CurveKind, std::vector<double>> synthesisValues;
  // Phoneme entries of every sentence's cache.
  int frameCount = 0;
  juce::String newTrackTemplate;
  juce::String defaultExportName = "%T_%u";
  int64_t clipGapDuration = 0;
  FakeClipAudioCache clipAudio;

  // ---- What the data model asked ----
  std::vector<juce::ValueTree> invalidatedUtterances;
  std::vector<juce::ValueTree> updatedUtterances;
  int projectLengthUpdates = 0;
  int timingRequests = 0;

  juce::String getNewTrackTemplate() const override { return newTrackTemplate; }
  juce::String getDefaultExportName() const override { return defaultExportName; }
  int64_t getClipGapDuration() const override { return clipGapDuration; }
  TextAnalyzer* getTextAnalyzer(const juce::String& language) override;
  std::vector<double> getDefaultStyleWeights(const juce::ValueTree& track) override;
  void invalidateUtteranceCache(const juce::ValueTree& utterance) override;
  void updateUtteranceSynthesisData(const juce::ValueTree& utterance, juce::UndoManager* undoManager) override;
  void updateProjectLength() override;
  std::vector<double> getSynthesisValues(const juce::ValueTree& utterance, CurveKind kind) override;
  std::vector<int64_t> getSynthesisTiming(const juce::ValueTree& utterance, CurveKind kind) override;
  std::vector<double> getSynthesisTimingSeconds(const juce::ValueTree& utterance, CurveKind kind) override;
  int getUtteranceFrameCount(const juce::ValueTree& utterance) override;
  ClipAudioCache* getClipAudioCache() override { return &clipAudio; }

  // Records ends for getProjectLength and getSpeechEnd.
  void recordLengths(int64_t projectEnd, int64_t speechEnd) { setRecordedLengths(projectEnd, speechEnd); }

  // The project root and a handle of a node with this processor and lock.
  juce::ValueTree root() const { return getPluginData().getTree(); }
};

}  // namespace loquen::test

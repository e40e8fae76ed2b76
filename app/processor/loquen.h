#pragma once

// The holder of one engine instance with its voice: turns a sentence of
// the project into the engine's state (label, global parameters, timing,
// style weights and the user's curves) and pulls its audio in chunks. The
// holder takes no lock of its own; its callers keep each holder on one
// thread.

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/curve_kind.h"
#include "facade/pl_analyzed_text.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "facade/pl_synth_condition.h"

namespace loquen {

class LoquenConfig;
class TextAnalyzer;
class Utterance;

class Loquen {
 public:
  explicit Loquen(LoquenConfig* settings);
  virtual ~Loquen();

  // Sets the voice (and vocoder) on the engine: names relative to the
  // voices folder, respectively the vocoder folder, or absolute paths. The
  // same files as loaded before only set the output rate again.
  bool loadVoice(const juce::String& voiceFile, const std::optional<juce::String>& vocoderFile);
  // Sets everything for one sentence on the engine; true when it is ready
  // to synthesise.
  bool prepareUtterance(const Utterance& utterance, TextAnalyzer* analyzer, bool updateOriginalDurations,
                        juce::UndoManager* undoManager);
  // The samples [start, start + count) of the prepared sentence, scaled to
  // [-1, 1]; empty on failure, one zero sample when the engine gives none.
  std::vector<double> synthesize(int64_t start, int count);
  // The engine's values of a public parameter type; missing values NaN and
  // the model's log F0 scaled by the intonation.
  std::vector<double> getParameterValues(int type);
  // The engine's values of a curve kind as it uses them (the style weights,
  // the timing, the drawn curves with the user's edits); empty for a kind
  // the engine has no type for.
  std::vector<double> getCurrentValues(CurveKind kind);
  // The model's generated curve of a drawn curve kind, or the frame style
  // weights; empty for the other kinds.
  std::vector<double> getGeneratedCurve(CurveKind kind);
  // Accepts [240, 192000] and stores its floor.
  bool setSampleRate(double rate);
  double getSampleRate() const noexcept { return sampleRate; }
  bool stop();
  void clearVoice();

  int getPreparedVersion() const noexcept { return preparedVersion; }
  int advancePreparedVersion() noexcept { return ++preparedVersion; }
  const std::vector<double>& getDefaultStyleWeights() const noexcept { return defaultStyleWeights; }
  const std::vector<std::string>& getPhonemes() const noexcept { return phonemes; }
  const juce::String& getVoicePath() const noexcept { return voicePath; }
  const juce::String& getLanguage() const noexcept { return language; }
  plloquen2::PLLoquen& getEngine() noexcept { return engine; }
  // Engine labels set so far (each a new analysed text).
  int getLabelCount() const noexcept { return labelCount; }

 private:
  bool sendCurves(const std::vector<std::vector<double>>& curves);

  std::unique_ptr<plloquen2::PLNeuralVoice> voice;
  plloquen2::PLLoquen engine;
  int preparedVersion = 0;
  plloquen2::PLSynthCondition condition;
  juce::String voicePath;
  std::optional<juce::String> vocoderPath;
  std::vector<double> defaultStyleWeights;
  std::shared_ptr<plloquen2::PLAnalyzedText> analysedText;
  std::shared_ptr<plloquen2::PLAnalyzedText> labelledText;
  juce::String markup;
  juce::String language;
  std::vector<std::string> phonemes;
  double intonationScale = 1.0;
  double sampleRate = 0.0;
  LoquenConfig* settings = nullptr;
  int labelCount = 0;
  std::vector<double> waveform;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Loquen)
};

}  // namespace loquen

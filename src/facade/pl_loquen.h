#pragma once

// One synthesizer of the engine with its own worker thread. Every operation
// returns the facade status (0 success, 1 unknown, 2 I/O, 3 memory, 4 out of
// range, 5 invalid input, 6 logic error); before SetVoice the voice-dependent
// operations give 6.

#include <functional>
#include <memory>
#include <vector>

#include "facade/pl_analyzed_text.h"
#include "facade/pl_neural_voice.h"
#include "facade/pl_parameter_type.h"
#include "facade/pl_synth_condition.h"

namespace plloquen2 {

class LoquenSynthesizer;

// Options of SetVoice: pipeline type 1 stretches after generation (any
// other value within it); filter type 0 leaves the filter to the voice, 2
// selects the two-band filter, any other value the standard one.
class PLSynthOptions {
 public:
  PLSynthOptions() = default;
  PLSynthOptions(int pipelineType, int filterType) : pipelineType_(pipelineType), filterType_(filterType) {}
  int GetPipelineType() const { return pipelineType_; }
  int GetFilterType() const { return filterType_; }

 private:
  int pipelineType_ = 0;
  int filterType_ = 0;
};

class PLLoquen {
 public:
  PLLoquen();
  virtual ~PLLoquen();
  PLLoquen(const PLLoquen&) = delete;
  PLLoquen& operator=(const PLLoquen&) = delete;

  int SetVoice(PLNeuralVoice* voice, const PLSynthOptions* options = nullptr);
  int ClearVoice();
  // textRead, when given, is called once the label has read the text for the
  // last time: from then on the caller may let text go (a long label may
  // still be being made).
  int SetLabel(const PLAnalyzedText& text, const std::function<void()>& textRead = nullptr);
  // asynchronous: runs on the worker thread and returns 0 at once.
  int Synthesize(const PLSynthCondition& condition, bool asynchronous);
  int Stop();
  int SetSpeed(double ratio);
  int SetPitch(double value);
  int SetVolume(double value);
  // Clamped to -1..1.
  int SetAlpha(double value);
  int SetHuskiness(double value);
  int SetSamplingFrequency(unsigned rate);
  int GetParameters(int type, std::vector<double>& values, double beginTime, double endTime, bool flag);
  int SetParameters(int type, const std::vector<double>& values);
  int ResetParameters(int type);
  int GetDefaultWeights(std::vector<double>& weights, bool emotion);

  LoquenSynthesizer& GetSynthesizer() { return *synthesizer_; }

 private:
  std::unique_ptr<LoquenSynthesizer> synthesizer_;
};

}  // namespace plloquen2

#pragma once

// The neural accent network in onnxruntime. The payload holds, in order: a
// Configuration (skipped), the question file of the label feature compiler
// (u64 byte count, then the text), and a model-set block whose model 0 is
// the accent network with input (d0, L, F) and output (e0, L, G). Further
// models of the set, when present, are the same network over shorter
// windows (input (d0, S, F), output (e0, S, G), 12 < S < L): a label of fewer
// than S rows runs once through the shortest of them that leaves it a row to
// spare, which the data promises gives the rows the L-row window would. The
// session of model 0 is then made only for the first label that needs it
// (most sentences never do).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/status/status_code.h"
#include "foundation/stream/stream_interfaces.h"
#include "text_analyzer/ja_JP/accent/accent_feature_compiler.h"
#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer_module.h"
#include "runtime/onnxruntime_model_set.h"

namespace plloquen2 {

class JapaneseNeuralAccentAnalyzerOnnxRuntimeModule : public IJapaneseNeuralAccentAnalyzerModule {
 public:
  // Features from the DNN label compiler over the 144-field Japanese layout.
  JapaneseNeuralAccentAnalyzerOnnxRuntimeModule();
  // Another feature compiler; std::invalid_argument for null.
  explicit JapaneseNeuralAccentAnalyzerOnnxRuntimeModule(std::unique_ptr<IAccentFeatureCompiler> compiler);
  ~JapaneseNeuralAccentAnalyzerOnnxRuntimeModule() override;
  JapaneseNeuralAccentAnalyzerOnnxRuntimeModule(const JapaneseNeuralAccentAnalyzerOnnxRuntimeModule&) = delete;
  JapaneseNeuralAccentAnalyzerOnnxRuntimeModule& operator=(const JapaneseNeuralAccentAnalyzerOnnxRuntimeModule&) = delete;

  // Reads the payload. The compiler's failure status (2 for a question line
  // it cannot parse) clears the module. A model set without an accent
  // network of three-dimensional input and output, with output windows of
  // another length than the input windows, or with windows of 12 labels or
  // fewer (which could never advance past their overlap) is refused with
  // status 5 and the module cleared, and so are short-window models of such
  // shapes or of different feature or output counts. Errors of the model
  // set pass out as its exceptions; with short windows, those of model 0
  // and its checks against them (a window not longer than theirs, other
  // counts: std::runtime_error) pass out of the Run that makes its session.
  StatusCode Open(IInputStream& stream);

  void Clear() override;
  bool Run(const ILabel& label, std::vector<double>& out) override;
  std::vector<bool> GetFieldsRead() const override { return compiler_->GetFieldsRead(); }

 private:
  // The short window that runs a label of count rows: the shortest one
  // longer than count; shortWindows_.size() for none.
  size_t ChooseShortWindow(size_t count) const;
  // Makes the session of model 0 when it is still to be made.
  void MakeFullWindows();

  std::unique_ptr<IAccentFeatureCompiler> compiler_;
  OnnxRuntimeModelSet models_;       // model 0, the network over full windows
  OnnxRuntimeModelSet shortModels_;  // models 1, 2, ... of the payload
  std::vector<size_t> shortWindows_;  // window length of each short model
  // Model 0 and the set's settings until its session is made.
  Configuration fullSettings_;
  std::string fullNetwork_;
  // The window tensors and one row of features, kept from run to run.
  std::vector<float> input_;
  std::vector<float> output_;
  std::vector<double> row_;
  size_t inputDirtyEnd_ = 0;  // input_[inputDirtyEnd_ ..) is 0
};

}  // namespace plloquen2

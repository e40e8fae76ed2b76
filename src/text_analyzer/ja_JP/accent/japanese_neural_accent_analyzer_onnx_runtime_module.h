#pragma once

// The neural accent network in onnxruntime. The payload holds, in order: a
// Configuration (skipped), the question file of the label feature compiler
// (u64 byte count, then the text), and a model-set block whose model 0 is
// the accent network with input (d0, L, F) and output (e0, L, G). Further
// models of the set, when present, are the same network over shorter
// windows (input (d0, S, F), output (e0, S, G), 12 < S < L): a label of fewer
// than S rows runs once through the shortest of them that leaves it a row to
// spare, which the data promises gives the rows the L-row window would.

#include <cstdint>
#include <memory>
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
  // status 5 and the module cleared, and so is a short-window model whose
  // shapes are not those of model 0 over a shorter window. Errors of the
  // model set pass out as its exceptions.
  StatusCode Open(IInputStream& stream);

  void Clear() override;
  bool Run(const ILabel& label, std::vector<double>& out) override;
  std::vector<bool> GetFieldsRead() const override { return compiler_->GetFieldsRead(); }

 private:
  // Dimensions of a model; std::runtime_error with the texts of Run.
  std::vector<int64_t> GetInputDimensions(size_t model) const;
  std::vector<int64_t> GetOutputDimensions(size_t model) const;
  // The model that runs a label of count rows: the shortest short window
  // longer than count, else model 0.
  size_t ChooseModel(size_t count) const;

  std::unique_ptr<IAccentFeatureCompiler> compiler_;
  OnnxRuntimeModelSet models_;
  std::vector<size_t> shortWindows_;  // window length of model i + 1
  // The window tensors and one row of features, kept from run to run.
  std::vector<float> input_;
  std::vector<float> output_;
  std::vector<double> row_;
  size_t inputDirtyEnd_ = 0;  // input_[inputDirtyEnd_ ..) is 0
};

}  // namespace plloquen2

#pragma once

// The neural accent network in onnxruntime. The payload holds, in order: a
// Configuration (skipped), the question file of the label feature compiler
// (u64 byte count, then the text), and a model-set block whose model 0 is
// the accent network with input (d0, L, F) and output (e0, L, G).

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
  // status 5 and the module cleared. Errors of the model set pass out as its
  // exceptions.
  StatusCode Open(IInputStream& stream);

  void Clear() override;
  bool Run(const ILabel& label, std::vector<double>& out) override;
  std::vector<bool> GetFieldsRead() const override { return compiler_->GetFieldsRead(); }

 private:
  // Dimensions of model 0; std::runtime_error with the texts of Run.
  std::vector<int64_t> GetInputDimensions() const;
  std::vector<int64_t> GetOutputDimensions() const;

  std::unique_ptr<IAccentFeatureCompiler> compiler_;
  OnnxRuntimeModelSet models_;
  // The window tensors and one row of features, kept from run to run.
  std::vector<float> input_;
  std::vector<float> output_;
  std::vector<double> row_;
  size_t inputDirtyEnd_ = 0;  // input_[inputDirtyEnd_ ..) is 0
};

}  // namespace plloquen2

#pragma once

// The neural accent model's label feature compiler: the voices' DNN label
// compiler over the engine's 144-field Japanese label layout.

#include "label/label_analyzer.h"
#include "label/label_pattern_pool.h"
#include "text_analyzer/ja_JP/accent/accent_feature_compiler.h"
#include "runtime/dnn_label_compiler.h"

namespace plloquen2 {

class DnnAccentFeatureCompiler : public IAccentFeatureCompiler {
 public:
  DnnAccentFeatureCompiler();
  ~DnnAccentFeatureCompiler() override;
  DnnAccentFeatureCompiler(const DnnAccentFeatureCompiler&) = delete;
  DnnAccentFeatureCompiler& operator=(const DnnAccentFeatureCompiler&) = delete;

  // Empties the questions and patterns; the label layout stays, so the
  // compiler can be loaded again.
  void Clear() override;
  StatusCode Load(IInputStream& stream) override;
  size_t GetSize() const override { return compiler_.GetSize(); }
  StatusCode CompileContext(StatusCode& status, const FixedLengthStringList& fields, double* out, size_t begin,
                            size_t end) const override {
    return compiler_.CompileContext(status, fields, out, begin, end);
  }
  std::vector<bool> GetFieldsRead() const override { return compiler_.GetFieldsRead(); }

 private:
  LabelAnalyzer analyzer_;
  LabelPatternPool pool_;
  DnnLabelCompiler compiler_;
};

}  // namespace plloquen2

#pragma once

// The back end of voices whose networks travel in the voice stream: every
// network is the next model-set block of the stream, run in onnxruntime.

#include <memory>

#include "foundation/stream/stream_interfaces.h"
#include "label/label_analyzer.h"
#include "label/label_pattern_pool.h"
#include "voice/dnn/dnn_module_manager.h"
#include "runtime/onnxruntime_model_set.h"

namespace plloquen2 {

class OnnxRuntimeModule : public IDnnModuleLoader {
 public:
  class Processor : public IDnnProcessor {
   public:
    bool Run(const float* input, float* output) override;
    // A run the stop ends fails in onnxruntime at its next kernel; it counts
    // as stopped, not as a failure.
    bool RunWithStop(const float* input, float* output, DnnRunStop& stop) override;
    // On the second session of the network, where the set has one.
    bool RunBeside(const float* input, float* output, DnnRunStop* stop) override;
    // An onnxruntime session takes runs from several threads at once; each
    // run keeps its intermediate tensors to itself.
    bool RunsSideBySide() const override { return true; }
    void FinishLoading() override { set_.WaitForSessions(); }
    OnnxRuntimeModelSet& GetModelSet() { return set_; }

   private:
    bool RunStopped(const float* input, float* output, DnnRunStop& stop, bool beside);

    OnnxRuntimeModelSet set_;
  };

  OnnxRuntimeModule(IInputStream& stream, const LabelAnalyzer& analyzer, LabelPatternPool& pool)
      : stream_(stream), analyzer_(analyzer), pool_(pool) {}

  void Finalize() override {}
  IDnnLabelCompiler* CreateLabelCompiler() override;
  // Reads the next model-set block; null when it holds no model. Reading
  // errors pass on as exceptions. The block's sessions are created in the
  // background: the processor's FinishLoading reports their failures. The
  // first CNN, whose blocks the synthesizer runs two at a time, gets a
  // second session for the runs beside.
  IDnnProcessor* CreateProcessor(int32_t type, int32_t language) override;

 private:
  IInputStream& stream_;
  const LabelAnalyzer& analyzer_;
  LabelPatternPool& pool_;
};

// The loader both back ends share: a compiler from the next question block.
IDnnLabelCompiler* CreateLabelCompilerFromStream(IInputStream& stream, const LabelAnalyzer& analyzer,
                                                 LabelPatternPool& pool);

}  // namespace plloquen2

#pragma once

// The neural vocoder back end that runs the network as an onnxruntime model
// stored in the voice: model 0 of its model set, inputs sample features then
// frame features, one output. It has no recurrent state.

#include <cstdint>
#include <vector>

#include "synthesis/vocoder/neural_vocoder_model.h"
#include "synthesis/vocoder/neural_vocoder_module_interface.h"
#include "runtime/onnxruntime_model_set.h"

namespace plloquen2 {

class NeuralVocoderOnnxRuntimeModule : public INeuralVocoderModule {
 public:
  OnnxRuntimeModelSet& GetModelSet() { return models_; }

  // onnxruntime reads and writes as many values as the model's tensors
  // declare, whatever buffers it is given: after loading the model set, its
  // network (model 0) must have exactly two inputs and one output holding
  // as many values as the segment reader's buffers. False otherwise; true,
  // with nothing to run, for a set without models.
  bool AcceptLayout(const NeuralVocoderBufferSizes& sizes);

  void Unload() override;
  // False as well without an accepted network, for buffers smaller than its
  // tensors, and when onnxruntime fails.
  bool Run(bool continuation, std::vector<float>& frameFeatures, std::vector<float>& sampleFeatures,
           std::vector<float>& recurrentState, std::vector<float>& output) override;

 private:
  OnnxRuntimeModelSet models_;
  bool accepted_ = false;
  NeuralVocoderBufferSizes sizes_;
};

}  // namespace plloquen2

/*
 * Builds the probe network's bytes on the first call and hands every caller a reference to the
 * same string.
 */
#include "runtime/onnxruntime_probe_model.h"

#include "runtime/onnx_model_encoder.h"

namespace plloquen2 {

namespace {

std::string BuildProbeModel() {
  OnnxModelDescription model;
  model.graphName = "probe";
  model.opsetVersion = 13;
  model.inputs = {{"x", {1}}};
  model.outputs = {{"y", {1}}};
  model.nodes = {{"Identity", {"x"}, {"y"}}};
  return EncodeOnnxModel(model);
}

}  // namespace

const std::string& OnnxRuntimeProbeModel() {
  // Initialised once even when threads arrive together; a build that throws is tried again.
  static const std::string bytes = BuildProbeModel();
  return bytes;
}

}  // namespace plloquen2

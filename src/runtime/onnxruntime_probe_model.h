#pragma once

// The built-in probe model: one float input "x" of shape [1], one float
// output "y" of shape [1], and a single Identity node (default domain,
// opset 13), in ONNX form. It serves to find out whether onnxruntime honours
// the shared arena and to shrink that arena.

#include <string>

namespace plloquen2 {

const std::string& OnnxRuntimeProbeModel();

}  // namespace plloquen2

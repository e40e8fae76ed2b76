#pragma once

// Writes the model-set block that OnnxRuntimeModelSet::FromStream reads
// (docs/formats.md, "Network models"); the voice packer and the tests build
// their blocks with it.

#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"

namespace plloquen2 {

// Each model is the bytes of one network (ONNX or ORT format). More than 255
// models throw std::invalid_argument; a failing stream throws
// StreamException.
void WriteOnnxRuntimeModelSet(IOutputStream& stream, const Configuration& settings,
                              const std::vector<std::string>& models);

}  // namespace plloquen2

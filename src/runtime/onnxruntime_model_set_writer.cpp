/*
 * Writes a model-set block front to back: the settings, a one-byte model count, then for each
 * model an eight-byte size followed by its bytes.
 */
#include "runtime/onnxruntime_model_set_writer.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "foundation/stream/stream_io.h"

namespace plloquen2 {

void WriteOnnxRuntimeModelSet(IOutputStream& stream, const Configuration& settings,
                              const std::vector<std::string>& models) {
  // Checked before anything is written: the one-byte cast below would turn 256 into 0.
  if (models.size() > std::numeric_limits<uint8_t>::max()) {
    throw std::invalid_argument("WriteOnnxRuntimeModelSet() A block holds at most 255 models.");
  }
  settings.ToStream(stream);
  WriteValue<uint8_t>(stream, static_cast<uint8_t>(models.size()));
  for (const std::string& model : models) {
    WriteValue<uint64_t>(stream, model.size());
    WriteBlock(stream, model.data(), model.size());
  }
}

}  // namespace plloquen2

#pragma once

// What the neural accent module needs of its label feature compiler: load
// the stored question file (u64 byte count, then the question text) and
// turn the context fields of one label into one feature row.

#include <cstddef>
#include <vector>

#include "foundation/status/status_code.h"
#include "foundation/stream/stream_interfaces.h"
#include "label/fixed_length_string_list.h"

namespace plloquen2 {

class IAccentFeatureCompiler {
 public:
  virtual ~IAccentFeatureCompiler() = default;
  virtual void Clear() = 0;
  // Replaces the questions by those stored at the stream's position.
  virtual StatusCode Load(IInputStream& stream) = 0;
  virtual size_t GetSize() const = 0;
  // Writes features [begin, min(size, end)) to out[0 ..).
  virtual StatusCode CompileContext(StatusCode& status, const FixedLengthStringList& fields, double* out, size_t begin,
                                    size_t end) const = 0;
  // Per label field, whether CompileContext looks at it; empty: every field.
  virtual std::vector<bool> GetFieldsRead() const { return {}; }
};

}  // namespace plloquen2

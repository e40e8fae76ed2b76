#pragma once

// Turns one label entry and one frame position into the input vector of a
// voice's networks: one double per question of the voice's question file.
// The three compile calls evaluate questions [begin, min(size, end)) into
// out[0 ..); end is exclusive, the largest size_t means "to the last".

#include <cstddef>

#include "foundation/status/status_code.h"
#include "label/fixed_length_string_list.h"
#include "label/timing_info_getter.h"

namespace plloquen2 {

class IDnnLabelCompiler {
 public:
  virtual ~IDnnLabelCompiler() = default;
  virtual size_t GetSize() const = 0;
  virtual StatusCode Compile(StatusCode& status, const FixedLengthStringList& fields,
                             const ITimingInfoGetter::TimingInfo& timing, double* out, size_t begin,
                             size_t end) const = 0;
  virtual StatusCode CompileContext(StatusCode& status, const FixedLengthStringList& fields, double* out,
                                    size_t begin, size_t end) const = 0;
  virtual StatusCode CompilePosition(StatusCode& status, const ITimingInfoGetter::TimingInfo& timing, double* out,
                                     size_t begin, size_t end) const = 0;
  // True when Compile writes every question of its range, CompileContext the
  // ones answered from the fields alone and CompilePosition all the others:
  // a row of the same label entry can then take its context values from the
  // row before and compile only the position.
  virtual bool SplitsContextAndPosition() const { return false; }
};

}  // namespace plloquen2

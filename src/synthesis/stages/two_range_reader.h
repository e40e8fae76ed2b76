#pragma once

#include <cstdint>

#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

// A stage that reads two row ranges in one call and works on both side by
// side (a network run each). The rows and counts are those of
// Seek(first) + Read(firstCount) followed by Seek(second) + Read(secondCount),
// and the stage is left where the second read left it. False when the work
// on either range failed; the rows are then not to be used.
class ITwoRangeReader {
 public:
  virtual ~ITwoRangeReader() = default;
  // False when the two ranges would only be read one after the other.
  virtual bool WorksSideBySide() const = 0;
  virtual bool ReadTwoRanges(uint64_t first, uint64_t firstCount, IParameters<double>& firstRows, uint64_t& firstRead,
                             uint64_t second, uint64_t secondCount, IParameters<double>& secondRows,
                             uint64_t& secondRead) = 0;
};

}  // namespace plloquen2

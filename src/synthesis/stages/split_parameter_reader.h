#pragma once

// A stage whose read can also be made in three steps, its rows written in
// ranges that the caller runs. Two such readers over the same records (a
// text's state and phoneme durations, a model lookup per phoneme each) can
// then write the rows of each record one after the other on one thread,
// while the record's label fields are still in the cache, rather than each
// on threads of its own.

#include <cstdint>
#include <utility>

#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

class ISplitParameterReader : public IRandomAccessParameter<double> {
 public:
  // Lists the rows of a read of count frames from GetPosition() into out,
  // with the checks of Read, and returns how many there are.
  virtual uint64_t BeginRead(uint64_t count, IParameters<double>& out) = 0;
  // Writes the listed rows that lie in [first, end) into out, in order; a
  // run of rows made from one value is written with its first row. Stops at
  // the first row without a value and returns false. Calls for disjoint
  // ranges may run on several threads at once.
  virtual bool ReadRows(uint64_t first, uint64_t end, IParameters<double>& out) = 0;
  // Ends the read begun: returns the rows written up to the first one
  // without a value, as Read would, and moves the position past them.
  virtual uint64_t EndRead() = 0;
};

// Reads count frames from each reader's position into its output, as their
// own Read would: the frames are split in ranges side by side, each range
// writing the rows of both readers for a few frames at a time. Returns the
// rows each read.
std::pair<uint64_t, uint64_t> ReadTogether(uint64_t count, ISplitParameterReader& first, IParameters<double>& firstOut,
                                           ISplitParameterReader& second, IParameters<double>& secondOut);

}  // namespace plloquen2

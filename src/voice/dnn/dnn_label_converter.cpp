#include "voice/dnn/dnn_label_converter.h"

#include <algorithm>
#include <limits>

#include "foundation/status/exceptions.h"

namespace plloquen2 {

const ILabel* DnnLabelConverter::GetLabel() {
  const ILabel* label = upstream_.GetLabel();
  if (!label) throw SynthesizerException("DnnLabelConverter::GetLabel() Label is nullptr.");
  return label;
}

void DnnLabelConverter::SeekUpstream(uint64_t position) {
  if (position <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    upstream_.Seek(static_cast<int32_t>(position), FROM_BEGIN);
  }
}

void DnnLabelConverter::CompileRange(StatusCode& status, const FixedLengthStringList& fields,
                                     const ITimingInfoGetter::TimingInfo& timing, double* row, const double* previous,
                                     uint64_t begin, uint64_t end) const {
  const size_t last = static_cast<size_t>(std::min<uint64_t>(end, SIZE_MAX));
  if (previous == nullptr) {
    compiler_.Compile(status, fields, timing, row + begin, begin, last);
    return;
  }
  // The questions [begin, min(size, end)) are written: the context ones as
  // the row before of the same entry has them, the positions anew.
  const uint64_t written = std::min<uint64_t>(compiler_.GetSize(), end);
  if (written > begin) std::copy(previous + begin, previous + written, row + begin);
  compiler_.CompilePosition(status, timing, row + begin, begin, last);
}

uint64_t DnnLabelConverter::Read(uint64_t count, IParameters<double>& rows) {
  const ILabel* label = GetLabel();
  if (count == 0) return 0;
  const uint64_t position = upstream_.GetPosition();
  const uint64_t read = upstream_.Read(count, rows);
  // The compiler never writes past the row, whatever its question count.
  const uint64_t width = rows.GetDimension();
  // The frames of one phoneme share its context values (a function of the
  // entry's fields alone): they are compiled at its first frame of the read
  // and copied to the next ones, whose position alone is compiled.
  const bool reuse = compiler_.SplitsContextAndPosition();
  const double* previous = nullptr;
  uint64_t previousPhoneme = UINT64_MAX;
  for (uint64_t i = 0; i < read; ++i) {
    const ITimingInfoGetter::TimingInfo* timing = timing_.GetTimingInfo(position + i);
    if (!timing || !timing->IsValid() || timing->phoneme >= label->GetSize()) {
      SeekUpstream(position + i);
      return i;
    }
    const FixedLengthStringList& fields = label->GetFields(timing->phoneme);
    double* row = rows.GetVector(i);
    const double* same = reuse && timing->phoneme == previousPhoneme ? previous : nullptr;
    StatusCode status;
    if (ranges_.empty()) {
      CompileRange(status, fields, *timing, row, same, 0, width);
    } else {
      for (const auto& [begin, end] : ranges_) {
        if (begin >= width || end <= begin) continue;
        CompileRange(status, fields, *timing, row, same, begin, std::min(end, width));
        if (!status.IsSuccess()) break;
      }
    }
    if (!status.IsSuccess()) {
      SeekUpstream(position + i);
      return i;
    }
    previous = row;
    previousPhoneme = timing->phoneme;
  }
  return read;
}

}  // namespace plloquen2

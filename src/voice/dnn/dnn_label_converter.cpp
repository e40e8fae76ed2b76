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

uint64_t DnnLabelConverter::Read(uint64_t count, IParameters<double>& rows) {
  const ILabel* label = GetLabel();
  if (count == 0) return 0;
  const uint64_t position = upstream_.GetPosition();
  const uint64_t read = upstream_.Read(count, rows);
  // The compiler never writes past the row, whatever its question count.
  const uint64_t width = rows.GetDimension();
  for (uint64_t i = 0; i < read; ++i) {
    const ITimingInfoGetter::TimingInfo* timing = timing_.GetTimingInfo(position + i);
    if (!timing || !timing->IsValid() || timing->phoneme >= label->GetSize()) {
      SeekUpstream(position + i);
      return i;
    }
    const FixedLengthStringList& fields = label->GetFields(timing->phoneme);
    double* row = rows.GetVector(i);
    StatusCode status;
    if (ranges_.empty()) {
      compiler_.Compile(status, fields, *timing, row, 0, static_cast<size_t>(std::min<uint64_t>(width, SIZE_MAX)));
    } else {
      for (const auto& [begin, end] : ranges_) {
        if (begin >= width || end <= begin) continue;
        compiler_.Compile(status, fields, *timing, row + begin, begin, static_cast<size_t>(std::min(end, width)));
        if (!status.IsSuccess()) break;
      }
    }
    if (!status.IsSuccess()) {
      SeekUpstream(position + i);
      return i;
    }
  }
  return read;
}

}  // namespace plloquen2

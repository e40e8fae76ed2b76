#include "voice/dnn/dnn_parameter_converter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

DnnParameterConverter::DnnParameterConverter(DnnEngine& engine, IRandomAccessParameter<double>& upstream,
                                             ITimingInfoGetter& timing, uint64_t columnOffset, uint64_t inputWidth,
                                             uint64_t outputWidth, uint64_t batchMultiple, std::string name)
    : engine_(engine),
      upstream_(upstream),
      timing_(timing),
      offset_(columnOffset),
      inputWidth_(inputWidth),
      outputWidth_(outputWidth),
      batchMultiple_(std::max<uint64_t>(batchMultiple, 1)),
      name_(std::move(name)) {}

void DnnParameterConverter::Reset() {
  std::vector<double>().swap(upstreamRows_);
  std::vector<float>().swap(inputRows_);
  std::vector<float>().swap(outputRows_);
}

bool DnnParameterConverter::Open() {
  Reset();
  return upstream_.Open();
}

uint64_t DnnParameterConverter::ChunkRows(uint64_t count) const {
  // Rows go through the network in chunks, so that a long read (the
  // duration network takes a whole text at once) holds a few megabytes of
  // rows instead of the whole text's. A chunk is a whole number of the
  // network's segments and of the batch multiple, so the network sees the
  // same segments as in one run; a network that cannot be segmented takes
  // the read as one run, as it always did.
  constexpr uint64_t kChunkRows = 1024;
  const DnnModel* model = engine_.GetModel();
  if (model == nullptr || !model->IsSegmentable() || model->GetSegmentLength() == 0) return count;
  const uint64_t unit = std::lcm(model->GetSegmentLength(), batchMultiple_);
  const uint64_t chunk = unit * std::max<uint64_t>(1, kChunkRows / unit);
  return std::min(chunk, count);
}

bool DnnParameterConverter::ConvertChunk(uint64_t count, IParameters<double>& rows, uint64_t firstRow,
                                         uint64_t& read) {
  const uint64_t width = offset_ + inputWidth_;
  upstreamRows_.assign(count * width, 0.0);
  VectorParameterWrapper<double> upstreamView(upstreamRows_.data(), width);
  read = std::min(upstream_.Read(count, upstreamView), count);
  if (read == 0) return true;
  // The rows padded to the batch multiple with copies of the last row; the
  // vector is sized once, so the copies never read from moved storage.
  const uint64_t padded = (read + batchMultiple_ - 1) / batchMultiple_ * batchMultiple_;
  inputRows_.assign(padded * inputWidth_, 0.0f);
  for (uint64_t i = 0; i < read; ++i) {
    for (uint64_t j = 0; j < inputWidth_; ++j) {
      inputRows_[i * inputWidth_ + j] = static_cast<float>(upstreamRows_[i * width + offset_ + j]);
    }
  }
  const auto last = inputRows_.begin() + static_cast<std::ptrdiff_t>((read - 1) * inputWidth_);
  for (uint64_t k = read; k < padded; ++k) {
    std::copy_n(last, inputWidth_, inputRows_.begin() + static_cast<std::ptrdiff_t>(k * inputWidth_));
  }
  StatusCode status;
  engine_.Run(status, inputRows_, outputRows_);
  // A network whose output is not outputWidth wide cannot fill the rows.
  if (!status.IsSuccess() || outputRows_.size() != padded * outputWidth_) return false;
  const uint64_t columns = std::min(outputWidth_, rows.GetDimension());
  for (uint64_t i = 0; i < read; ++i) {
    double* row = rows.GetVector(firstRow + i);
    for (uint64_t j = 0; j < columns; ++j) {
      const float value = outputRows_[i * outputWidth_ + j];
      row[j] = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    }
  }
  return true;
}

uint64_t DnnParameterConverter::Read(uint64_t count, IParameters<double>& rows) {
  // A network without input columns has nothing to run on: it produces no
  // rows rather than reading an output it never wrote.
  if (count == 0 || inputWidth_ == 0) return 0;
  const uint64_t position = upstream_.GetPosition();
  const uint64_t chunk = ChunkRows(count);
  uint64_t done = 0;
  while (done < count) {
    const uint64_t want = std::min(chunk, count - done);
    uint64_t read = 0;
    if (!ConvertChunk(want, rows, done, read)) {
      if (position <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        upstream_.Seek(static_cast<int32_t>(position), FROM_BEGIN);
      }
      Reset();
      return 0;
    }
    done += read;
    if (read < want) break;
  }
  Reset();
  return done;
}

}  // namespace plloquen2

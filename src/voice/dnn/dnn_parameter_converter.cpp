#include "voice/dnn/dnn_parameter_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

namespace {

// About 8 MB of upstream rows: more than a chunk of the widest input.
constexpr uint64_t kKeptUpstreamValues = uint64_t{1} << 20;

typedef double Double4 __attribute__((vector_size(32), aligned(8)));
typedef float Float4 __attribute__((vector_size(16), aligned(4)));

// The network input of one row, four values at a time: the whole text's
// rows pass through here before its durations are known, and the scalar
// loop the compiler makes of it at this optimisation level is the
// conversion's bottleneck.
void ConvertToFloat(const double* from, float* to, uint64_t count) {
  uint64_t j = 0;
  for (; j + 4 <= count; j += 4) {
    Double4 values;
    std::memcpy(&values, from + j, sizeof values);
    const Float4 narrowed = __builtin_convertvector(values, Float4);
    std::memcpy(to + j, &narrowed, sizeof narrowed);
  }
  for (; j < count; ++j) to[j] = static_cast<float>(from[j]);
}

}  // namespace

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
  // Zeroed first: an upstream stage may leave columns it has no value for.
  upstreamRows_.assign(count * width, 0.0);
  VectorParameterWrapper<double> upstreamView(upstreamRows_.data(), width);
  read = std::min(upstream_.Read(count, upstreamView), count);
  if (read == 0) return true;
  // The rows padded to the batch multiple with copies of the last row. Every
  // element is written below, so the vector is only sized, never cleared.
  const uint64_t padded = (read + batchMultiple_ - 1) / batchMultiple_ * batchMultiple_;
  inputRows_.resize(padded * inputWidth_);
  float* const input = inputRows_.data();
  const double* const upstream = upstreamRows_.data() + offset_;
  for (uint64_t i = 0; i < read; ++i) ConvertToFloat(upstream + i * width, input + i * inputWidth_, inputWidth_);
  const float* last = input + (read - 1) * inputWidth_;
  for (uint64_t k = read; k < padded; ++k) std::copy_n(last, inputWidth_, input + k * inputWidth_);
  StatusCode status;
  engine_.Run(status, inputRows_, outputRows_);
  // A network whose output is not outputWidth wide cannot fill the rows.
  if (!status.IsSuccess() || outputRows_.size() != padded * outputWidth_) return false;
  const uint64_t columns = std::min(outputWidth_, rows.GetDimension());
  const float* const output = outputRows_.data();
  for (uint64_t i = 0; i < read; ++i) {
    const float* from = output + i * outputWidth_;
    double* to = rows.GetVector(firstRow + i);
    for (uint64_t j = 0; j < columns; ++j) to[j] = std::isfinite(from[j]) ? static_cast<double>(from[j]) : 0.0;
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
  // The buffers stay for the next read (a stage reads a block at a time)
  // unless a read that could not be cut into chunks made them large.
  if (upstreamRows_.capacity() > kKeptUpstreamValues) Reset();
  return done;
}

}  // namespace plloquen2

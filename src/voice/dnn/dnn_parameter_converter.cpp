#include "voice/dnn/dnn_parameter_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "foundation/task/parallel_ranges.h"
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

void DnnParameterConverter::Batch::Release() {
  std::vector<double>().swap(upstream);
  std::vector<float>().swap(input);
  std::vector<float>().swap(output);
  read = padded = 0;
}

void DnnParameterConverter::Reset() {
  batch_.Release();
  pairBatch_.Release();
}

void DnnParameterConverter::TrimBuffers() {
  if (batch_.upstream.capacity() > kKeptUpstreamValues) batch_.Release();
  if (pairBatch_.upstream.capacity() > kKeptUpstreamValues) pairBatch_.Release();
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

void DnnParameterConverter::Gather(uint64_t count, Batch& batch) {
  const uint64_t width = offset_ + inputWidth_;
  // Zeroed first: an upstream stage may leave columns it has no value for.
  batch.upstream.assign(count * width, 0.0);
  VectorParameterWrapper<double> upstreamView(batch.upstream.data(), width);
  batch.read = std::min(upstream_.Read(count, upstreamView), count);
  batch.padded = 0;
  if (batch.read == 0) return;
  // The rows padded to the batch multiple with copies of the last row. Every
  // element is written below, so the vector is only sized, never cleared.
  batch.padded = (batch.read + batchMultiple_ - 1) / batchMultiple_ * batchMultiple_;
  batch.input.resize(batch.padded * inputWidth_);
  float* const input = batch.input.data();
  const double* const upstream = batch.upstream.data() + offset_;
  for (uint64_t i = 0; i < batch.read; ++i) {
    ConvertToFloat(upstream + i * width, input + i * inputWidth_, inputWidth_);
  }
  const float* last = input + (batch.read - 1) * inputWidth_;
  for (uint64_t k = batch.read; k < batch.padded; ++k) std::copy_n(last, inputWidth_, input + k * inputWidth_);
}

bool DnnParameterConverter::RunBatch(DnnEngine& engine, Batch& batch) const {
  if (batch.read == 0) return true;
  StatusCode status;
  engine.Run(status, batch.input, batch.output);
  // A network whose output is not outputWidth wide cannot fill the rows.
  return status.IsSuccess() && batch.output.size() == batch.padded * outputWidth_;
}

void DnnParameterConverter::Scatter(const Batch& batch, IParameters<double>& rows, uint64_t firstRow) const {
  const uint64_t columns = std::min(outputWidth_, rows.GetDimension());
  const float* const output = batch.output.data();
  for (uint64_t i = 0; i < batch.read; ++i) {
    const float* from = output + i * outputWidth_;
    double* to = rows.GetVector(firstRow + i);
    for (uint64_t j = 0; j < columns; ++j) to[j] = std::isfinite(from[j]) ? static_cast<double>(from[j]) : 0.0;
  }
}

bool DnnParameterConverter::ConvertChunk(uint64_t count, IParameters<double>& rows, uint64_t firstRow,
                                         uint64_t& read) {
  Gather(count, batch_);
  read = batch_.read;
  if (read == 0) return true;
  if (!RunBatch(engine_, batch_)) return false;
  Scatter(batch_, rows, firstRow);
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
  TrimBuffers();
  return done;
}

bool DnnParameterConverter::WorksSideBySide() const {
  const DnnModel* model = engine_.GetModel();
  return model != nullptr && model->RunsSideBySide() && inputWidth_ > 0;
}

bool DnnParameterConverter::ReadTwoRanges(uint64_t first, uint64_t firstCount, IParameters<double>& firstRows,
                                          uint64_t& firstRead, uint64_t second, uint64_t secondCount,
                                          IParameters<double>& secondRows, uint64_t& secondRead) {
  firstRead = secondRead = 0;
  constexpr uint64_t kLargestStart = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (first > kLargestStart || second > kLargestStart) return false;
  const bool sideBySide =
      WorksSideBySide() && ChunkRows(firstCount) == firstCount && ChunkRows(secondCount) == secondCount;
  if (!sideBySide) {
    if (upstream_.Seek(static_cast<int32_t>(first), FROM_BEGIN) != first) return false;
    firstRead = Read(firstCount, firstRows);
    if (upstream_.Seek(static_cast<int32_t>(second), FROM_BEGIN) != second) return false;
    secondRead = Read(secondCount, secondRows);
    return true;
  }
  if (upstream_.Seek(static_cast<int32_t>(first), FROM_BEGIN) != first) return false;
  Gather(firstCount, batch_);
  if (upstream_.Seek(static_cast<int32_t>(second), FROM_BEGIN) != second) return false;
  Gather(secondCount, pairBatch_);
  pairEngine_.SetModel(engine_.GetModel());
  pairEngine_.SetRunStop(engine_.GetRunStop());
  pairEngine_.SetRunsBeside(true);
  bool ran[2] = {false, false};
  // Neither run is made on the calling thread: a network run leaves
  // thousands of small freed blocks in its thread's malloc arena, which
  // glibc merges at the thread's next large allocation (about 0.7 ms after a
  // run of the first CNN), and the caller's next is on its way to the next
  // network.
  RunOnKeptWorkers(2, [&](size_t range) {
    ran[range] = range == 0 ? RunBatch(engine_, batch_) : RunBatch(pairEngine_, pairBatch_);
  });
  if (!ran[0] || !ran[1]) {
    Reset();
    return false;
  }
  Scatter(batch_, firstRows, 0);
  Scatter(pairBatch_, secondRows, 0);
  firstRead = batch_.read;
  secondRead = pairBatch_.read;
  TrimBuffers();
  return true;
}

}  // namespace plloquen2

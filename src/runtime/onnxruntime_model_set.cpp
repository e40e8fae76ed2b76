#include "runtime/onnxruntime_model_set.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/status/exceptions.h"
#include "foundation/stream/stream_io.h"
#include "foundation/text/number_text.h"

namespace plloquen2 {

namespace {

// The payload buffer grows with the bytes that really arrive, so a size
// field larger than the stream never allocates more than twice what came.
constexpr size_t kFirstPayloadChunk = 16 * 1024 * 1024;

std::unique_ptr<unsigned char[]> ReadPayload(IInputStream& stream, uint64_t size) {
  std::unique_ptr<unsigned char[]> bytes;
  size_t capacity = 0;
  size_t filled = 0;
  while (filled < size) {
    if (filled == capacity) {
      const uint64_t wanted = std::min<uint64_t>(size, capacity == 0 ? kFirstPayloadChunk : uint64_t{capacity} * 2);
      if (wanted > SIZE_MAX) throw std::bad_alloc();
      auto grown = std::make_unique<unsigned char[]>(static_cast<size_t>(wanted));
      if (filled > 0) std::copy(bytes.get(), bytes.get() + filled, grown.get());
      bytes = std::move(grown);
      capacity = static_cast<size_t>(wanted);
    }
    const size_t got = stream.Read(bytes.get() + filled, capacity - filled);
    if (got == 0) throw StreamException("Failed to load ONNX model. Model payload is truncated.");
    filled += got;
  }
  if (bytes == nullptr) bytes = std::make_unique<unsigned char[]>(0);
  return bytes;
}

}  // namespace

OnnxRuntimeModelSet::~OnnxRuntimeModelSet() { Clear(); }

void OnnxRuntimeModelSet::Clear() {
  JoinPending(nullptr);
  settings_.Clear();
  sessions_.clear();
}

void OnnxRuntimeModelSet::JoinPending(std::exception_ptr* firstError) const {
  std::lock_guard lock(pendingMutex_);
  for (size_t i = 0; i < pending_.size(); ++i) {
    Created created = pending_[i].get();
    sessions_[i] = std::move(created.wrapper);
    if (created.error && firstError != nullptr && !*firstError) *firstError = created.error;
  }
  pending_.clear();
  hasPending_.store(false, std::memory_order_release);
}

void OnnxRuntimeModelSet::Settle() const {
  // A failed creation is WaitForSessions' to report; here the set just lacks
  // that session.
  if (hasPending_.load(std::memory_order_acquire)) JoinPending(nullptr);
}

void OnnxRuntimeModelSet::WaitForSessions() {
  if (!hasPending_.load(std::memory_order_acquire)) return;
  std::exception_ptr error;
  JoinPending(&error);
  if (error) std::rethrow_exception(error);
}

void OnnxRuntimeModelSet::FromStream(IInputStream& stream) {
  Clear();
  settings_.FromStream(stream);

  const std::string threads = settings_.Get("NUM_THREADS");
  // A set that names no count runs each session on its caller's thread: the
  // synthesizer's workers already run the networks beside the other stages,
  // and a pool of onnxruntime's choosing (one thread a core) per session
  // only adds threads that wait.
  const int threadCount = threads.empty() ? 1 : ParseInt(threads);

  try {
    ReadModels(stream, threadCount);
  } catch (...) {
    // An earlier model's failed creation is the failure a reading in order
    // meets first.
    WaitForSessions();
    throw;
  }
}

void OnnxRuntimeModelSet::ReadModels(IInputStream& stream, int threadCount) {
  const uint8_t modelCount = ReadValue<uint8_t>(stream);
  for (uint8_t i = 0; i < modelCount; ++i) {
    const uint64_t size = ReadValue<uint64_t>(stream);
    std::unique_ptr<unsigned char[]> bytes = ReadPayload(stream, size);
    if (background_) {
      // The wrapper is made on the creating thread too: the first one of the
      // process waits there for onnxruntime's environment.
      sessions_.emplace_back();
      pending_.push_back(std::async(
          std::launch::async,
          [bytes = std::move(bytes), size, threadCount, spinning = spinning_, heap = heapAllocators_]() mutable {
            Created created;
            try {
              created.wrapper = std::make_unique<OnnxRuntimeWrapper>();
              if (heap) created.wrapper->UseHeapAllocator();
              if (!created.wrapper->CreateSession(std::move(bytes), static_cast<size_t>(size), threadCount,
                                                  spinning)) {
                throw StreamException(
                    "Failed to load ONNX model. ONNX model is broken or ONNXRuntime support is disabled.");
              }
            } catch (...) {
              created.error = std::current_exception();
            }
            return created;
          }));
      hasPending_.store(true, std::memory_order_release);
      continue;
    }
    sessions_.push_back(std::make_unique<OnnxRuntimeWrapper>());
    if (heapAllocators_) sessions_.back()->UseHeapAllocator();
    if (!sessions_.back()->CreateSession(std::move(bytes), static_cast<size_t>(size), threadCount, spinning_)) {
      throw StreamException("Failed to load ONNX model. ONNX model is broken or ONNXRuntime support is disabled.");
    }
  }
}

bool OnnxRuntimeModelSet::GetNumInputDimensions(size_t modelIndex, size_t inputIndex,
                                                std::vector<int64_t>* dimensions) const {
  if (modelIndex >= sessions_.size()) {
    throw std::out_of_range("OnnxRuntimeModelSet::GetNumInputDimensions() Index is out of range");
  }
  Settle();
  return sessions_[modelIndex] != nullptr && sessions_[modelIndex]->GetInputDimensions(inputIndex, dimensions);
}

bool OnnxRuntimeModelSet::GetNumOutputDimensions(size_t modelIndex, size_t outputIndex,
                                                 std::vector<int64_t>* dimensions) const {
  if (modelIndex >= sessions_.size()) {
    throw std::out_of_range("OnnxRuntimeModelSet::GetNumOutputDimensions() Index is out of range");
  }
  Settle();
  return sessions_[modelIndex] != nullptr && sessions_[modelIndex]->GetOutputDimensions(outputIndex, dimensions);
}

StatusCode OnnxRuntimeModelSet::Run(StatusCode& status, size_t modelIndex, const std::vector<const float*>& inputs,
                                    const std::vector<float*>& outputs, const ort::RunOptions* options) {
  if (modelIndex >= sessions_.size()) throw std::out_of_range("OnnxRuntimeModelSet::Run() Index is out of range");
  Settle();
  const bool ran = sessions_[modelIndex] != nullptr && sessions_[modelIndex]->Run(inputs, outputs, options);
  status = ran ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
  return status;
}

}  // namespace plloquen2

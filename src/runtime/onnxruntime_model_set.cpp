#include "runtime/onnxruntime_model_set.h"

#include <algorithm>
#include <chrono>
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
  JoinCreations();
  settings_.Clear();
  sessions_.clear();
}

void OnnxRuntimeModelSet::JoinCreations() {
  creations_.clear();
  std::lock_guard lock(secondMutex_);
  pendingSeconds_.clear();
  seconds_.clear();
}

OnnxRuntimeWrapper* OnnxRuntimeModelSet::FindSecondSession(size_t modelIndex) {
  std::lock_guard lock(secondMutex_);
  if (modelIndex >= seconds_.size()) return nullptr;
  auto& pending = pendingSeconds_[modelIndex];
  if (pending.valid() && pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    try {
      seconds_[modelIndex] = pending.get();
    } catch (const std::future_error&) {
      // The read failed before the second session was started: none.
    }
  }
  return seconds_[modelIndex].get();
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
    // The second session gets bytes of its own: a large model's session
    // reads its bytes in place.
    std::unique_ptr<unsigned char[]> secondBytes;
    if (secondSessions_) {
      secondBytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(size));
      std::copy(bytes.get(), bytes.get() + size, secondBytes.get());
    }
    const auto create = [size, threadCount, spinning = spinning_, heap = heapAllocators_](
                            std::unique_ptr<unsigned char[]> payload) {
      auto wrapper = std::make_unique<OnnxRuntimeWrapper>();
      if (heap) wrapper->UseHeapAllocator();
      if (!wrapper->CreateSession(std::move(payload), static_cast<size_t>(size), threadCount, spinning)) {
        throw StreamException("Failed to load ONNX model. ONNX model is broken or ONNXRuntime support is disabled.");
      }
      return wrapper;
    };
    std::promise<std::unique_ptr<OnnxRuntimeWrapper>> second;
    {
      std::lock_guard lock(secondMutex_);
      seconds_.emplace_back();
      pendingSeconds_.push_back(secondSessions_ ? second.get_future()
                                                : std::future<std::unique_ptr<OnnxRuntimeWrapper>>());
    }
    if (background_) {
      // The wrapper is made on the creating thread too: the first one of the
      // process waits there for onnxruntime's environment. The first
      // session is handed over as soon as it is made, before the second.
      sessions_.emplace_back();
      std::promise<Created> first;
      std::future<Created> created = first.get_future();
      creations_.push_back(std::async(std::launch::async, [create, bytes = std::move(bytes),
                                                           secondBytes = std::move(secondBytes),
                                                           first = std::move(first),
                                                           second = std::move(second)]() mutable {
        Created created;
        try {
          created.wrapper = create(std::move(bytes));
        } catch (...) {
          created.error = std::current_exception();
        }
        const bool made = created.error == nullptr;
        first.set_value(std::move(created));
        if (secondBytes == nullptr) return;
        std::unique_ptr<OnnxRuntimeWrapper> wrapper;
        try {
          // Without a second session the runs beside take the first.
          if (made) wrapper = create(std::move(secondBytes));
        } catch (...) {
        }
        second.set_value(std::move(wrapper));
      }));
      pending_.push_back(std::move(created));
      hasPending_.store(true, std::memory_order_release);
      continue;
    }
    sessions_.push_back(std::make_unique<OnnxRuntimeWrapper>());
    if (heapAllocators_) sessions_.back()->UseHeapAllocator();
    if (!sessions_.back()->CreateSession(std::move(bytes), static_cast<size_t>(size), threadCount, spinning_)) {
      throw StreamException("Failed to load ONNX model. ONNX model is broken or ONNXRuntime support is disabled.");
    }
    if (secondBytes != nullptr) {
      std::unique_ptr<OnnxRuntimeWrapper> wrapper;
      try {
        wrapper = create(std::move(secondBytes));
      } catch (...) {
      }
      second.set_value(std::move(wrapper));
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
                                    const std::vector<float*>& outputs, const ort::RunOptions* options, bool beside) {
  if (modelIndex >= sessions_.size()) throw std::out_of_range("OnnxRuntimeModelSet::Run() Index is out of range");
  Settle();
  OnnxRuntimeWrapper* session = beside ? FindSecondSession(modelIndex) : nullptr;
  if (session == nullptr) session = sessions_[modelIndex].get();
  const bool ran = session != nullptr && session->Run(inputs, outputs, options);
  status = ran ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
  return status;
}

}  // namespace plloquen2

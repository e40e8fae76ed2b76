/*
 * Turns model bytes into a session and runs it directly on the caller's float buffers.
 * CreateSession() clears the old state, sets the options, joins the shared arena unless the heap
 * was chosen, and then has ReadModelInfo() cache names, shapes and element counts. Run() builds
 * its tensors from that cache, and the dimension getters copy from it, so none of them asks the
 * session about the model again. Reset() undoes all of it and serves as cleanup for failed
 * creations and for destruction.
 */
#include "runtime/onnxruntime_wrapper.h"

#include <limits>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include "runtime/onnxruntime_banded_solve.h"
#include "runtime/onnxruntime_shared_arena.h"

namespace plloquen2 {

namespace arena = onnxruntime_shared_arena;

OnnxRuntimeWrapper::OnnxRuntimeWrapper()
    : environment_(ORT_LOGGING_LEVEL_FATAL, "Default"), memoryInfo_(OrtDeviceAllocator, OrtMemTypeCPU) {}

// Reset() runs in the destructor body because shrinking the arena still needs environment_, which
// is destroyed only after the body.
OnnxRuntimeWrapper::~OnnxRuntimeWrapper() { Reset(); }

std::unique_ptr<ort::Environment> OnnxRuntimeWrapper::PrepareEnvironment() {
  auto environment = std::make_unique<ort::Environment>(ORT_LOGGING_LEVEL_FATAL, "Default");
  // The result can be ignored: false only means that later sessions allocate without the shared
  // arena.
  arena::UseSharedArena(*environment);
  return environment;
}

void OnnxRuntimeWrapper::CreateSessionFromBytes(size_t size, const ort::SessionOptions& options) {
  session_ = std::make_unique<ort::Session>(environment_, modelBytes_.get(), size, options);
}

bool OnnxRuntimeWrapper::CreateSession(std::unique_ptr<unsigned char[]> bytes, size_t size, int threadCount,
                                       bool allowSpinning) {
  // Checked before Reset(), so a refused call keeps the current session. The refused bytes are
  // freed all the same, since the parameter owns them.
  if (bytes == nullptr || size == 0 || threadCount < -1) return false;
  Reset();
  modelBytes_ = std::move(bytes);
  try {
    ort::SessionOptions options;
    options.SetIntraOpNumThreads(threadCount);
    options.AddConfigEntry("session.intra_op.allow_spinning", allowSpinning ? "1" : "0");
    // These entries let the session refer to the caller's buffer instead of a copy, so the size
    // test must match the one below that decides whether modelBytes_ is freed.
    if (size >= kInPlaceModelSize) {
      options.AddConfigEntry("session.use_ort_model_bytes_directly", "1");
      options.AddConfigEntry("session.use_ort_model_bytes_for_initializers", "1");
    }
    // Weights live as long as the session; taken from the device allocator, they do not pin arena
    // chunks that shrinking could give back.
    options.AddConfigEntry("session.use_device_allocator_for_initializers", "1");
    options.DisableMemPattern();
    if (heapAllocator_) options.DisableCpuMemArena();
    // The engine's networks are small fixed-shape graphs of plain kernels:
    // onnxruntime's graph rewrites took half of each session's creation and
    // made no run faster (and left every output the same), so a one-sentence
    // synthesis paid for them at every start.
    options.SetGraphOptimizationLevel(ORT_DISABLE_ALL);
    // The voice networks' trajectory solve is an operator of our own.
    banded_solve::AddTo(environment_, options);

    if (!heapAllocator_ && arena::UseSharedArena(environment_)) {
      // Sessions are created side by side; the shared hold keeps a
      // registration out meanwhile.
      options.AddConfigEntry("session.use_env_allocators", "1");
      // Taken only after UseSharedArena() has returned: that call may lock the same mutex, which
      // one thread must not lock twice.
      std::shared_lock creation(arena::Mutex());
      CreateSessionFromBytes(size, options);
    } else {
      CreateSessionFromBytes(size, options);
    }

    if (size < kInPlaceModelSize) modelBytes_.reset();
    if (!ReadModelInfo()) {
      Reset();
      return false;
    }
    return true;
  } catch (...) {
    // The shared hold has already ended by unwinding here, so Reset() may take the mutex
    // exclusively to shrink the arena.
    Reset();
    throw;
  }
}

bool OnnxRuntimeWrapper::ReadModelInfo() {
  OrtAllocator* allocator = ort::DefaultAllocator();
  inputCount_ = session_->GetInputCount();
  outputCount_ = session_->GetOutputCount();

  // Appends one input or output to the parallel lists, which stay in onnxruntime's index order.
  // The raw name pointer is stored before the owner is moved; moving hands over the same text, so
  // the pointer stays valid even when the owner list grows.
  const auto readOne = [&](bool isInput, size_t index) {
    ort::AllocatedString name = isInput ? session_->GetInputName(index, allocator)
                                        : session_->GetOutputName(index, allocator);
    std::vector<int64_t> shape = isInput ? session_->GetInputShape(index) : session_->GetOutputShape(index);
    // Starting from 1 gives a shape without dimensions one element; {2, 3, 4} gives 24.
    int64_t count = 1;
    bool fixed = true;
    for (int64_t dim : shape) {
      // A symbolic or dynamic dimension reads as a negative value.
      if (dim < 0) {
        fixed = false;
        break;
      }
      // Keeps the byte size, count * 4, within int64_t by testing before multiplying. For dim =
      // 1000 the limit is 2305843009213693951 / 1000 = 2305843009213693, and a larger count is
      // refused. Zero is skipped to avoid dividing by it.
      if (dim != 0 && count > std::numeric_limits<int64_t>::max() / static_cast<int64_t>(sizeof(float)) / dim) {
        fixed = false;
        break;
      }
      count *= dim;
    }
    (isInput ? inputNameList_ : outputNameList_).push_back(name.Get());
    (isInput ? inputNames_ : outputNames_).push_back(std::move(name));
    // The name lists are now one entry longer than the shape lists; CreateSession() answers false
    // with Reset(), so this is never left behind.
    if (!fixed) return false;
    (isInput ? inputShapes_ : outputShapes_).push_back(std::move(shape));
    (isInput ? inputSizes_ : outputSizes_).push_back(count);
    return true;
  };

  for (size_t i = 0; i < inputCount_; ++i) {
    if (!readOne(true, i)) return false;
  }
  for (size_t i = 0; i < outputCount_; ++i) {
    if (!readOne(false, i)) return false;
  }
  return true;
}

bool OnnxRuntimeWrapper::Run(const std::vector<const float*>& inputs, const std::vector<float*>& outputs,
                             const ort::RunOptions* options) {
  if (session_ == nullptr) return false;
  // The loops below index both lists up to the cached counts, so the sizes must match exactly.
  if (inputs.size() != inputCount_) {
    throw std::invalid_argument("OnnxRuntimeWrapper::Run() Given number of inputs differs from expected one");
  }
  if (outputs.size() != outputCount_) {
    throw std::invalid_argument("OnnxRuntimeWrapper::Run() Given number of outputs differs from expected one");
  }
  for (const float* input : inputs) {
    if (input == nullptr) throw std::invalid_argument("OnnxRuntimeWrapper::Run() Invalid pointer");
  }
  for (const float* output : outputs) {
    if (output == nullptr) throw std::invalid_argument("OnnxRuntimeWrapper::Run() Invalid pointer");
  }

  // These own the values whose raw pointers go into the lists below, so they must live until the
  // run returns.
  std::vector<ort::Tensor> inputTensors;
  std::vector<ort::Tensor> outputTensors;
  inputTensors.reserve(inputCount_);
  outputTensors.reserve(outputCount_);
  std::vector<const OrtValue*> inputValues;
  std::vector<OrtValue*> outputValues;
  for (size_t i = 0; i < inputCount_; ++i) {
    // onnxruntime only reads input tensors.
    inputTensors.emplace_back(memoryInfo_, const_cast<float*>(inputs[i]), static_cast<size_t>(inputSizes_[i]),
                              inputShapes_[i]);
    inputValues.push_back(inputTensors.back().Get());
  }
  for (size_t i = 0; i < outputCount_; ++i) {
    outputTensors.emplace_back(memoryInfo_, outputs[i], static_cast<size_t>(outputSizes_[i]), outputShapes_[i]);
    outputValues.push_back(outputTensors.back().Get());
  }
  // Names and values pair up by position. Results land straight in the caller's buffers, so
  // nothing is copied back.
  session_->Run(options, inputNameList_, inputValues, outputNameList_, outputValues);
  return true;
}

namespace {

// The session is tested first: an empty wrapper answers false even for a bad index or a null list.
bool CopyDimensions(bool hasSession, size_t index, const std::vector<std::vector<int64_t>>& shapes,
                    std::vector<int64_t>* dimensions, const char* outOfRange, const char* invalidPointer) {
  if (!hasSession) return false;
  if (index >= shapes.size()) throw std::out_of_range(outOfRange);
  if (dimensions == nullptr) throw std::invalid_argument(invalidPointer);
  *dimensions = shapes[index];
  return true;
}

}  // namespace

bool OnnxRuntimeWrapper::GetInputDimensions(size_t index, std::vector<int64_t>* dimensions) const {
  return CopyDimensions(session_ != nullptr, index, inputShapes_, dimensions,
                        "OnnxRuntimeWrapper::GetInputDimensions() Index is out of range",
                        "OnnxRuntimeWrapper::GetInputDimensions() Invalid pointer");
}

bool OnnxRuntimeWrapper::GetOutputDimensions(size_t index, std::vector<int64_t>* dimensions) const {
  return CopyDimensions(session_ != nullptr, index, outputShapes_, dimensions,
                        "OnnxRuntimeWrapper::GetOutputDimensions() Index is out of range",
                        "OnnxRuntimeWrapper::GetOutputDimensions() Invalid pointer");
}

void OnnxRuntimeWrapper::Reset() {
  inputSizes_.clear();
  outputSizes_.clear();
  inputShapes_.clear();
  outputShapes_.clear();
  inputNameList_.clear();
  outputNameList_.clear();
  inputNames_.clear();
  outputNames_.clear();
  inputCount_ = 0;
  outputCount_ = 0;
  // Noted before the release, so that resetting an empty wrapper does not pay for a shrinking run.
  const bool hadSession = session_ != nullptr;
  // The session goes before the bytes, which a large model may still be using in place.
  session_.reset();
  modelBytes_.reset();
  // Shrinking comes after the release, when the session's arena memory is free to be returned. It
  // locks arena::Mutex() exclusively, so Reset() must not be called with that mutex held.
  if (hadSession && arena::GetState() == arena::kInUse) arena::ShrinkSharedArena(environment_);
}

}  // namespace plloquen2

#include "runtime/onnxruntime_banded_solve.h"

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "runtime/onnxruntime_api.h"
#include "runtime/onnxruntime_probe_model.h"
#include "runtime/onnxruntime_session.h"

namespace plloquen2::banded_solve {

namespace {

namespace api = onnxruntime_api;
namespace slots = onnxruntime_api::slots;

// Rows of a frame's 6-row vectors the products are made of: the first six
// products are those frame t + 1 takes away, the last six frame t + 2's.
constexpr std::array<int, 12> kX = {1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3};
constexpr std::array<int, 12> kY = {1, 3, 2, 1, 1, 1, 3, 3, 2, 3, 3, 3};
constexpr std::array<int, 12> kW = {0, 0, 4, 5, 5, 5, 0, 5, 4, 5, 5, 5};
constexpr std::array<int, 6> kDivisor = {4, 0, 4, 0, 4, 4};

}  // namespace

void Solve(const double* a0, const double* a1, const double* a2, const double* rhs, size_t frames, size_t dims,
           double* out) {
  // Each column is a system of its own: every operation works column by
  // column, so the columns are solved one after the other.
  std::vector<double> q(frames);
  std::vector<double> l1(frames);
  std::vector<double> l2(frames);
  for (size_t k = 0; k < dims; ++k) {
    std::array<double, 6> z0{};
    std::array<double, 6> z1{};
    std::array<double, 6> z1Before{};
    for (size_t t = 0; t < frames; ++t) {
      const size_t at = t * dims + k;
      const std::array<double, 6> rows = {a0[at], a1[at], rhs[at], a2[at], 1.0, 0.0};
      std::array<double, 6> d;
      for (int i = 0; i < 6; ++i) d[i] = (rows[i] - z0[i]) - z1Before[i];
      std::array<double, 6> o;
      for (int i = 0; i < 6; ++i) o[i] = d[i] / d[kDivisor[i]];
      std::array<double, 12> z;
      for (int i = 0; i < 12; ++i) z[i] = (o[kX[i]] * o[kY[i]]) * d[kW[i]];
      z1Before = z1;
      for (int i = 0; i < 6; ++i) {
        z0[i] = z[i];
        z1[i] = z[6 + i];
      }
      q[t] = o[2] / o[0];
      l1[t] = o[1];
      l2[t] = o[3];
    }
    double c1 = 0.0;
    double c2 = 0.0;
    for (size_t t = frames; t-- > 0;) {
      const double c = (q[t] - l1[t] * c1) - l2[t] * c2;
      out[t * dims + k] = c;
      c2 = c1;
      c1 = c;
    }
  }
}

namespace {

// The shape of a tensor value: its dimensions.
std::vector<int64_t> ShapeOf(const OrtValue* value) {
  OrtTensorTypeAndShapeInfo* info = nullptr;
  ort::ThrowOnError(api::Function<slots::GetTensorTypeAndShape>()(value, &info));
  size_t count = 0;
  OrtStatus* status = api::Function<slots::GetDimensionsCount>()(info, &count);
  std::vector<int64_t> dims(status == nullptr ? count : 0);
  if (status == nullptr) status = api::Function<slots::GetDimensions>()(info, dims.data(), dims.size());
  api::Function<slots::ReleaseTensorTypeAndShapeInfo>()(info);
  ort::ThrowOnError(status);
  return dims;
}

double* DataOf(const OrtValue* value) {
  void* data = nullptr;
  ort::ThrowOnError(api::Function<slots::GetTensorMutableData>()(const_cast<OrtValue*>(value), &data));
  return static_cast<double*>(data);
}

OrtStatus* Fail(const std::string& message) {
  return api::Function<slots::CreateStatus>()(ORT_INVALID_ARGUMENT,
                                              ("BandedSolve::Compute() " + message).c_str());
}

OrtStatus* Compute(void*, OrtKernelContext* context) {
  try {
    std::array<const OrtValue*, 4> inputs{};
    for (size_t i = 0; i < inputs.size(); ++i) {
      ort::ThrowOnError(api::Function<slots::KernelContextGetInput>()(context, i, &inputs[i]));
      if (inputs[i] == nullptr) return Fail("An input is missing.");
    }
    const std::vector<int64_t> shape = ShapeOf(inputs[0]);
    if (shape.size() != 2 || shape[0] < 0 || shape[1] < 0) return Fail("The inputs are not [frames, dims].");
    for (size_t i = 1; i < inputs.size(); ++i) {
      if (ShapeOf(inputs[i]) != shape) return Fail("The inputs' shapes differ.");
    }
    OrtValue* output = nullptr;
    ort::ThrowOnError(api::Function<slots::KernelContextGetOutput>()(context, 0, shape.data(), shape.size(), &output));
    Solve(DataOf(inputs[0]), DataOf(inputs[1]), DataOf(inputs[2]), DataOf(inputs[3]), static_cast<size_t>(shape[0]),
          static_cast<size_t>(shape[1]), DataOf(output));
    return nullptr;
  } catch (const std::bad_alloc&) {
    return Fail("Out of memory.");
  } catch (const std::exception& error) {
    // Nothing may pass into onnxruntime as an exception.
    return Fail(error.what());
  } catch (...) {
    return Fail("Unknown error.");
  }
}

// The kernel keeps nothing: runs on several threads at once share it.
OrtStatus* CreateKernel(const OrtCustomOp*, const OrtApi*, const OrtKernelInfo*, void** kernel) {
  static char stateless;
  *kernel = &stateless;
  return nullptr;
}

OrtCustomOp MakeOp() {
  OrtCustomOp op{};
  // Version 16 is the first whose kernels report failures (KernelComputeV2);
  // the fields of later versions stay null.
  op.version = 16;
  op.CreateKernel = [](const OrtCustomOp*, const OrtApi*, const OrtKernelInfo*) -> void* { return nullptr; };
  op.GetName = [](const OrtCustomOp*) { return kName; };
  op.GetExecutionProviderType = [](const OrtCustomOp*) -> const char* { return nullptr; };
  op.GetInputType = [](const OrtCustomOp*, size_t) { return ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE; };
  op.GetInputTypeCount = [](const OrtCustomOp*) -> size_t { return 4; };
  op.GetOutputType = [](const OrtCustomOp*, size_t) { return ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE; };
  op.GetOutputTypeCount = [](const OrtCustomOp*) -> size_t { return 1; };
  op.KernelCompute = [](void* kernel, OrtKernelContext* context) {
    if (OrtStatus* status = Compute(kernel, context)) api::Function<slots::ReleaseStatus>()(status);
  };
  op.KernelDestroy = [](void*) {};
  op.GetInputCharacteristic = [](const OrtCustomOp*, size_t) { return INPUT_OUTPUT_REQUIRED; };
  op.GetOutputCharacteristic = [](const OrtCustomOp*, size_t) { return INPUT_OUTPUT_REQUIRED; };
  op.GetInputMemoryType = [](const OrtCustomOp*, size_t) { return OrtMemTypeDefault; };
  op.GetVariadicInputMinArity = [](const OrtCustomOp*) { return 1; };
  op.GetVariadicInputHomogeneity = [](const OrtCustomOp*) { return 1; };
  op.GetVariadicOutputMinArity = [](const OrtCustomOp*) { return 1; };
  op.GetVariadicOutputHomogeneity = [](const OrtCustomOp*) { return 1; };
  op.CreateKernelV2 = CreateKernel;
  op.KernelComputeV2 = Compute;
  return op;
}

}  // namespace

void AddTo(const ort::Environment& environment, ort::SessionOptions& options) {
  // One domain for the process: sessions keep using it until they are
  // released, and the engine's may live until the process ends. Its first
  // session is the probe model's, created while every other caller waits.
  static const OrtCustomOp op = MakeOp();
  static OrtCustomOpDomain* const domain = [&environment] {
    OrtCustomOpDomain* made = nullptr;
    ort::ThrowOnError(api::Function<slots::CreateCustomOpDomain>()(kDomain, &made));
    try {
      ort::ThrowOnError(api::Function<slots::CustomOpDomainAdd>()(made, &op));
      ort::SessionOptions first;
      // No thread pool of its own: the session only enters the domain.
      first.SetIntraOpNumThreads(1);
      ort::ThrowOnError(api::Function<slots::AddCustomOpDomain>()(first.Get(), made));
      const std::string& probe = OnnxRuntimeProbeModel();
      const ort::Session entered(environment, probe.data(), probe.size(), first);
    } catch (...) {
      api::Function<slots::ReleaseCustomOpDomain>()(made);
      throw;
    }
    return made;
  }();
  ort::ThrowOnError(api::Function<slots::AddCustomOpDomain>()(options.Get(), domain));
}

}  // namespace plloquen2::banded_solve

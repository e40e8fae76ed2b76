// Session creation and runs through OnnxRuntimeWrapper, each beside the same
// work done with bare onnxruntime handles as the reference: the ratio of the
// two is the wrapper's cost (model information, shared arena, tensors per
// run).

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>

#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_session.h"
#include "runtime/onnxruntime_wrapper.h"

namespace plloquen2 {
namespace {

constexpr int64_t kWidth = 256;
constexpr int64_t kRows = 16;

// y[16,256] = MatMul(x[16,256], w[256,256]) + b[256].
const std::string& Model() {
  // The model is encoded on the first call and kept for the life of the process, so the references
  // the benchmarks hold stay valid and none of them times the encoding.
  static const std::string bytes = [] {
    OnnxModelDescription model;
    model.inputs = {{"x", {kRows, kWidth}}};
    model.outputs = {{"y", {kRows, kWidth}}};
    std::vector<float> w(kWidth * kWidth);
    // Weights cycle through 0, 0.01, ... 0.06, so an all-ones x gives values near 256 * 0.03 +
    // 0.5, about 8.2, in y.
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(i % 7) * 0.01f;
    model.initializers = {{"w", {kWidth, kWidth}, w}, {"b", {kWidth}, std::vector<float>(kWidth, 0.5f)}};
    model.nodes = {{"MatMul", {"x", "w"}, {"xw"}}, {"Add", {"xw", "b"}, {"y"}}};
    return EncodeOnnxModel(model);
  }();
  return bytes;
}

// CreateSession takes ownership of its buffer, so each call needs a fresh one; Model() itself must
// stay intact for the next call.
std::unique_ptr<unsigned char[]> Copy(const std::string& bytes) {
  auto copy = std::make_unique<unsigned char[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}

void BM_ReferenceSessionFromBytes(benchmark::State& state) {
  const std::string& model = Model();
  // Created outside the loop, so only options, session creation and session release are timed.
  ort::Environment env(ORT_LOGGING_LEVEL_FATAL, "bench");
  for (auto _ : state) {
    ort::SessionOptions options;
    options.SetIntraOpNumThreads(1);
    ort::Session session(env, model.data(), model.size(), options);
    benchmark::DoNotOptimize(session.Get());
  }
}
BENCHMARK(BM_ReferenceSessionFromBytes)->Unit(benchmark::kMillisecond);

void BM_WrapperCreateSession(benchmark::State& state) {
  const std::string& model = Model();
  OnnxRuntimeWrapper wrapper;
  for (auto _ : state) {
    // The copy is timed too, at least the 256 * 256 * 4 = 262144 bytes of w, while the reference
    // reads the shared string directly. One thread matches the reference's setting.
    if (!wrapper.CreateSession(Copy(model), model.size(), 1, false)) state.SkipWithError("model refused");
    // Releasing inside the loop matches the reference, whose session is destroyed at the end of
    // each iteration.
    wrapper.Reset();
  }
}
BENCHMARK(BM_WrapperCreateSession)->Unit(benchmark::kMillisecond);

void BM_ReferenceRun(benchmark::State& state) {
  const std::string& model = Model();
  ort::Environment env(ORT_LOGGING_LEVEL_FATAL, "bench");
  ort::SessionOptions options;
  options.SetIntraOpNumThreads(1);
  ort::Session session(env, model.data(), model.size(), options);
  ort::MemoryInfo info(OrtDeviceAllocator, OrtMemTypeCPU);
  std::vector<float> x(kRows * kWidth, 1.0f), y(kRows * kWidth);
  const std::array<int64_t, 2> shape{kRows, kWidth};
  // Both tensors lie over the vectors and are built once, so the loop times Run alone. The vectors
  // must not reallocate while the tensors are in use.
  ort::Tensor input(info, x.data(), x.size(), shape), output(info, y.data(), y.size(), shape);
  const std::array<const char*, 1> inNames{"x"}, outNames{"y"};
  const std::array<const OrtValue*, 1> inputs{input.Get()};
  std::array<OrtValue*, 1> outputs{output.Get()};
  for (auto _ : state) {
    session.Run(nullptr, inNames, inputs, outNames, outputs);
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_ReferenceRun)->Unit(benchmark::kMicrosecond);

void BM_WrapperRun(benchmark::State& state) {
  const std::string& model = Model();
  OnnxRuntimeWrapper wrapper;
  if (!wrapper.CreateSession(Copy(model), model.size(), 1, false)) state.SkipWithError("model refused");
  std::vector<float> x(kRows * kWidth, 1.0f), y(kRows * kWidth);
  for (auto _ : state) {
    // Only pointers are passed: each buffer must hold the 16 * 256 = 4096 floats of the model's
    // shapes.
    wrapper.Run({x.data()}, {y.data()});
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_WrapperRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plloquen2

// The owning handles over the onnxruntime C API, checked against a real
// onnxruntime: a wrong slot number or signature fails these loudly.

#include "runtime/onnxruntime_session.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "runtime_fixtures.h"
#include "runtime/onnxruntime_probe_model.h"

namespace plloquen2::ort {
namespace {

using test::MatMulAddCase;

std::string ModelBytes(const std::filesystem::path& dir, const char* name) {
  return test::ReadFileBytes(dir / name);
}

// The match is exact, so moving to another onnxruntime release means changing this string as well.
TEST(OnnxRuntimeApiTest, ReportsTheLibraryVersion) { EXPECT_EQ(OrtVersionString(), "1.20.1"); }

TEST(OnnxRuntimeSessionTest, RunsMatMulAddFromMemoryOnCallerBuffers) {
  // Defines dir, or skips and returns from the test when the models cannot be generated. It
  // expands to several statements, so it has to stand directly in the body of a test.
  PLLOQUEN2_REQUIRE_RUNTIME_MODELS(dir);
  const std::string model = ModelBytes(dir, "matmul_add.onnx");
  Environment env(ORT_LOGGING_LEVEL_FATAL, "test");
  SessionOptions options;
  options.SetIntraOpNumThreads(1);
  options.DisableMemPattern();
  Session session(env, model.data(), model.size(), options);

  // Here w and b are graph inputs like x, not initializers stored in the model, so the caller has
  // to bind all three on a run.
  ASSERT_EQ(session.GetInputCount(), 3u);
  ASSERT_EQ(session.GetOutputCount(), 1u);
  OrtAllocator* allocator = DefaultAllocator();
  // The object returned by GetInputName is a temporary that lives to the end of this statement, so
  // its text is compared here and the pointer is not kept.
  EXPECT_STREQ(session.GetInputName(0, allocator).Get(), "x");
  EXPECT_STREQ(session.GetInputName(1, allocator).Get(), "w");
  EXPECT_STREQ(session.GetInputName(2, allocator).Get(), "b");
  EXPECT_STREQ(session.GetOutputName(0, allocator).Get(), "y");
  EXPECT_EQ(session.GetInputShape(0), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(session.GetInputShape(1), (std::vector<int64_t>{3, 4}));
  EXPECT_EQ(session.GetInputShape(2), (std::vector<int64_t>{4}));
  EXPECT_EQ(session.GetOutputShape(0), (std::vector<int64_t>{2, 4}));

  MatMulAddCase values;
  std::array<float, 8> y{};
  MemoryInfo info(OrtDeviceAllocator, OrtMemTypeCPU);
  const std::array<int64_t, 2> xShape{2, 3}, wShape{3, 4}, yShape{2, 4};
  const std::array<int64_t, 1> bShape{4};
  // Each element count is the product of its shape: 2 * 3 = 6, 3 * 4 = 12, and 4. The shape arrays
  // need the exact rank, hence a separate one-element array for b.
  Tensor x(info, values.x, 6, xShape), w(info, values.w, 12, wShape), b(info, values.b, 4, bShape);
  Tensor out(info, y.data(), y.size(), yShape);
  // The tensors lie over the caller's memory with the given shapes.
  EXPECT_EQ(x.GetData(), values.x);
  EXPECT_EQ(out.GetData(), y.data());
  EXPECT_EQ(w.GetShape(), (std::vector<int64_t>{3, 4}));

  RunOptions runOptions;
  // Asks onnxruntime to shrink the CPU arena when the run ends. The run below must still give
  // correct results with the entry set.
  runOptions.AddConfigEntry("memory.enable_memory_arena_shrinkage", "cpu:0");
  const std::array<const char*, 3> inputNames{"x", "w", "b"};
  const std::array<const char*, 1> outputNames{"y"};
  const std::array<const OrtValue*, 3> inputs{x.Get(), w.Get(), b.Get()};
  std::array<OrtValue*, 1> outputs{out.Get()};
  session.Run(&runOptions, inputNames, inputs, outputNames, outputs);
  // The output slot was filled before the run, so onnxruntime writes into that tensor, and thereby
  // into y, instead of allocating a value of its own.
  EXPECT_EQ(outputs[0], out.Get());
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      // For row 0, column 0: 0.1 + 1 * 0.5 - 2 * 1.5 + 0.5 * -2 = -3.4. Expected sums in double
      // while the model works in float, hence the tolerance.
      EXPECT_NEAR(y[row * 4 + column], values.Expected(row, column), 1e-5f) << row << "," << column;
    }
  }
}

TEST(OnnxRuntimeSessionTest, BrokenModelThrowsOnnxRuntimeMessageAndCode) {
  Environment env(ORT_LOGGING_LEVEL_FATAL, "test");
  SessionOptions options;
  const std::string garbage = "this is not a model";
  try {
    Session session(env, garbage.data(), garbage.size(), options);
    // Reached only if the constructor did not throw; without it an accepted model would pass the
    // test silently.
    FAIL() << "a broken model was accepted";
  } catch (const OnnxRuntimeException& error) {
    EXPECT_EQ(error.GetCode(), ORT_INVALID_PROTOBUF);
    EXPECT_STREQ(error.what(), "Failed to load model because protobuf parsing failed.");
  }
}

TEST(OnnxRuntimeSessionTest, RejectedCallsCarryTheirCode) {
  SessionOptions options;
  // Configuration keys must be unique; onnxruntime refuses an empty key.
  try {
    options.AddConfigEntry("", "1");
    FAIL() << "an empty key was accepted";
  } catch (const OnnxRuntimeException& error) {
    EXPECT_EQ(error.GetCode(), ORT_INVALID_ARGUMENT);
    EXPECT_NE(std::string(error.what()), "");
  }
  // Run options go through a different API call from session options, so their error path is
  // checked separately.
  RunOptions runOptions;
  EXPECT_THROW(runOptions.AddConfigEntry("", "1"), OnnxRuntimeException);
}

TEST(OnnxRuntimeSessionTest, IntraOpThreadCountSetsTheSessionThreadPool) {
  // A pool of n intra-op threads starts n - 1 threads of its own. Neighbour
  // slots (the inter-op count, the log levels) would leave the default pool
  // of one thread per core.
  const std::string& model = OnnxRuntimeProbeModel();
  Environment env(ORT_LOGGING_LEVEL_FATAL, "test");
  for (int threads : {1, 3, 6}) {
    SessionOptions options;
    options.SetIntraOpNumThreads(threads);
    // Taken after the environment and options exist, so the difference below counts only threads
    // the session starts: 0, 2 and 5 for pools of 1, 3 and 6.
    const int before = test::ProcessThreadCount();
    {
      Session session(env, model.data(), model.size(), options);
      EXPECT_EQ(test::ProcessThreadCount() - before, threads - 1) << threads << " threads";
    }
    // The pool's threads end with the session.
    for (int i = 0; i < 100 && test::ProcessThreadCount() != before; ++i) {
      // A finished thread can stay listed in /proc for a moment, so the count is polled for up to
      // 100 * 10 ms = 1 s before it is checked.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(test::ProcessThreadCount(), before);
  }
}

TEST(OnnxRuntimeSessionTest, SharedAllocatorRegistersOnceAndSessionsUseIt) {
  Environment env(ORT_LOGGING_LEVEL_FATAL, "test");
  MemoryInfo arenaInfo(OrtArenaAllocator, OrtMemTypeDefault);
  EXPECT_EQ(MemoryInfo::GetAllocatorType(arenaInfo.Get()), OrtArenaAllocator);
  MemoryInfo deviceInfo(OrtDeviceAllocator, OrtMemTypeCPU);
  EXPECT_EQ(MemoryInfo::GetAllocatorType(deviceInfo.Get()), OrtDeviceAllocator);

  ArenaConfig config(0, 1, -1, -1);
  bool registeredHere = true;
  try {
    env.RegisterAllocator(arenaInfo, config);
  } catch (const OnnxRuntimeException& error) {
    // Another test of this process registered it in the shared environment.
    registeredHere = false;
    EXPECT_NE(std::string(error.what()).find("already"), std::string::npos) << error.what();
  }
  // The second registration is tried only if the first succeeded here. Otherwise the catch above
  // has already seen the refusal, and the rest of the test uses the allocator registered earlier.
  if (registeredHere) {
    try {
      env.RegisterAllocator(arenaInfo, config);
      FAIL() << "a second registration was accepted";
    } catch (const OnnxRuntimeException& error) {
      EXPECT_EQ(error.GetCode(), ORT_INVALID_ARGUMENT);
      EXPECT_NE(std::string(error.what()).find("already"), std::string::npos) << error.what();
    }
  }

  SessionOptions options;
  options.SetIntraOpNumThreads(1);
  // Tells the session to use the allocators registered with the environment rather than create its
  // own. It has to be set before the session is built, since the options are applied at creation.
  options.AddConfigEntry("session.use_env_allocators", "1");
  const std::string& model = OnnxRuntimeProbeModel();
  Session session(env, model.data(), model.size(), options);
  // Asks the session for the allocator matching arenaInfo; the arena type shows that the lookup
  // gave an arena and not the plain device allocator.
  SessionAllocator allocator(session, arenaInfo);
  EXPECT_EQ(allocator.GetAllocatorType(), OrtArenaAllocator);
}

TEST(OnnxRuntimeSessionTest, RunRefusesNamesAndValuesOfDifferentCounts) {
  const std::string& model = OnnxRuntimeProbeModel();
  Environment env(ORT_LOGGING_LEVEL_FATAL, "test");
  Session session(env, model.data(), model.size(), SessionOptions());
  // Two names against one value. The C API takes a single count for both arrays, so a mismatch has
  // to be caught before the call. The expected type is therefore std::invalid_argument, and the
  // null values are never run.
  const std::array<const char*, 2> names{"x", "x"};
  const std::array<const OrtValue*, 1> inputs{nullptr};
  std::array<OrtValue*, 1> outputs{nullptr};
  const std::array<const char*, 1> outputNames{"y"};
  EXPECT_THROW(session.Run(nullptr, names, inputs, outputNames, outputs), std::invalid_argument);
}

}  // namespace
}  // namespace plloquen2::ort

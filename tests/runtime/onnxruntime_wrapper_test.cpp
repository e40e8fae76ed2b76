/*
 * Drives OnnxRuntimeWrapper through its whole life: load a model from an owned byte buffer, query
 * its shapes, run it on caller buffers, then reset or destroy it. Most tests take generated models
 * from the fixture and load them through one helper; two encode their own model in memory.
 * Together they pin down which failures return false and which throw, and whether an earlier
 * session survives a failed load. The last tests add threads: ending a run from outside, and using
 * separate wrappers at the same time.
 */
#include "runtime/onnxruntime_wrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "runtime_fixtures.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_shared_arena.h"

namespace plloquen2 {
namespace {

using test::MatMulAddCase;

// The wrapper takes ownership of the buffer, so every load gets its own copy and the source string
// can be used again or changed.
std::unique_ptr<unsigned char[]> CopyBytes(const std::string& bytes) {
  auto copy = std::make_unique<unsigned char[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}

// Returns what CreateSession returns and lets its exceptions through: a model without fixed shapes
// gives false, while bytes that do not parse throw.
bool Load(OnnxRuntimeWrapper& wrapper, const std::string& bytes, int threads = 1) {
  return wrapper.CreateSession(CopyBytes(bytes), bytes.size(), threads, false);
}

// Finds the generated models before each test; RuntimeModelDir makes them once per process, so
// later tests only pick up the path.
class OnnxRuntimeWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    auto dir = test::RuntimeModelDir(&why);
    // A skip in SetUp keeps the test body from running, so Model() is never called with an empty
    // dir_.
    if (!dir) GTEST_SKIP() << why;
    dir_ = *dir;
  }
  std::string Model(const char* name) const { return test::ReadFileBytes(dir_ / name); }

  std::filesystem::path dir_;
};

TEST_F(OnnxRuntimeWrapperTest, RunsMatMulAddWithNamesShapesAndSizes) {
  OnnxRuntimeWrapper wrapper;
  ASSERT_TRUE(Load(wrapper, Model("matmul_add.onnx")));
  // Loading a model must have probed the shared arena. The outcome depends on the process, so only
  // "not probed" is ruled out.
  EXPECT_NE(onnxruntime_shared_arena::GetState(), onnxruntime_shared_arena::kNotProbed);
  EXPECT_EQ(wrapper.GetInputCount(), 3u);
  EXPECT_EQ(wrapper.GetOutputCount(), 1u);
  // Sizes are element counts, the product of each shape: 2 * 3 = 6, 3 * 4 = 12, 4, and 2 * 4 = 8
  // for the output.
  EXPECT_EQ(wrapper.GetInputSizes(), (std::vector<int64_t>{6, 12, 4}));
  EXPECT_EQ(wrapper.GetOutputSizes(), (std::vector<int64_t>{8}));
  // A small model's bytes are not kept once the session exists; KeepsBytesOfModelsUsedInPlace
  // covers the opposite case.
  EXPECT_FALSE(wrapper.HoldsModelBytes());
  std::vector<int64_t> dims;
  ASSERT_TRUE(wrapper.GetInputDimensions(1, &dims));
  EXPECT_EQ(dims, (std::vector<int64_t>{3, 4}));
  ASSERT_TRUE(wrapper.GetOutputDimensions(0, &dims));
  EXPECT_EQ(dims, (std::vector<int64_t>{2, 4}));

  MatMulAddCase values;
  float y[8] = {};
  // Buffers are matched to inputs by position, in the model's order x, w, b.
  ASSERT_TRUE(wrapper.Run({values.x, values.w, values.b}, {y}));
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) EXPECT_NEAR(y[row * 4 + column], values.Expected(row, column), 1e-5f);
  }
  // A second run on other data reuses the session.
  values.b[2] = 10.0f;
  ASSERT_TRUE(wrapper.Run({values.x, values.w, values.b}, {y}));
  // y[6] is row 1, column 2. It moves from 5.9875 to 15.6875 when b[2] goes from 0.3 to 10, so a
  // result left from the first run would fail.
  EXPECT_NEAR(y[6], values.Expected(1, 2), 1e-5f);
}

TEST_F(OnnxRuntimeWrapperTest, RefusesArgumentsBeforeTouchingTheSession) {
  const std::string model = Model("identity.onnx");
  OnnxRuntimeWrapper wrapper;
  ASSERT_TRUE(Load(wrapper, model));
  struct Case {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size;
    int threads;
  };
  // Null bytes, zero size and a thread count of -2; -1 is the negative count that is accepted. The
  // arguments are refused before the old session is dropped, unlike a model that turns out to be
  // unusable.
  Case cases[3] = {{nullptr, model.size(), 1}, {CopyBytes(model), 0, 1}, {CopyBytes(model), model.size(), -2}};
  for (Case& c : cases) {
    EXPECT_FALSE(wrapper.CreateSession(std::move(c.bytes), c.size, c.threads, false));
    // The session loaded before stays usable.
    EXPECT_TRUE(wrapper.HasSession());
  }
  float x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  float y[8] = {};
  ASSERT_TRUE(wrapper.Run({x}, {y}));
  EXPECT_EQ(y[7], 8.0f);
}

TEST_F(OnnxRuntimeWrapperTest, RefusesModelsWhoseShapesAreNotFixed) {
  for (const char* name : {"dynamic_input.onnx", "dynamic_output.onnx"}) {
    OnnxRuntimeWrapper wrapper;
    ASSERT_TRUE(Load(wrapper, Model("identity.onnx")));
    // The arguments are valid here, so the old session is already gone when the shapes are
    // refused: the call returns false and the wrapper ends up empty.
    EXPECT_FALSE(Load(wrapper, Model(name))) << name;
    EXPECT_FALSE(wrapper.HasSession()) << name;
    EXPECT_EQ(wrapper.GetInputCount(), 0u);
    // The preset 7 shows that a query without a session leaves the caller's vector untouched.
    std::vector<int64_t> dims{7};
    EXPECT_FALSE(wrapper.GetInputDimensions(0, &dims));
    EXPECT_EQ(dims, (std::vector<int64_t>{7}));
  }
}

TEST_F(OnnxRuntimeWrapperTest, BrokenModelThrowsOnnxRuntimeErrorAndLeavesWrapperEmpty) {
  OnnxRuntimeWrapper wrapper;
  ASSERT_TRUE(Load(wrapper, Model("identity.onnx")));
  std::string broken = Model("identity.onnx");
  // Half of the file no longer parses as protobuf, so Load throws instead of returning false.
  broken.resize(broken.size() / 2);
  try {
    Load(wrapper, broken);
    FAIL() << "a truncated model was accepted";
  } catch (const ort::OnnxRuntimeException& error) {
    EXPECT_EQ(error.GetCode(), ORT_INVALID_PROTOBUF);
    EXPECT_STREQ(error.what(), "Failed to load model because protobuf parsing failed.");
  }
  EXPECT_FALSE(wrapper.HasSession());
  float x[8] = {};
  float y[8] = {};
  // Without a session Run returns false; the exceptions for wrong counts and pointers apply only
  // to a loaded model.
  EXPECT_FALSE(wrapper.Run({x}, {y}));
}

TEST_F(OnnxRuntimeWrapperTest, RunChecksBufferCountsAndPointers) {
  OnnxRuntimeWrapper wrapper;
  ASSERT_TRUE(Load(wrapper, Model("matmul_add.onnx")));
  MatMulAddCase v;
  float y[8] = {};
  struct Case {
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
    const char* message;
  };
  const Case cases[] = {
      {{v.x}, {y}, "OnnxRuntimeWrapper::Run() Given number of inputs differs from expected one"},
      // Inputs are checked first.
      {{v.x}, {}, "OnnxRuntimeWrapper::Run() Given number of inputs differs from expected one"},
      {{v.x, v.w, v.b}, {y, y}, "OnnxRuntimeWrapper::Run() Given number of outputs differs from expected one"},
      {{v.x, nullptr, v.b}, {y}, "OnnxRuntimeWrapper::Run() Invalid pointer"},
      {{v.x, v.w, v.b}, {nullptr}, "OnnxRuntimeWrapper::Run() Invalid pointer"},
  };
  for (const Case& c : cases) {
    try {
      // Each row must fail with exactly its message: input count first, then output count, then
      // null pointers on either side.
      wrapper.Run(c.inputs, c.outputs);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST_F(OnnxRuntimeWrapperTest, DimensionQueriesCheckIndexAndPointer) {
  OnnxRuntimeWrapper wrapper;
  std::vector<int64_t> dims;
  EXPECT_FALSE(wrapper.GetInputDimensions(0, &dims));
  // The missing session is noticed before the null pointer, so this returns false; the same call
  // throws once a model is loaded.
  EXPECT_FALSE(wrapper.GetOutputDimensions(0, nullptr));
  ASSERT_TRUE(Load(wrapper, Model("identity.onnx")));
  // std::logic_error is the common base of std::out_of_range and std::invalid_argument, so one
  // helper can compare the text of both. The exact types are checked at the end of the test.
  const auto expectMessage = [](auto call, const char* message) {
    try {
      call();
      ADD_FAILURE() << "no exception: " << message;
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), message);
    }
  };
  expectMessage([&] { wrapper.GetInputDimensions(1, &dims); },
                "OnnxRuntimeWrapper::GetInputDimensions() Index is out of range");
  expectMessage([&] { wrapper.GetOutputDimensions(1, &dims); },
                "OnnxRuntimeWrapper::GetOutputDimensions() Index is out of range");
  expectMessage([&] { wrapper.GetInputDimensions(0, nullptr); },
                "OnnxRuntimeWrapper::GetInputDimensions() Invalid pointer");
  expectMessage([&] { wrapper.GetOutputDimensions(0, nullptr); },
                "OnnxRuntimeWrapper::GetOutputDimensions() Invalid pointer");
  EXPECT_THROW(wrapper.GetInputDimensions(1, &dims), std::out_of_range);
  EXPECT_THROW(wrapper.GetInputDimensions(0, nullptr), std::invalid_argument);
}

TEST_F(OnnxRuntimeWrapperTest, ThreadCountReachesTheSession) {
  const int before = test::ProcessThreadCount();
  {
    OnnxRuntimeWrapper wrapper;
    ASSERT_TRUE(Load(wrapper, Model("identity.onnx"), 4));
    // The calling thread counts as one of the four, so the session adds three.
    EXPECT_EQ(test::ProcessThreadCount() - before, 3);
  }
  // -1 lets onnxruntime choose its default pool.
  OnnxRuntimeWrapper wrapper;
  EXPECT_TRUE(Load(wrapper, Model("identity.onnx"), -1));
}

// Encodes its own model and does not use the fixture, so it also runs where the generated models
// are not available.
TEST(OnnxRuntimeWrapperLargeModelTest, KeepsBytesOfModelsUsedInPlace) {
  // y = x + c with an initializer large enough to cross the in-place size.
  OnnxModelDescription description;
  description.inputs = {{"x", {1}}};
  description.outputs = {{"y", {1}}};
  // The float data alone comes to about kInPlaceModelSize bytes, and the encoding adds some more;
  // the assertion on bytes.size() confirms that the threshold is reached.
  const size_t count = OnnxRuntimeWrapper::kInPlaceModelSize / sizeof(float);
  OnnxInitializerDescription big{"big", {static_cast<int64_t>(count)}, std::vector<float>(count, 0.0f)};
  // The only nonzero value, so ReduceMax gives c = 2.5 and the run below yields 1 + 2.5 = 3.5.
  big.values[0] = 2.5f;
  description.initializers = {std::move(big)};
  description.nodes = {{"ReduceMax", {"big"}, {"c"}}, {"Add", {"x", "c"}, {"y"}}};
  std::string bytes = EncodeOnnxModel(description);
  ASSERT_GE(bytes.size(), OnnxRuntimeWrapper::kInPlaceModelSize);
  OnnxRuntimeWrapper wrapper;
  ASSERT_TRUE(wrapper.CreateSession(CopyBytes(bytes), bytes.size(), 1, false));
  // Frees the test's own string, leaving the buffer handed to the wrapper as the copy the session
  // can rely on.
  bytes.clear();
  bytes.shrink_to_fit();
  EXPECT_TRUE(wrapper.HoldsModelBytes());
  float x = 1.0f;
  float y = 0.0f;
  ASSERT_TRUE(wrapper.Run({&x}, {&y}));
  EXPECT_EQ(y, 3.5f);
  // Reset gives up the kept bytes along with the session.
  wrapper.Reset();
  EXPECT_FALSE(wrapper.HoldsModelBytes());
}

}  // namespace
}  // namespace plloquen2

namespace plloquen2 {
namespace {

// count matrix products in a row, y = x W^count with W the identity: a run
// of many seconds, one kernel after another.
std::string ChainOfProducts(int count) {
  constexpr int64_t kSide = 256;
  std::vector<float> identity(kSide * kSide, 0.0f);
  // Ones on the diagonal make each product return its input, so values neither grow nor vanish
  // however long the chain is.
  for (int64_t i = 0; i < kSide; ++i) identity[i * kSide + i] = 1.0f;
  OnnxModelDescription description;
  description.inputs = {{"x", {kSide, kSide}}};
  description.outputs = {{"y", {kSide, kSide}}};
  description.initializers = {{"w", {kSide, kSide}, identity}};
  for (int i = 0; i < count; ++i) {
    // Each node reads the result of the one before it. For count = 3 the chain is x -> p0 -> p1 ->
    // y; for count = 1 the single node goes straight from x to y.
    description.nodes.push_back({"MatMul", {i == 0 ? "x" : "p" + std::to_string(i - 1), "w"},
                                 {i + 1 == count ? "y" : "p" + std::to_string(i)}});
  }
  return EncodeOnnxModel(description);
}

TEST_F(OnnxRuntimeWrapperTest, TerminatedOptionsEndARunInProgressAndRunAgainOnceUnset) {
  OnnxRuntimeWrapper chain;
  ASSERT_TRUE(Load(chain, ChainOfProducts(2500)));
  std::vector<float> x(256 * 256, 1.0f);
  std::vector<float> y(256 * 256, 0.0f);
  // Shared by both threads, and declared before the run starts so that it outlives the join.
  ort::RunOptions options;
  std::atomic<bool> started{false};
  std::string failure;
  std::thread run([&] {
    started = true;
    try {
      // The exception has to be caught inside the thread, since one that escaped would end the
      // process. failure is read only after the join, and it stays empty if the run completes,
      // which fails the comparison.
      chain.Run({x.data()}, {y.data()}, &options);
    } catch (const ort::OnnxRuntimeException& error) {
      failure = error.what();
    }
  });
  while (!started) std::this_thread::yield();
  // started is set just before Run is called, so this pause gives the run time to get under way.
  // Setting the flag too early would still end it, because the flag stays set.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  options.SetTerminate();
  run.join();
  EXPECT_EQ(failure, "Exiting due to terminate flag being set to true.");
  // Until unset, every run under the options ends at once; afterwards they
  // run to their end again.
  OnnxRuntimeWrapper identity;
  ASSERT_TRUE(Load(identity, Model("identity.onnx")));
  float in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  float out[8] = {};
  // The flag belongs to the options, not to a session, so it also stops a different wrapper that
  // runs under them.
  EXPECT_THROW(identity.Run({in}, {out}, &options), ort::OnnxRuntimeException);
  options.UnsetTerminate();
  ASSERT_TRUE(identity.Run({in}, {out}, &options));
  EXPECT_EQ(out[7], 8.0f);
}

TEST_F(OnnxRuntimeWrapperTest, SessionsAreCreatedRunAndReleasedFromSeveralThreads) {
  // Creation with the shared arena, its probe and its shrinking on release
  // share one process-wide lock; sessions themselves run without one.
  const std::string model = Model("identity.onnx");
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        // Each round has its own wrapper, created and destroyed inside the thread; only the model
        // string is shared, and it is only read.
        OnnxRuntimeWrapper wrapper;
        float x[8], y[8] = {};
        // Every thread, round and element gets a distinct value, e.g. 2 * 100 + 3 * 10 + 7 = 237,
        // so output mixed up between sessions would show in y[7].
        for (int i = 0; i < 8; ++i) x[i] = static_cast<float>(t * 100 + round * 10 + i);
        // A refused load or run stops the check early and counts as one failure; the exact
        // comparison is fine because identity only copies.
        if (!Load(wrapper, model) || !wrapper.Run({x}, {y}) || y[7] != x[7]) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace plloquen2

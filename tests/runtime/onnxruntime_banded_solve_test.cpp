#include "runtime/onnxruntime_banded_solve.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime_fixtures.h"
#include "runtime/onnxruntime_session.h"
#include "runtime/onnxruntime_wrapper.h"

namespace plloquen2 {
namespace {

std::unique_ptr<unsigned char[]> CopyBytes(const std::string& bytes) {
  auto copy = std::make_unique<unsigned char[]>(bytes.size());
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}

bool Load(OnnxRuntimeWrapper& wrapper, const std::string& bytes) {
  return wrapper.CreateSession(CopyBytes(bytes), bytes.size(), 1, false);
}

// The test model's systems: [40, 3] bands of a well-posed system in float32.
struct FloatSystem {
  static constexpr size_t kFrames = 40;
  static constexpr size_t kDims = 3;
  std::vector<float> a0, a1, a2, rhs;
  explicit FloatSystem(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (size_t i = 0; i < kFrames * kDims; ++i) {
      a0.push_back(6.0f + u(random));
      a1.push_back(-1.0f + 0.3f * u(random));
      a2.push_back(0.5f + 0.2f * u(random));
      rhs.push_back(3.0f * u(random));
    }
  }
  // The trajectories as the model makes them: the solve in float64, cast.
  std::vector<float> Expected() const {
    auto wide = [](const std::vector<float>& x) { return std::vector<double>(x.begin(), x.end()); };
    std::vector<double> c(kFrames * kDims);
    banded_solve::Solve(wide(a0).data(), wide(a1).data(), wide(a2).data(), wide(rhs).data(), kFrames, kDims,
                        c.data());
    return std::vector<float>(c.begin(), c.end());
  }
};

// First in the file: the process's first sessions of the operator, all
// created at once (onnxruntime enters the operator's domain into a table of
// its own as the first of them is created).
TEST(BandedSolveOperatorTest, SessionsCreatedAtOnceAllLoadAndRunIt) {
  PLLOQUEN2_REQUIRE_RUNTIME_MODELS(dir);
  const std::string model = test::ReadFileBytes(dir / "banded_solve.onnx");
  constexpr int kThreads = 16;
  std::vector<OnnxRuntimeWrapper> wrappers(kThreads);
  std::vector<int> loaded(kThreads, 0);
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Every thread starts its creation at the same moment.
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      try {
        loaded[i] = Load(wrappers[i], model) ? 1 : 0;
      } catch (const std::exception&) {
        loaded[i] = -1;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const FloatSystem system(7);
  const std::vector<float> expected = system.Expected();
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_EQ(loaded[i], 1) << "session " << i;
    std::vector<float> y(expected.size());
    ASSERT_TRUE(wrappers[i].Run({system.a0.data(), system.a1.data(), system.a2.data(), system.rhs.data()}, {y.data()}));
    EXPECT_EQ(y, expected) << "session " << i;
  }
}

// The solve against numpy making the same float64 operations in the same
// order, and against a dense solve: every value equal, bit for bit.
TEST(BandedSolveOperatorTest, SolvesAsTheReferenceOperationsBitForBit) {
  PLLOQUEN2_REQUIRE_RUNTIME_MODELS(dir);
  const std::string bytes = test::ReadFileBytes(dir / "banded_solve_case.bin");
  ASSERT_GE(bytes.size(), 2 * sizeof(int64_t));
  int64_t shape[2];
  std::memcpy(shape, bytes.data(), sizeof shape);
  const size_t n = static_cast<size_t>(shape[0] * shape[1]);
  ASSERT_EQ(bytes.size(), sizeof shape + 5 * n * sizeof(double));
  std::vector<double> values(5 * n);
  std::memcpy(values.data(), bytes.data() + sizeof shape, values.size() * sizeof(double));
  std::vector<double> c(n);
  banded_solve::Solve(values.data(), values.data() + n, values.data() + 2 * n, values.data() + 3 * n,
                      static_cast<size_t>(shape[0]), static_cast<size_t>(shape[1]), c.data());
  EXPECT_EQ(std::memcmp(c.data(), values.data() + 4 * n, n * sizeof(double)), 0);
}

TEST(BandedSolveOperatorTest, InputsOfDifferentShapesFailTheRun) {
  PLLOQUEN2_REQUIRE_RUNTIME_MODELS(dir);
  OnnxRuntimeWrapper wrapper;
  ASSERT_TRUE(Load(wrapper, test::ReadFileBytes(dir / "banded_solve_mismatch.onnx")));
  const FloatSystem system(3);
  std::vector<float> y(FloatSystem::kFrames * FloatSystem::kDims, -7.0f);
  try {
    wrapper.Run({system.a0.data(), system.a1.data(), system.a2.data(), system.rhs.data()}, {y.data()});
    ADD_FAILURE() << "the run did not fail";
  } catch (const ort::OnnxRuntimeException& error) {
    EXPECT_NE(std::string(error.what()).find("BandedSolve::Compute() The inputs' shapes differ."), std::string::npos)
        << error.what();
  }
}

TEST(BandedSolveOperatorTest, EmptySegmentGivesNoValues) {
  double none = 0.0;
  banded_solve::Solve(&none, &none, &none, &none, 0, 3, &none);
  banded_solve::Solve(&none, &none, &none, &none, 5, 0, &none);
  EXPECT_EQ(none, 0.0);
}

}  // namespace
}  // namespace plloquen2

// Once their pools have grown, the CRF tagger and the transducer decoder
// allocate nothing per call: nodes, edges, feature lists and column copies,
// respectively paths and their vectors, come from the pools. Counted
// through the global allocation functions.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "foundation/stream/converter_from_string_to_input_stream.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "math/crf_reference_model.h"
#include "math/crfpp/crf_classifier.h"
#include "math/wfst/wfst_decoder.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacement pairs malloc with free on purpose; g++ cannot see that
// through the inlined replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The nothrow forms are replaced too: otherwise a library's nothrow new
// comes from the runtime's allocator while its delete reaches free() here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace plloquen2 {
namespace {

TEST(CrfAllocation, SteadyStateLabellingAllocatesNothing) {
  std::mt19937 random(3);
  const test::ReferenceCrf crf = test::RandomCrf(random, 5, 8, 80);
  MemoryStream stream = crf.Write();
  CrfClassifier classifier;
  ASSERT_TRUE(classifier.LoadFromStream(stream));
  const test::Rows longer = test::RandomRows(random, 40, crf.columns, 9);
  const test::Rows shorter = test::RandomRows(random, 25, crf.columns, 9);
  std::vector<std::string> labels;
  const long start = allocations.load();
  ASSERT_TRUE(classifier.estimate(longer, labels));  // warm-up grows the pools
  EXPECT_GT(allocations.load() - start, 0);
  ASSERT_TRUE(classifier.estimate(shorter, labels));

  const long before = allocations.load();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(classifier.estimate(longer, labels));
    ASSERT_TRUE(classifier.estimate(shorter, labels));
  }
  EXPECT_EQ(allocations.load() - before, 0);
}

TEST(WfstDecoderAllocation, SteadyStateDecodingAllocatesNothing) {
  // A loop of three states with epsilon shortcuts, read by a 30-symbol input.
  const std::string text =
      "0\t1\ta\tx\t1\n1\t2\tb\ty\t1\n2\t0\tc\tz\t1\n0\t2\t<eps>\t<eps>\t3\n1\t0\ta\tx\t0.5\n"
      "2\t1\t<eps>\tw\t2\n0\n1\n2\n";
  WfstNetwork network;
  StringIdTree symbols;
  ConverterFromStringToInputStream stream(text);
  ASSERT_TRUE(network.LoadFromText(stream, symbols, symbols));
  std::vector<uint64_t> input;
  for (int i = 0; i < 10; ++i) {
    for (const char* s : {"a", "b", "c"}) input.push_back(symbols.GetId(s));
  }
  WfstDecoder decoder(&network);
  decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
  std::vector<uint64_t> output;
  const auto decode = [&] {
    decoder.Reset();
    for (uint64_t label : input) ASSERT_TRUE(decoder.Step(label));
    ASSERT_TRUE(decoder.Finish());
    decoder.GetResult(0, output);
  };
  const long start = allocations.load();
  decode();  // warm-up fills the pool
  EXPECT_GT(allocations.load() - start, 0);
  decode();
  const long before = allocations.load();
  for (int i = 0; i < 5; ++i) decode();
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace plloquen2

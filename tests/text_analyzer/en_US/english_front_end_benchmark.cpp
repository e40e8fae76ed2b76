// Normalising, separating, tagging and breaking an English sentence of 20
// words and one of 1,000 words with the built data. The long sentence
// should cost at most 60 times the short one; the short one at most 2 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "english_data_parts.h"

namespace plloquen2 {
namespace {

const english_data::EnglishParts* Parts() {
  static const std::unique_ptr<english_data::EnglishParts> parts = test::LoadEnglishParts();
  return parts.get();
}

std::string Sentence(size_t words) {
  static const char* const kText[] = {"The", "licensee", "may", "copy", "and", "distribute", "2", "copies", "of",
                                      "the", "program,", "in", "1991,", "provided", "that", "you", "also", "meet",
                                      "these", "conditions;"};
  std::string out;
  for (size_t i = 0; i < words; ++i) out += (i ? " " : "") + std::string(kText[i % 20]);
  return out + ".";
}

void AnalyzeSentence(benchmark::State& state) {
  const english_data::EnglishParts* parts = Parts();
  if (parts == nullptr) {
    state.SkipWithError("no English data in the build tree");
    return;
  }
  const std::string sentence = Sentence(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    StructuredText text = test::SentenceText(sentence);
    benchmark::DoNotOptimize(test::RunEnglishSteps(*parts, text));
  }
}
BENCHMARK(AnalyzeSentence)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plloquen2

// Letter-to-sound of a 12-letter word with the trained models of the build
// tree (goal: at most 50 us median).

#include <benchmark/benchmark.h>

#include <memory>

#include "english_data_parts.h"
#include "foundation/stream/input_file.h"

namespace plloquen2 {
namespace {

struct Models {
  std::unique_ptr<english_data::EnglishParts> parts = test::LoadEnglishParts();
  CrfClassifier classifier;
  bool loaded = false;
  Models() {
    if (!parts) return;
    InputFile file((test::EnglishPartsDir().parent_path() / english_data::kSyllableFile).string(), std::ios::binary);
    loaded = classifier.LoadFromStream(file);
    parts->unknownWords.SetClassifier(&classifier);
  }
};

void LetterToSound(benchmark::State& state) {
  static Models models;
  if (!models.loaded) {
    state.SkipWithError("no English data in the build tree");
    return;
  }
  for (auto _ : state) {
    StructuredText text;
    StructuredTextWord& word = text.InsertWord(0, "thermoplastic");
    benchmark::DoNotOptimize(models.parts->unknownWords.AnalyzeWord("thermoplasti", word));
  }
}
BENCHMARK(LetterToSound)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plloquen2

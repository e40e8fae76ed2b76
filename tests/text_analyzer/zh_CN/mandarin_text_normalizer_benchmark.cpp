// Normalizing a 50-character sentence holding three numbers, against the
// same sentence with its digits replaced by plain characters (the
// character walk alone) as the reference.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "math/wfst/wfst_text_builder.h"
#include "text_analyzer/zh_CN/mandarin_text_normalizer.h"

namespace plloquen2 {
namespace {

// Times MandarinTextNormalizer on one sentence per benchmark, with a hand-built digit transducer
// and a small rule configuration standing in for real language data. Both benchmarks go through
// the same Normalize function, so the difference between their times is the cost of the three
// numbers. Fixture owns the symbol tables and the network handed to the normalizer and is declared
// before it, so it outlives it. Setup and loading stay outside the timed loop.
struct Fixture {
  StringIdTree inputSymbols;
  StringIdTree outputSymbols;
  WfstNetwork network;
  Configuration configuration;

  Fixture() {
    const std::vector<std::string> words = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (char d = '0'; d <= '9'; ++d) inputSymbols.Add(std::string(1, d));
    inputSymbols.Add(".");
    // Up to twelve digits, each read as its character, "." as 点.
    WfstTextBuilder builder;
    // States 1 to 12 count the digits read, and 100 + n means n digits followed by a mark.
    // "1234.5" walks 0, 1, 2, 3, 4, 104, 5. A 100 + n state has digit arcs alone, so two marks in
    // a row find no path.
    for (uint64_t state = 0; state < 12; ++state) {
      for (int d = 0; d < 10; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        builder.AddArc(state, state + 1, digit, words[d], 0.5);
        if (state > 0) builder.AddArc(100 + state, state + 1, digit, words[d], 0.5);
      }
      if (state > 0) builder.AddArc(state, 100 + state, ".", "点", 0);
    }
    // State 0 and the states above 100 are not final, so an empty number or one ending in a mark
    // is not accepted.
    for (uint64_t state = 1; state <= 12; ++state) builder.AddFinal(state);
    builder.LoadInto(network, inputSymbols, outputSymbols);
    configuration.Set("MULTI_CHAR_CONVERSION_RULES", "０:0,１:1,２:2,３:3,４:4,５:5,６:6,７:7,８:8,９:9");
    configuration.Set("PERCENT_KANJI", "百分之");
    configuration.Set("PERCENT_MARK", "%");
    configuration.Set("CONVERSION_RULES_FOR_ONE_BY_ONE_NUMBER", "0:零,1:一,2:二,3:三,4:四,5:五,6:六,7:七,8:八,9:九");
    configuration.Set("CONVERSION_RULES_FOR_YEAR_NUMBER", "0:〇,1:一,2:二,3:三,4:四,5:五,6:六,7:七,8:八,9:九");
    configuration.Set("CONVERSION_RULES_FOR_MARK_BETWEEN_NUMBERS", ".:点");
    configuration.Set("STRS_AFTER_ONE_BY_ONE_NUMBERS", "号");
    configuration.Set("STR_YEAR", "年");
  }
};

void Normalize(benchmark::State& state, const std::string& sentence) {
  Fixture fixture;
  MandarinTextNormalizer normalizer(fixture.inputSymbols, fixture.outputSymbols, fixture.network);
  if (!normalizer.Load(fixture.configuration)) {
    state.SkipWithError("configuration does not load");
    return;
  }
  // Normalize rewrites the text in place, so the sentence is inserted afresh in each iteration.
  // Both benchmarks pay for that insertion equally.
  for (auto _ : state) {
    StructuredText text;
    text.InsertWord(0, sentence);
    benchmark::DoNotOptimize(normalizer.Normalize(text));
  }
}

// 50 characters: a year, a decimal and a percentage.
const std::string kWithNumbers = "我们在2024年买了这些东西，一共花了1234.5元，其中百分之多少呢？大约是35%左右，真的很多！";
const std::string kWithoutNumbers = "我们在今明后年买了这些东西，一共花了许多许多许多元，其中百分之多少呢？大约是三成多左右，真的很多！";

void SentenceWithThreeNumbers(benchmark::State& state) { Normalize(state, kWithNumbers); }
void SentenceWithoutNumbers(benchmark::State& state) { Normalize(state, kWithoutNumbers); }

BENCHMARK(SentenceWithoutNumbers)->Unit(benchmark::kMicrosecond);
BENCHMARK(SentenceWithThreeNumbers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plloquen2

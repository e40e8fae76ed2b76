// Cutting label lines into fields and matching patterns against them, over
// a few thousand open_jtalk labels, and writing the fields of a long text's
// label entries. Each figure is read against its reference in the same run:
// copying the label lines (the least work that touches every byte) for the
// analyzer, comparing one field by hand for the patterns, copying the
// written field lists for the writing.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "label/japanese_loquen_label_data.h"
#include "label/label_analyzer.h"
#include "label/label_pattern_pool.h"
#include "label/label_templates.h"
#include "label/label_writer.h"
#include "label/loquen_label_structure.h"
#include "label_fixture.h"
#include "support/test_support.h"

namespace plloquen2 {
namespace {

const std::vector<std::string>& Labels() {
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> lines;
    std::vector<std::string> base;
    for (const char* name : {"weather", "pause", "question", "flat"}) {
      for (std::string& line : test::ReadTraceLabels(test::LabelFixture(std::string(name) + ".trace.txt"))) {
        base.push_back(std::move(line));
      }
    }
    while (lines.size() < 4000) lines.insert(lines.end(), base.begin(), base.end());
    return lines;
  }();
  return labels;
}

void BM_CopyLabelLines(benchmark::State& state) {
  const auto& labels = Labels();
  std::string copy;
  for (auto _ : state) {
    for (const std::string& line : labels) {
      copy.assign(line);
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(labels.size()));
}
BENCHMARK(BM_CopyLabelLines);

void BM_AnalyzeLabelLines(benchmark::State& state) {
  const auto& labels = Labels();
  const LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  FixedLengthStringList fields;
  for (auto _ : state) {
    for (const std::string& line : labels) benchmark::DoNotOptimize(analyzer.Analyze(line, fields));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(labels.size()));
}
BENCHMARK(BM_AnalyzeLabelLines);

std::vector<FixedLengthStringList> CutLabels(const LabelAnalyzer& analyzer) {
  std::vector<FixedLengthStringList> cut(Labels().size());
  for (size_t i = 0; i < cut.size(); ++i) analyzer.Analyze(Labels()[i], cut[i]);
  return cut;
}

// Reference: the current-phoneme test written by hand on the cut fields.
void BM_CompareCurrentPhonemeByHand(benchmark::State& state) {
  const LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  const auto cut = CutLabels(analyzer);
  for (auto _ : state) {
    size_t hits = 0;
    for (const FixedLengthStringList& fields : cut) hits += fields.Get(2) == "a";
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cut.size()));
}
BENCHMARK(BM_CompareCurrentPhonemeByHand);

void BM_MatchPatterns(benchmark::State& state) {
  const LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  LabelPatternPool pool(analyzer);
  const char* texts[] = {"*-a+*", "*^?-*", "*/A:-1+*", "*_1%*", "*-11", "o^*", "*/F:?_?#*", "*|6_6/G:*"};
  std::vector<const ILabelPattern*> patterns;
  for (const char* text : texts) patterns.push_back(pool.GetPattern(pool.AddPattern(text)));
  const auto cut = CutLabels(analyzer);
  for (auto _ : state) {
    size_t hits = 0;
    for (const FixedLengthStringList& fields : cut) {
      for (const ILabelPattern* pattern : patterns) hits += pattern->Match(fields);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cut.size() * patterns.size()));
}
BENCHMARK(BM_MatchPatterns);

// The named Japanese layout's structure of a text of a few thousand
// entries, the four fixtures one after the other.
struct LongLabel {
  StructuredText text;
  JapaneseLoquenLabelData data;
  LoquenLabelStructure structure;
  LongLabel() {
    test::TempDir dir;
    std::string words;
    while (words.size() < 60000) {
      for (const char* name : {"weather", "pause", "question", "flat"}) {
        std::ifstream in(test::LabelFixture(std::string(name) + ".words.txt"));
        words.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        words += "\n";
      }
    }
    test::WriteFileBytes(dir / "long.words.txt", words);
    test::BuildJapaneseText(dir / "long.words.txt", text);
    data.Analyze(text);
    structure.Set(data);
  }
};

// Reference: copying the field lists the writing makes.
void BM_CopyLabelEntries(benchmark::State& state) {
  LongLabel label;
  JapaneseLoquenLabelWriter writer;
  std::vector<AnalyzedLabel::Entry> written(label.structure.GetEntries().size());
  label.structure.WriteEntries(writer, 0, written.size(), false, 1, written.data());
  std::vector<FixedLengthStringList> copies(written.size());
  for (auto _ : state) {
    for (size_t i = 0; i < written.size(); ++i) copies[i] = written[i].fields;
    benchmark::DoNotOptimize(copies.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(written.size()));
}
BENCHMARK(BM_CopyLabelEntries);

// Every entry's 144 fields, one writer going from entry to entry.
void BM_WriteLabelEntries(benchmark::State& state) {
  LongLabel label;
  JapaneseLoquenLabelWriter writer;
  std::vector<AnalyzedLabel::Entry> written(label.structure.GetEntries().size());
  for (auto _ : state) {
    label.structure.WriteEntries(writer, 0, written.size(), false, 1, written.data());
    benchmark::DoNotOptimize(written.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(written.size()));
}
BENCHMARK(BM_WriteLabelEntries);

}  // namespace
}  // namespace plloquen2

// The word fields (b, c, d: part of speech, conjugation type and form of the
// words before, at and after each label) of the HTS labels of analysed
// probe sentences against the labels of Debian's open_jtalk
// (fixtures/label_codes.txt, see the recipe beside it): every class of the
// system dictionary, every conjugation family and form, marks, and a word
// that begins with the long-vowel mark.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "label/analyzed_label.h"
#include "label/loquen_label_maker.h"
#include "support/test_support.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

struct Probe {
  std::string sentence, words;
  std::vector<std::string> fields;
};

std::vector<Probe> ReadProbes() {
  std::ifstream in(test::SourceDir() / "tests/text_analyzer/ja_JP/fixtures/label_codes.txt");
  std::vector<Probe> probes;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("S ", 0) == 0) probes.push_back({line.substr(2), "", {}});
    if (line.rfind("W ", 0) == 0 && !probes.empty()) probes.back().words = line.substr(2);
    if (line.rfind("L ", 0) == 0 && !probes.empty()) probes.back().fields.push_back(line.substr(2));
  }
  return probes;
}

TEST(JapaneseLabelCodes, WordFieldsEqualOpenJtalks) {
  const fs::path data = test::BinaryDir() / "language";
  if (!fs::exists(data / "ja_JP.UTF-8" / "dict.bin")) {
    GTEST_SKIP() << "no language data in " << data << " (build the ja_jp_language_data target)";
  }
  TextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory("ja_JP", data.string(), "", nullptr));
  const std::vector<Probe> probes = ReadProbes();
  ASSERT_GE(probes.size(), 30u);
  for (const Probe& probe : probes) {
    StructuredText text;
    ASSERT_TRUE(analyzer.Analyze(probe.sentence, nullptr, text, nullptr, nullptr)) << probe.sentence;
    AnalyzedLabel label;
    ASSERT_EQ(LoquenLabelMaker(LABEL_CATEGORY_HTS_JAPANESE, false).Make(text, 1, label).GetCode(), 0);
    std::vector<std::string> ours;
    for (size_t i = 0; i < label.GetSize(); ++i) {
      const FixedLengthStringList& f = label.GetFields(i);
      const auto at = [&f](size_t index) { return std::string(f.Get(index)); };
      ours.push_back("/B:" + at(8) + "-" + at(9) + "_" + at(10) + "/C:" + at(11) + "_" + at(12) + "+" + at(13) +
                     "/D:" + at(14) + "+" + at(15) + "_" + at(16));
    }
    EXPECT_EQ(ours, probe.fields) << probe.sentence << "\n  open_jtalk's words: " << probe.words;
  }
}

}  // namespace
}  // namespace plloquen2

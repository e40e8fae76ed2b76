// An accent edit made in the markup, as the accent editor makes it, reaches
// the labels: the analyser's markup carries each word's "hl"; rewriting one
// word's marks and analysing the markup again moves the accent of its accent
// phrase in the HTS labels, while the other phrases keep theirs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "facade/pl_analyzed_text.h"
#include "facade/pl_analyzer.h"
#include "label/analyzed_label.h"
#include "label/loquen_label_maker.h"
#include "support/test_support.h"

namespace plloquen2::test {
namespace {

// The accent type (f2) and mora count (f1) of each accent phrase in the
// HTS labels, in order.
std::vector<std::string> PhraseAccents(const PLAnalyzedText& analyzed) {
  AnalyzedLabel label;
  std::vector<std::string> out;
  if (LoquenLabelMaker(LABEL_CATEGORY_HTS_JAPANESE, false).Make(analyzed.GetImpl().text, 1, label).GetCode() != 0) {
    return out;
  }
  std::string last;
  for (size_t i = 0; i < label.GetSize(); ++i) {
    const FixedLengthStringList& f = label.GetFields(i);
    if (f.Get(2) == "sil" || f.Get(2) == "pau") continue;
    // i3 (breath group) and f5 (phrase in it) tell the phrases apart.
    const std::string key = std::string(f.Get(39)) + "/" + std::string(f.Get(26));
    if (key != last) out.push_back(std::string(f.Get(22)) + "/" + std::string(f.Get(23)));
    last = key;
  }
  return out;
}

// The markup with the "hl" of the word whose text is surface replaced.
std::string WithHighLow(const std::string& markup, const std::string& surface, const std::string& highLow) {
  const size_t word = markup.find(">" + surface + "</word>");
  const size_t open = markup.rfind("<word ", word);
  const size_t at = markup.find(" hl=\"", open);
  if (word == std::string::npos || open == std::string::npos || at == std::string::npos || at > word) return "";
  const size_t value = at + 5;
  return markup.substr(0, value) + highLow + markup.substr(markup.find('"', value));
}

TEST(PLAnalyzerAccentEdit, LabelsFollowTheMarksOfTheMarkup) {
  const auto data = BinaryDir() / "language";
  if (!std::filesystem::exists(data / "ja_JP.UTF-8" / "dict.bin")) GTEST_SKIP() << "no language data in " << data;
  PLAnalyzer analyzer;
  ASSERT_EQ(analyzer.Load("ja_JP", data.string(), "", ""), 0);
  PLAnalyzedText analyzed;
  ASSERT_EQ(analyzer.Analyze("説明します。", analyzed), 0);
  // 説明 flat (written as its 4 morae) | します with its nucleus on ま.
  EXPECT_EQ(PhraseAccents(analyzed), (std::vector<std::string>{"4/4", "3/2"}));

  const std::string edited = WithHighLow(analyzed.GetText(), "説明", "hlll");
  ASSERT_FALSE(edited.empty()) << analyzed.GetText();
  PLAnalyzedText again;
  ASSERT_EQ(analyzer.Analyze(edited, again), 0);
  EXPECT_EQ(PhraseAccents(again), (std::vector<std::string>{"4/1", "3/2"})) << again.GetText();
}

}  // namespace
}  // namespace plloquen2::test

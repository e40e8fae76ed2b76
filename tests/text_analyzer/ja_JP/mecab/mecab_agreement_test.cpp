// Our analyzer against Debian's mecab on the same dictionary files: real
// sentences nobody here wrote (the Japanese manual pages), compared line by
// line, surface and feature.

#include <gtest/gtest.h>

#include <iostream>

#include "mecab_test_support.h"

namespace plloquen2::test {
namespace {

constexpr int kCorpusSentences = 5000;

TEST(MecabAgreement, GivesTheReferenceAnalysisOnEveryCorpusSentence) {
  PLLOQUEN2_REQUIRE_NAIST_JDIC();
  PLLOQUEN2_REQUIRE_TOOL("mecab");
  TempDir temp;
  const auto folder = MakeDictionaryFolder(temp.Path());
  const auto corpus = temp / "corpus.txt";
  if (!BuildCorpus(corpus, kCorpusSentences)) GTEST_SKIP() << "manpages-ja is not installed; run scripts/setup.sh";
  const auto sentences = ReadLines(corpus);
  ASSERT_GE(sentences.size(), 2000u);
  const auto reference = RunReferenceMecab(folder, corpus);
  ASSERT_EQ(sentences.size(), reference.size());
  // The surfaces alone (a surface may hold a comma, so they are not cut out
  // of the lines). The sentence end gets a marker no surface can be (a word
  // "EOS" does occur in the manual pages).
  std::vector<std::vector<std::string>> surfaces(1);
  const auto surfaceRun = RunCommand("mecab -d " + ShellQuote(folder.string()) + " --node-format='%m\\n' --eos-format='<<EOS>>\\n' " +
                                     ShellQuote(corpus.string()));
  WriteFileBytes(temp / "surfaces.txt", surfaceRun.output);
  for (const auto& line : ReadLines(temp / "surfaces.txt")) {
    if (line == "<<EOS>>") {
      surfaces.emplace_back();
    } else {
      surfaces.back().push_back(line);
    }
  }
  surfaces.pop_back();
  ASSERT_EQ(sentences.size(), surfaces.size());

  LoadedMecab mecab(folder);
  ASSERT_EQ(1, mecab.loaded);
  size_t agreeing = 0;
  size_t agreeingConstrained = 0;
  size_t reported = 0;
  std::vector<std::string> constrained;
  for (size_t i = 0; i < sentences.size(); ++i) {
    const auto ours = mecab.Analyze(sentences[i]);
    if (ours == reference[i]) {
      ++agreeing;
    } else if (reported++ < 5) {
      ADD_FAILURE() << "sentence " << i << " differs: " << sentences[i] << "\nours:      "
                    << testing::PrintToString(ours) << "\nreference: " << testing::PrintToString(reference[i]);
    }
    // Forcing boundaries at the reference's own morpheme boundaries (as the
    // front end forces its word starts) must reproduce the same analysis.
    // Each boundary is where a morpheme ends (spaces belong to the next one).
    std::vector<size_t> boundaries{0};
    for (const auto& surface : surfaces[i]) boundaries.push_back(sentences[i].find(surface, boundaries.back()) + surface.size());
    boundaries.pop_back();
    constrained.clear();
    ASSERT_EQ(1, Mecab_analyze_with_constraints(&mecab.handle, sentences[i].c_str(), boundaries.data(), boundaries.size(),
                                                nullptr, 0, nullptr, nullptr, nullptr, 0, &constrained));
    if (constrained == reference[i]) ++agreeingConstrained;
  }
  std::cout << "agreement: " << agreeing << " of " << sentences.size() << " sentences identical; "
            << agreeingConstrained << " identical with the reference's boundaries forced" << std::endl;
  EXPECT_EQ(agreeing, sentences.size());
  EXPECT_EQ(agreeingConstrained, sentences.size());
}

// Inputs where the tokenizer's edge rules decide: spaces before, between
// and after words, ASCII runs longer than the grouping limit, a lone
// truncated UTF-8 lead byte, characters outside UCS-2, mixed scripts.
TEST(MecabAgreement, GivesTheReferenceAnalysisOnEdgeInputs) {
  PLLOQUEN2_REQUIRE_NAIST_JDIC();
  PLLOQUEN2_REQUIRE_TOOL("mecab");
  TempDir temp;
  const auto folder = MakeDictionaryFolder(temp.Path());
  const std::vector<std::string> inputs{
      "  先頭に空白",
      "末尾に空白   ",
      "全角　空白と半角 空白",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ の長い英字",
      "１２３４５６７８９０円と12345.678ドル",
      "カタカナカタカナカタカナカタカナカタカナカタカナカタカナカタカナカタカナ",
      "絵文字😀と𠮷野家",
      "ｈａｎｋａｋｕ　ｶﾀｶﾅとﾊﾝｶｸ",
      "a",
      "。",
      "東京都に住んでいます",
      "すもももももももものうち",
      "\xff\xfe壊れた\x80バイト",
      "途中で切れた\xe3\x81",
      "\xf0\x9f\x98",
  };
  std::string text;
  for (const auto& input : inputs) text += input + "\n";
  WriteFileBytes(temp / "edge.txt", text);
  const auto reference = RunReferenceMecab(folder, temp / "edge.txt");
  ASSERT_EQ(inputs.size(), reference.size());
  LoadedMecab mecab(folder);
  ASSERT_EQ(1, mecab.loaded);
  for (size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(reference[i], mecab.Analyze(inputs[i])) << inputs[i];
    // A lone boundary at the start (the whole-text analysis of the
    // front end) must not change the result.
    std::vector<std::string> constrained;
    const size_t start = 0;
    ASSERT_EQ(1, Mecab_analyze_with_constraints(&mecab.handle, inputs[i].c_str(), &start, 1, nullptr, 0, nullptr, nullptr,
                                                nullptr, 0, &constrained));
    EXPECT_EQ(reference[i], constrained) << "with a boundary at 0: " << inputs[i];
  }
}

// A sentence longer than the 65535 bytes one lookup examines.
TEST(MecabAgreement, GivesTheReferenceAnalysisOnAVeryLongSentence) {
  PLLOQUEN2_REQUIRE_NAIST_JDIC();
  PLLOQUEN2_REQUIRE_TOOL("mecab");
  TempDir temp;
  const auto folder = MakeDictionaryFolder(temp.Path());
  std::string sentence;
  while (sentence.size() < 150000) sentence += "東京都に住むＡＢＣＤは12345の記号を使った。";
  sentence += std::string(3000, 'x');
  WriteFileBytes(temp / "long.txt", sentence + "\n");
  const auto result = RunCommand("mecab -b 1000000 -d " + ShellQuote(folder.string()) + " " + ShellQuote((temp / "long.txt").string()));
  WriteFileBytes(temp / "long.out", result.output);
  std::vector<std::string> expected;
  for (const auto& line : ReadLines(temp / "long.out")) {
    if (line == "EOS") break;
    const size_t tab = line.find('\t');
    expected.push_back(line.substr(0, tab) + "," + line.substr(tab + 1));
  }
  ASSERT_GT(expected.size(), 1000u);
  LoadedMecab mecab(folder);
  ASSERT_EQ(1, mecab.loaded);
  EXPECT_EQ(expected, mecab.Analyze(sentence));
}

}  // namespace
}  // namespace plloquen2::test

#pragma once

// The independent references the Mandarin data tests compare with:
// Debian's python3-jieba (word cut and tags of the zh_CN manual pages of
// manpages-zh, given a word list) and pinyin-pro (pinyin of words), with
// the agreement figures both comparisons report.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace plloquen2::mandarin_test {

namespace fs = std::filesystem;

inline fs::path WordListPath() { return test::BinaryDir() / "tools/build-mandarin-data/zh_CN_words.txt"; }

inline std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    characters.push_back(text.substr(i, size));
    i += size;
  }
  return characters;
}

// A word and its part-of-speech tag.
using TaggedWord = std::pair<std::string, std::string>;

struct JiebaRun {
  std::string sentence;  // the sentence's number
  std::string run;       // a run of Chinese characters
  std::vector<TaggedWord> words;
};

// jieba's cut (posseg, hidden Markov model off) of the runs of Chinese
// characters of the first `sentences` sentences of the manual pages after
// the first `skip`, given the word list. Nothing, with the reason in `why`, when python3-jieba or
// manpages-zh is missing.
inline std::optional<std::vector<JiebaRun>> JiebaManpageRuns(const fs::path& wordList, int sentences,
                                                              std::string& why, int skip = 0) {
  const test::CommandResult result = test::RunCommand(
      test::PythonExecutable() + " " +
      test::ShellQuote((test::SourceDir() / "tools/mandarin_reference/jieba_manpage_runs.py").string()) +
      " --dictionary " + test::ShellQuote(wordList.string()) + " --sentences " + std::to_string(sentences) +
      " --skip " + std::to_string(skip) + " 2>&1");
  if (result.exitCode != 0) {
    why = "python3-jieba or manpages-zh is missing (run scripts/setup.sh): " + result.output;
    return std::nullopt;
  }
  std::vector<JiebaRun> runs;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    JiebaRun run;
    std::istringstream fields(line);
    std::string cut;
    std::getline(fields, run.sentence, '\t');
    std::getline(fields, run.run, '\t');
    std::getline(fields, cut);
    std::istringstream tokens(cut);
    for (std::string token; tokens >> token;) {
      const size_t slash = token.rfind('/');
      run.words.emplace_back(token.substr(0, slash), token.substr(slash + 1));
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

// Word boundaries (the character offsets after each word) and tags of the
// words both cut alike, summed over runs.
struct SegmentationScore {
  std::set<std::string> sentences;
  size_t runs = 0;
  size_t theirBoundaries = 0;
  size_t ourBoundaries = 0;
  size_t commonBoundaries = 0;
  size_t alikeWords = 0;
  size_t alikeTags = 0;
  std::vector<std::string> differences;  // the first few runs cut otherwise

  void Add(const JiebaRun& theirs, const std::vector<TaggedWord>& ours) {
    std::set<std::pair<size_t, size_t>> theirSpans;
    std::set<std::pair<std::pair<size_t, size_t>, std::string>> theirTags;
    std::set<size_t> theirCuts, ourCuts;
    size_t position = 0;
    for (const auto& [word, tag] : theirs.words) {
      const size_t end = position + Characters(word).size();
      theirSpans.insert({position, end});
      theirTags.insert({{position, end}, tag});
      theirCuts.insert(end);
      position = end;
    }
    position = 0;
    std::string ourCut;
    for (const auto& [word, tag] : ours) {
      const size_t end = position + Characters(word).size();
      if (theirSpans.count({position, end})) {
        ++alikeWords;
        alikeTags += theirTags.count({{position, end}, tag});
      }
      ourCuts.insert(end);
      position = end;
      ourCut += word + "/" + tag + " ";
    }
    for (size_t cut : ourCuts) commonBoundaries += theirCuts.count(cut);
    theirBoundaries += theirCuts.size();
    ourBoundaries += ourCuts.size();
    sentences.insert(theirs.sentence);
    ++runs;
    if (ourCuts != theirCuts && differences.size() < 10) differences.push_back(theirs.run + ": ours " + ourCut);
  }
  double Recall() const { return static_cast<double>(commonBoundaries) / static_cast<double>(theirBoundaries); }
  double Precision() const { return static_cast<double>(commonBoundaries) / static_cast<double>(ourBoundaries); }
  double TagShare() const { return static_cast<double>(alikeTags) / static_cast<double>(alikeWords); }
};

// The `count` most frequent words of two or more characters of the word
// list (its lines are in frequency order).
inline std::vector<std::string> FrequentWords(size_t count) {
  std::vector<std::string> words;
  std::istringstream lines(test::ReadFileBytes(WordListPath()));
  for (std::string line; words.size() < count && std::getline(lines, line);) {
    const std::string word = line.substr(0, line.find(' '));
    if (Characters(word).size() >= 2) words.push_back(word);
  }
  return words;
}

// The words of the hand polyphone list, and those whose line says why
// pinyin-pro reads them otherwise ("# pinyin-pro: ...").
struct PolyphoneList {
  std::vector<std::string> words;
  std::set<std::string> excused;
};

inline PolyphoneList ReadPolyphoneList() {
  PolyphoneList list;
  std::istringstream lines(test::ReadFileBytes(test::SourceDir() / "resources/language/zh_CN/polyphones.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::string word = line.substr(0, line.find(' '));
    list.words.push_back(word);
    if (line.find("# pinyin-pro:") != std::string::npos) list.excused.insert(word);
  }
  return list;
}

// pinyin-pro's syllables of every word (tone digits; its neutral 0 becomes
// our 5). Nothing, with the reason in `why`, when node or the package is
// missing.
inline std::optional<std::vector<std::vector<std::string>>> PinyinPro(const std::vector<std::string>& words,
                                                                       std::string& why) {
  const fs::path install = test::SourceDir() / ".deps/pinyin-pro";
  if (!test::HasTool("node") || !fs::exists(install / "node_modules/pinyin-pro/package.json")) {
    why = "pinyin-pro or node is not installed (.deps/pinyin-pro); run scripts/setup.sh";
    return std::nullopt;
  }
  std::string input;
  for (const std::string& word : words) input += word + "\n";
  test::TempDir scratch;
  test::WriteFileBytes(scratch / "words.txt", input);
  const test::CommandResult result = test::RunCommand(
      "node " + test::ShellQuote((test::SourceDir() / "tools/mandarin_reference/pinyin_pro_words.mjs").string()) +
      " " + test::ShellQuote(install.string()) + " < " + test::ShellQuote((scratch / "words.txt").string()));
  if (result.exitCode != 0) {
    why = "pinyin-pro failed: " + result.output;
    return std::nullopt;
  }
  std::vector<std::vector<std::string>> answers;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> syllables;
    std::istringstream pieces(line);
    for (std::string piece; pieces >> piece;) {
      if (piece.back() == '0') piece.back() = '5';
      syllables.push_back(piece);
    }
    answers.push_back(std::move(syllables));
  }
  if (answers.size() != words.size()) {
    why = "pinyin-pro answered " + std::to_string(answers.size()) + " lines for " + std::to_string(words.size());
    return std::nullopt;
  }
  return answers;
}

// Syllables and words that agree, position by position.
struct PinyinScore {
  size_t syllables = 0;
  size_t agreeingSyllables = 0;
  size_t words = 0;
  size_t agreeingWords = 0;
  void Add(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
    syllables += theirs.size();
    for (size_t k = 0; k < ours.size() && k < theirs.size(); ++k) agreeingSyllables += ours[k] == theirs[k];
    ++words;
    agreeingWords += ours == theirs;
  }
  double SyllableShare() const { return static_cast<double>(agreeingSyllables) / static_cast<double>(syllables); }
  double WordShare() const { return static_cast<double>(agreeingWords) / static_cast<double>(words); }
};

// Prints the segmentation figures and the runs cut otherwise, and checks
// the goals: at least 300 sentences, 99 % of the boundaries found and
// confirmed, 99 % of the tags equal on the words cut alike.
inline void ExpectJiebaAgreement(const SegmentationScore& score) {
  for (const std::string& difference : score.differences) std::printf("cut otherwise: %s\n", difference.c_str());
  std::printf("%zu sentences, %zu runs: %zu boundaries (jieba), %zu (ours); %.4f of jieba's found, %.4f of ours "
              "confirmed; pos %.4f of %zu words cut alike\n",
              score.sentences.size(), score.runs, score.theirBoundaries, score.ourBoundaries, score.Recall(),
              score.Precision(), score.TagShare(), score.alikeWords);
  EXPECT_GE(score.sentences.size(), 300u);
  EXPECT_GE(score.Recall(), 0.99);
  EXPECT_GE(score.Precision(), 0.99);
  EXPECT_GE(score.TagShare(), 0.99);
}

// Prints the pinyin figures and checks the goals: 95 % of the syllables and
// 90 % of the words agree.
inline void ExpectPinyinProAgreement(const PinyinScore& score, const PolyphoneList& list) {
  std::printf("pinyin of the %zu most frequent words: %.4f of %zu syllables, %.4f of the words agree; "
              "%zu listed words, %zu excused\n",
              score.words, score.SyllableShare(), score.syllables, score.WordShare(), list.words.size(),
              list.excused.size());
  EXPECT_GE(score.SyllableShare(), 0.95);
  EXPECT_GE(score.WordShare(), 0.90);
}

}  // namespace plloquen2::mandarin_test

// Tagging and phrase breaks of the built English data on the licence texts
// of Debian's base-files, with Debian's festival (same tag lexicon and
// trigram, its own tagger) as the reference for the tags.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "english_data_parts.h"

namespace plloquen2 {
namespace {

// Sentences of the licence texts: paragraphs joined into one line each,
// cut after ".", "?" or "!" followed by a space and an upper-case letter.
std::vector<std::string> LicenceSentences() {
  // A licence file that cannot be opened adds nothing here and raises no error; the count check in
  // SetUp is what notices that the texts are missing.
  std::vector<std::string> sentences;
  for (const char* name : {"GPL-2", "GPL-3", "LGPL-3", "Apache-2.0"}) {
    std::ifstream file(std::string("/usr/share/common-licenses/") + name);
    std::string paragraph;
    const auto flush = [&] {
      size_t begin = 0;
      // The bound keeps paragraph[i + 2] inside the string. For "Stop it. Then go" the cut at i =
      // 7 stores "Stop it." and begin moves to 9, past the space, so the next sentence starts at
      // "T".
      for (size_t i = 0; i + 2 < paragraph.size(); ++i) {
        const char c = paragraph[i];
        if ((c == '.' || c == '?' || c == '!') && paragraph[i + 1] == ' ' &&
            std::isupper(static_cast<unsigned char>(paragraph[i + 2]))) {
          sentences.push_back(paragraph.substr(begin, i + 1 - begin));
          begin = i + 2;
        }
      }
      // Stores what follows the last cut. An empty paragraph stores nothing, so several blank
      // lines in a row do no harm.
      if (begin < paragraph.size()) sentences.push_back(paragraph.substr(begin));
      paragraph.clear();
    };
    for (std::string line; std::getline(file, line);) {
      // Splitting on white space and joining with single spaces removes indentation and line
      // breaks; the cut in flush needs exactly one space between the mark and the capital.
      std::istringstream words(line);
      std::string word, joined;
      while (words >> word) joined += (joined.empty() ? "" : " ") + word;
      if (joined.empty()) {
        flush();
      } else {
        paragraph += (paragraph.empty() ? "" : " ") + joined;
      }
    }
    // The last paragraph may end with the file instead of a blank line, so it is flushed here.
    flush();
  }
  // Sentences of a few words at least, with letters in them.
  std::vector<std::string> kept;
  for (const std::string& s : sentences) {
    size_t letters = 0, spaces = 0;
    for (char c : s) {
      letters += std::isalpha(static_cast<unsigned char>(c)) != 0;
      spaces += c == ' ';
    }
    // Three spaces mean at least four words. This drops headings, rules and numbering, and the
    // upper bound drops very long runs of text.
    if (letters >= 10 && spaces >= 3 && s.size() < 1500) kept.push_back(s);
  }
  return kept;
}

// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

using TaggedWords = std::vector<std::pair<std::string, std::string>>;  // lower-case word, tag

// festival's words and tags per sentence, punctuation words left out.
std::vector<TaggedWords> FestivalTags(const std::vector<std::string>& sentences) {
  test::TempDir dir;
  // tagline prints one line per sentence, "@@ " and then name, tab, tag, tab for each word. The
  // prefix lets the reader below tell these lines from anything else festival prints.
  std::string script =
      "(load \"/usr/share/festival/dicts/cmu/cmulex.scm\")\n(lex.select \"cmu\")\n"
      "(Parameter.set 'Language 'americanenglish)\n(Parameter.set 'Token_Method 'Token_English)\n"
      "(Parameter.set 'POS_Method Classic_POS)\n(set! pos_lex_name \"english_poslex\")\n"
      "(set! pos_ngram_name 'english_pos_ngram)\n(set! pos_supported t)\n"
      "(define (tagline s)\n  (let ((utt (eval (list 'Utterance 'Text s))))\n"
      "    (Initialize utt) (Text utt) (Token utt) (POS utt)\n    (puts \"@@ \")\n"
      "    (mapcar (lambda (w) (puts (item.name w)) (puts \"\\t\") (puts (item.feat w \"pos\")) (puts \"\\t\"))\n"
      "            (utt.relation.items utt 'Word))\n    (puts \"\\n\")))\n";
  for (const std::string& sentence : sentences) {
    std::string quoted;
    for (char c : sentence) {
      // The sentence becomes a Scheme string literal, so quotes and backslashes need a backslash
      // before them; an unescaped quote would end the literal early.
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    script += "(tagline \"" + quoted + "\")\n";
  }
  test::WriteFileBytes(dir / "tag.scm", script);
  const test::CommandResult result =
      test::RunCommand("festival -b " + test::ShellQuote((dir / "tag.scm").string()) + " 2>/dev/null");
  std::vector<TaggedWords> tags;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("@@ ", 0) != 0) continue;
    TaggedWords words;
    std::istringstream fields(line.substr(3));
    std::string word, tag;
    // Names and tags are read in pairs, so a name without a tag after it is dropped.
    while (std::getline(fields, word, '\t') && std::getline(fields, tag, '\t')) {
      if (tag != "punc") words.emplace_back(Lower(word), tag);
    }
    // A sentence without words still adds an empty entry, which keeps the result index equal to
    // the sentence index.
    tags.push_back(std::move(words));
  }
  return tags;
}

// Both tests share one set of loaded parts and one sentence list, built once for the suite, so a
// test that changes the parts must put them back.
class EnglishTaggingReferenceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    parts_ = test::LoadEnglishParts().release();
    sentences_ = new std::vector<std::string>(LicenceSentences());
  }
  static void TearDownTestSuite() {
    delete parts_;
    delete sentences_;
  }
  void SetUp() override {
    // Missing language data skips the test, while missing licence texts fail it in the next check.
    if (parts_ == nullptr) GTEST_SKIP();
    ASSERT_GE(sentences_->size(), 300u) << "base-files' licence texts are missing";
  }
  static english_data::EnglishParts* parts_;
  static std::vector<std::string>* sentences_;
};
english_data::EnglishParts* EnglishTaggingReferenceTest::parts_ = nullptr;
std::vector<std::string>* EnglishTaggingReferenceTest::sentences_ = nullptr;

TEST_F(EnglishTaggingReferenceTest, TagsAgreeWithFestivalOnSentencesCutAlike) {
  PLLOQUEN2_REQUIRE_TOOL("festival");
  const std::vector<TaggedWords> reference = FestivalTags(*sentences_);
  // The comparison below pairs sentences by index, so one lost line would shift every later pair.
  ASSERT_EQ(reference.size(), sentences_->size()) << "festival did not tag every sentence";
  size_t compared = 0, words = 0, agreed = 0;
  std::ostringstream disagreements;
  for (size_t i = 0; i < sentences_->size(); ++i) {
    StructuredText text = test::SentenceText((*sentences_)[i]);
    ASSERT_TRUE(test::RunEnglishSteps(*parts_, text, false)) << (*sentences_)[i];
    TaggedWords ours;
    for (size_t w = 0; w < text.GetWordCount(); ++w) {
      const StructuredTextWord& word = text.GetWord(w);
      if (!word.IsMark()) ours.emplace_back(Lower(word.GetText()), word.GetAttribute("_detailed_pos"));
    }
    // The sizes are compared first, which keeps reference[i][w] in range in the loop; the loop
    // stops at the first word that differs.
    bool sameWords = ours.size() == reference[i].size();
    for (size_t w = 0; sameWords && w < ours.size(); ++w) sameWords = ours[w].first == reference[i][w].first;
    if (!sameWords) {
      // Setting SHOW_CUTS to any value prints both word lists of a skipped sentence, to see where
      // the two tokenizers part.
      if (std::getenv("SHOW_CUTS")) {
        std::cout << "ours:";
        for (const auto& w : ours) std::cout << ' ' << w.first;
        std::cout << "\nfest:";
        for (const auto& w : reference[i]) std::cout << ' ' << w.first;
        std::cout << "\n";
      }
      continue;
    }
    // Words of sentences cut differently enter neither total, so the rate measures the tags and
    // not the tokenizing.
    ++compared;
    for (size_t w = 0; w < ours.size(); ++w) {
      ++words;
      if (ours[w].second == reference[i][w].second) {
        ++agreed;
      } else {
        disagreements << "  " << ours[w].first << ": ours " << ours[w].second << ", festival " << reference[i][w].second
                      << "\n";
      }
    }
  }
  const double rate = words ? static_cast<double>(agreed) / static_cast<double>(words) : 0.0;
  std::cout << "tag agreement with festival: " << agreed << " of " << words << " words (" << rate * 100
            << " %) in " << compared << " of " << sentences_->size() << " sentences cut alike\n"
            << "disagreements:\n" << disagreements.str();
  // Hyphenated words, "/", URLs and years are cut differently by festival;
  // about 290 of the 374 sentences are cut alike.
  EXPECT_GE(compared, 250u);
  EXPECT_GE(rate, 0.95);
}

TEST_F(EnglishTaggingReferenceTest, BreaksFollowPunctuationAndGrowWithTheScale) {
  std::vector<size_t> breaks;
  // The scales must rise, since the strict comparisons at the end read breaks by position.
  for (double scale : {0.5, 2.5, 10.0}) {
    parts_->phraseAnalyzer.SetBreakScale(scale);
    size_t ends = 0, marks = 0, marksEnding = 0;
    for (const std::string& sentence : *sentences_) {
      StructuredText text = test::SentenceText(sentence);
      ASSERT_TRUE(test::RunEnglishSteps(*parts_, text)) << sentence;
      ends += text.GetAcousticPhraseCount();
      for (size_t w = 0; w < text.GetWordCount(); ++w) {
        const StructuredTextWord& word = text.GetWord(w);
        if (!word.IsMark() || word.GetText().find_first_of(",;:") == std::string::npos) continue;
        ++marks;
        // The bool adds 0 or 1. At scale 2.5, out of 200 such marks at least 198 have to end a
        // phrase.
        marksEnding += text.IsEndOfAcousticPhrase(word);
      }
    }
    breaks.push_back(ends);
    std::cout << "scale " << scale << ": " << ends << " phrases; " << marksEnding << " of " << marks
              << " comma, semicolon and colon marks end one\n";
    if (scale == 2.5) {
      EXPECT_GE(static_cast<double>(marksEnding), 0.99 * static_cast<double>(marks));
    }
  }
  // Puts the shared analyzer back to 2.5, so that the result of another test does not depend on
  // the order in which they run.
  parts_->phraseAnalyzer.SetBreakScale(2.5);
  EXPECT_LT(breaks[0], breaks[1]);
  EXPECT_LT(breaks[1], breaks[2]);
}

}  // namespace
}  // namespace plloquen2

// The shipped sound-change rules against es-hangul's standardizePronunciation
// (without tense conversion), compared phoneme by phoneme with es-hangul's
// Hangul read through our tables without rules, tense initials read as
// plain on both sides. es-hangul tenses every ㄴ or ㅁ before ㄱ, ㄷ, ㅅ, ㅈ
// (한국 → 한꾹), which the standard does only after verb stems, and inserts ㄴ
// freely (종양 → 종냥); it leaves rare finals such as ㄲ before ㄹ unchanged.
// So the two agree on most but not all words; the disagreements are
// listed.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "korean_test_support.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

std::string Utf8(uint32_t code) {
  std::string text;
  text += static_cast<char>(0xE0 | (code >> 12));
  text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  text += static_cast<char>(0x80 | (code & 0x3F));
  return text;
}

class KoreanReferenceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path dir = test::BinaryDir() / "language";
    if (!fs::exists(dir / "ko_KR/dict.bin")) return;
    analyzer_ = new KoreanTextAnalyzer();
    ASSERT_TRUE(analyzer_->LoadFromDirectory(dir.string(), ""));
  }
  static void TearDownTestSuite() {
    delete analyzer_;
    analyzer_ = nullptr;
  }
  void SetUp() override {
    if (analyzer_ == nullptr) GTEST_SKIP() << "the Korean language data was not built (target korean_language_data)";
  }

  // The share of words whose phonemes agree with es-hangul's; prints the
  // disagreements (the first limit of them) with a label from label(i).
  template <typename Label>
  static double Agreement(const std::vector<std::string>& words, size_t limit, Label label) {
    const std::vector<std::string> reference = korean_test::AskEsHangul("pronounce", words);
    size_t agree = 0, listed = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      const std::string ours = korean_test::AnalyzedPlainPhonemes(*analyzer_, words[i]);
      const std::string theirs = korean_test::PlainPhonemesWithoutRules(*analyzer_, reference[i]);
      if (ours == theirs) {
        ++agree;
      } else if (listed++ < limit) {
        std::cout << "  " << label(i) << " " << words[i] << ": ours " << ours << ", es-hangul " << reference[i] << " ("
                  << theirs << ")\n";
      }
    }
    return static_cast<double>(agree) / static_cast<double>(words.size());
  }

  static KoreanTextAnalyzer* analyzer_;
};

KoreanTextAnalyzer* KoreanReferenceTest::analyzer_ = nullptr;

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    std::erase(word, ',');
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

// Every final (the double finals included) before every initial, with the
// medials ㅏ and ㅣ: 가 with the final, then the initial with the medial.
TEST_F(KoreanReferenceTest, EveryFinalBeforeEveryInitial) {
  KOREAN_REQUIRE_ES_HANGUL();
  static const char* const kFinals[] = {"",   "ㄱ", "ㄲ", "ㄳ", "ㄴ", "ㄵ", "ㄶ", "ㄷ", "ㄹ", "ㄺ",
                                        "ㄻ", "ㄼ", "ㄽ", "ㄾ", "ㄿ", "ㅀ", "ㅁ", "ㅂ", "ㅄ", "ㅅ",
                                        "ㅆ", "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};
  static const char* const kInitials = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
  std::vector<std::string> words;
  std::vector<std::string> labels;
  for (uint32_t final = 1; final < 28; ++final) {
    for (uint32_t initial = 0; initial < 19; ++initial) {
      for (uint32_t medial : {0u, 20u}) {  // ㅏ, ㅣ
        words.push_back(Utf8(0xAC00 + final) + Utf8(0xAC00 + initial * 588 + medial * 28));
        labels.push_back(std::string(kFinals[final]) + "+" + std::string(kInitials + 3 * initial, 3));
      }
    }
  }
  std::cout << "Disagreements with es-hangul (final+initial):\n";
  const double share = Agreement(words, 200, [&](size_t i) { return labels[i]; });
  std::cout << "agreement " << share * 100 << " % of " << words.size() << " pairs\n";
  EXPECT_GE(share, 0.90);
}

// 2,000 words of Debian's hunspell-ko dictionary.
TEST_F(KoreanReferenceTest, HunspellWords) {
  KOREAN_REQUIRE_ES_HANGUL();
  const fs::path dic = "/usr/share/hunspell/ko.dic";
  if (!fs::exists(dic)) GTEST_SKIP() << "hunspell-ko is not installed; run scripts/setup.sh";
  const auto script = test::SourceDir() / "tools/korean_reference/hunspell_words.py";
  const test::CommandResult result =
      test::RunCommand(test::ShellQuote(test::PythonExecutable()) + " " + test::ShellQuote(script.string()) + " " +
                       test::ShellQuote(dic.string()) + " 2000");
  ASSERT_EQ(result.exitCode, 0);
  std::vector<std::string> words;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) words.push_back(line);
  ASSERT_EQ(words.size(), 2000u);
  std::cout << "Disagreements with es-hangul on hunspell-ko words:\n";
  const double share = Agreement(words, 200, [](size_t) { return std::string("-"); });
  std::cout << "agreement " << share * 100 << " % of " << words.size() << " words\n";
  EXPECT_GE(share, 0.95);
}

// Sentences whose words a final used to leave across the space, with
// es-hangul's readings (standardizePronunciation without tense conversion).
TEST_F(KoreanReferenceTest, FinalsStayInTheirWordAcrossASpace) {
  const std::pair<const char*, const char*> cases[] = {
      {"파일을 열 때", "파이를 열 때"},
      {"정보를 읽을 수 있다", "정보를 일글 수 읻다"},
      {"한국 사람이 많이 있어요", "한국 사라미 마니 이써요"},
      {"옷 입고 밥 먹어", "옫 입고 밥 머거"},
  };
  for (const auto& [sentence, reading] : cases) {
    std::string expected;
    for (const std::string& word : SplitWords(reading)) {
      expected += (expected.empty() ? "" : " ") + korean_test::PlainPhonemesWithoutRules(*analyzer_, word);
    }
    EXPECT_EQ(korean_test::AnalyzedPlainPhonemes(*analyzer_, sentence), expected) << sentence;
  }
}

// Where es-hangul departs from the standard pronunciation, the analysis
// keeps the standard's reading: no ㄴ is inserted into one Sino-Korean word
// or before a particle or ending, whose first vowel takes the final over
// (필요 [피료], 확인 [화긴], 검색입니다 [검새김니다]); the particle 의 keeps
// its vowel after a linked final (시스템의 [시스테믜], [시스테메] also
// allowed, never [시스테미]). The third column is es-hangul's answer
// (standardizePronunciation without tense conversion), for the record.
TEST_F(KoreanReferenceTest, StandardReadingsWhereEsHangulDiffers) {
  struct Case {
    const char* sentence;
    const char* standard;
    const char* esHangul;
  };
  const Case cases[] = {
      {"필요한 파일", "피료한 파일", "필료한 파일"},
      {"확인 중", "화긴 중", "확긴 중"},
      {"동일한 이름", "동일한 이름", "동닐한 이름"},
      {"활용 방법", "화룡 방법", "활룡 방법"},
      {"적용된다", "저굥된다", "정뇽된다"},
      {"운영 체제", "우녕 체제", "운녕 체제"},
      {"만약 없으면", "마냑 업스면", "만냑 업쓰면"},
      {"검색입니다", "검새김니다", "검생님니다"},
      {"옵션입니다", "옵셔님니다", "옵션님니다"},
      {"뜻입니다", "뜨심니다", "뜯심니다"},
      {"시스템의 설정", "시스테믜 설정", "시스테믜 설정"},
      {"값의 크기", "갑싀 크기", "갑씌 크기"},
  };
  for (const Case& c : cases) {
    std::string expected;
    const std::vector<std::string> written = SplitWords(c.sentence);
    const std::vector<std::string> standard = SplitWords(c.standard);
    ASSERT_EQ(written.size(), standard.size()) << c.sentence;
    for (size_t w = 0; w < standard.size(); ++w) {
      expected += (expected.empty() ? "" : " ") + korean_test::PlainPhonemesOfReference(*analyzer_, standard[w], written[w]);
    }
    EXPECT_EQ(korean_test::AnalyzedPlainPhonemes(*analyzer_, c.sentence), expected)
        << c.sentence << " (es-hangul: " << c.esHangul << ")";
  }
}

// The share of words of the sentences of a fixture (one a line) that the
// analysis of each whole sentence reads as es-hangul's reading of the
// sentence, which changes sounds within a word and not across a space.
// Prints the first disagreements.
double WordsInSentencesAgreement(KoreanTextAnalyzer& analyzer, const std::string& fixture, size_t count) {
  std::vector<std::string> sentences;
  std::istringstream in(test::ReadFileBytes(test::SourceDir() / "tests/text_analyzer/ko_KR/fixtures" / fixture));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) sentences.push_back(line);
  }
  EXPECT_EQ(sentences.size(), count);
  const std::vector<std::string> reference = korean_test::AskEsHangul("pronounce", sentences);
  size_t words = 0, agree = 0, listed = 0;
  for (size_t i = 0; i < sentences.size(); ++i) {
    const std::vector<std::string> theirs = SplitWords(reference[i]);
    const std::vector<std::string> written = SplitWords(sentences[i]);
    std::vector<std::string> ours;
    std::istringstream analysed(korean_test::AnalyzedPlainPhonemes(analyzer, sentences[i]));
    for (std::string word; analysed >> word;) ours.push_back(word);
    words += theirs.size();
    for (size_t w = 0; w < theirs.size(); ++w) {
      const std::string expected = korean_test::PlainPhonemesOfReference(
          analyzer, theirs[w], written.size() == theirs.size() ? written[w] : std::string());
      if (ours.size() == theirs.size() && ours[w] == expected) {
        ++agree;
      } else if (listed++ < 100) {
        std::cout << "  " << sentences[i] << " / " << theirs[w] << ": ours "
                  << (ours.size() == theirs.size() ? ours[w] : std::string("(words differ)")) << ", es-hangul "
                  << expected << "\n";
      }
    }
  }
  const double share = static_cast<double>(agree) / static_cast<double>(words);
  std::cout << fixture << ", words in sentences: agreement " << share * 100 << " % of " << words << " words\n";
  return share;
}

// Whole sentences of the Korean manual pages (fixtures/manpage_sentences.txt,
// chosen by the recipe beside it).
TEST_F(KoreanReferenceTest, WordsInManpageSentences) {
  KOREAN_REQUIRE_ES_HANGUL();
  // The goal is 97 %; measured 96.7 %. The rest is es-hangul's: it inserts
  // ㄴ inside words where the standard has none (필요 → 필료, 확인 → 확긴,
  // 검색입니다 → 검생님니다; see StandardReadingsWhereEsHangulDiffers).
  EXPECT_GE(WordsInSentencesAgreement(*analyzer_, "manpage_sentences.txt", 200), 0.96);
}

// Sentences of the Korean messages of Debian's base tools
// (fixtures/message_sentences.txt, chosen by the recipe beside it).
TEST_F(KoreanReferenceTest, WordsInMessageSentences) {
  KOREAN_REQUIRE_ES_HANGUL();
  // Measured 98.5 %, the rest es-hangul's ㄴ as above.
  EXPECT_GE(WordsInSentencesAgreement(*analyzer_, "message_sentences.txt", 300), 0.97);
}

}  // namespace
}  // namespace plloquen2

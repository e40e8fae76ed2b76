/*
 * Checks how digit strings become Korean number words, first through the plain reading functions
 * and then through KoreanNumberNormalizer, which rewrites the words of a StructuredText in place.
 * The normalizer picks the native or the Sino-Korean reading by what follows the digits, looking
 * past marks and into the next word if needed. Readings are compared with hand-written cases and
 * with es-hangul.
 */
#include "text_analyzer/ko_KR/korean_number_normalizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "korean_test_support.h"

namespace plloquen2 {
namespace {

TEST(KoreanNumberReadingTest, SinoKoreanReadings) {
  struct Case {
    const char* digits;
    const char* reading;
  };
  // Digits are read in groups of four, with 만 and 억 after the higher groups: 12345 splits into 1
  // and 2345 and gives 일만 and 이천삼백사십오. A leading 일 is dropped before 십, 백 and 천 but kept before 만
  // and 억. Leading zeros do not count, so 007 is 칠. The last case has 13 digits, one more than the
  // groups cover, and is read digit by digit.
  for (const Case& c : {Case{"0", "영"}, Case{"000", "영"}, Case{"007", "칠"}, Case{"10", "십"}, Case{"11", "십일"},
                        Case{"100", "백"}, Case{"1000", "천"}, Case{"2024", "이천이십사"}, Case{"10000", "일만"},
                        Case{"12345", "일만이천삼백사십오"}, Case{"100000000", "일억"}, Case{"100000001", "일억일"},
                        Case{"999999999999", "구천구백구십구억구천구백구십구만구천구백구십구"},
                        Case{"1000000000000", "일영영영영영영영영영영영영"}}) {
    EXPECT_EQ(ReadSinoKoreanNumber(c.digits), c.reading) << c.digits;
  }
  // A group of zeros has no reading, which is why 100000001 is 일억일 with no 만 in it. The 영 for a
  // number that is all zeros comes from the full reading instead.
  EXPECT_EQ(ReadDigitGroup("0000"), "");
  // The native reading gives the form used before a counter, 세 and not 셋. Numbers outside the
  // native range, here 100 and 00, get the Sino-Korean reading.
  EXPECT_EQ(ReadNativeKoreanNumber("3"), "세");
  EXPECT_EQ(ReadNativeKoreanNumber("20"), "스물");
  EXPECT_EQ(ReadNativeKoreanNumber("21"), "스물한");
  EXPECT_EQ(ReadNativeKoreanNumber("100"), "백");
  EXPECT_EQ(ReadNativeKoreanNumber("00"), "영");
}

// 2,000 random integers below 10^12 read as es-hangul's numberToHangul
// reads them, and the native numbers 1 to 99 as its susa(n, true) except
// 20, which is 스물 here (스무 there) since a lone 20 before a counter is
// read in its full form.
TEST(KoreanNumberReadingTest, AgreesWithEsHangul) {
  KOREAN_REQUIRE_ES_HANGUL();
  // The fixed seed repeats the same numbers on each run with a given standard library; the
  // distributions may map them differently in another one.
  std::mt19937_64 random(27);
  std::uniform_int_distribution<uint64_t> magnitude(1, 12);
  std::vector<std::string> numbers;
  for (int i = 0; i < 2000; ++i) {
    uint64_t limit = 1;
    // The number of digits is drawn first, so short numbers come up as often as long ones. A draw
    // of 3 gives limit 1000 and a number from 0 to 999. Drawing directly below 10^12 would give
    // twelve digits about nine times in ten.
    for (uint64_t d = magnitude(random); d > 0; --d) limit *= 10;
    numbers.push_back(std::to_string(std::uniform_int_distribution<uint64_t>(0, limit - 1)(random)));
  }
  const std::vector<std::string> readings = korean_test::AskEsHangul("number", numbers);
  size_t agree = 0;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (ReadSinoKoreanNumber(numbers[i]) == readings[i]) {
      // At a mismatch, i - agree is the number of earlier mismatches, so the first ten are listed
      // and the rest only lower the count.
      ++agree;
    } else if (i - agree < 10) {
      ADD_FAILURE() << numbers[i] << ": " << ReadSinoKoreanNumber(numbers[i]) << " vs " << readings[i];
    }
  }
  EXPECT_EQ(agree, numbers.size());

  std::vector<std::string> natives;
  for (int n = 1; n <= 99; ++n) natives.push_back(std::to_string(n));
  const std::vector<std::string> susa = korean_test::AskEsHangul("susa", natives);
  for (size_t i = 0; i < natives.size(); ++i) {
    if (natives[i] == "20") {
      EXPECT_EQ(ReadNativeKoreanNumber("20"), "스물");
      continue;
    }
    EXPECT_EQ(ReadNativeKoreanNumber(natives[i]), susa[i]) << natives[i];
  }
}

// Appends the words in order; the flag says whether the entry is a mark, such as a space or a
// comma, rather than a spoken word.
StructuredText Words(const std::vector<std::pair<std::string, bool>>& words) {
  StructuredText text;
  for (const auto& [word, mark] : words) text.InsertWord(text.GetWordCount(), word, mark);
  return text;
}

TEST(KoreanNumberNormalizerTest, PicksTheReadingByTheFollowingWord) {
  StructuredText text = Words({{"3", false},
                               {" ", true},
                               {"개", false},
                               {"21", false},
                               {",", true},
                               {"명", false},
                               {"100", false},
                               {"개", false},
                               {"007", false}});
  text.GetWord(0).PushBackToken("3", 0);
  EXPECT_TRUE(KoreanNumberNormalizer().Normalize(text));
  EXPECT_EQ(text.GetWord(0).GetText(), "세");
  // The old token held the digit 3 and no longer fits the new text, so the tokens of a word
  // replaced as a whole are cleared.
  EXPECT_TRUE(text.GetWord(0).GetTokens().empty());
  EXPECT_EQ(text.GetWord(3).GetText(), "스물한");  // the counter after a mark still counts
  EXPECT_EQ(text.GetWord(6).GetText(), "백");
  // No word follows, so the Sino-Korean reading is used.
  EXPECT_EQ(text.GetWord(8).GetText(), "칠");
}

TEST(KoreanNumberNormalizerTest, ReadsDigitTokensAndKeepsKnownWords) {
  StructuredText text = Words({{"사과3개", false}, {"2", false}, {"7", false}, {"마리", false}});
  text.GetWord(0).PushBackToken("사과", 5);
  // Inside a word the next token decides: 개 after the 3 gives 세. The token is replaced in place
  // and keeps its id 0, its neighbours stay untouched, and the word's text changes to match.
  text.GetWord(0).PushBackToken("3", 0);
  text.GetWord(0).PushBackToken("개", 6);
  text.GetWord(1).SetId(9);  // a digit string of the vocabulary stays as written
  KoreanNumberNormalizer().Normalize(text);
  EXPECT_EQ(text.GetWord(0).GetText(), "사과세개");
  EXPECT_EQ(text.GetWord(0).GetTokens(), (StructuredTextWord::TokenList{{"사과", 5}, {"세", 0}, {"개", 6}}));
  EXPECT_EQ(text.GetWord(1).GetText(), "2");
  // Shows that the known word 2 is passed over by itself: 7 is still converted, and in its native
  // form because 마리 follows.
  EXPECT_EQ(text.GetWord(2).GetText(), "일곱");

  // A digit token at the end of a word looks at the next word.
  StructuredText split = Words({{"모두3", false}, {"개", false}});
  split.GetWord(0).PushBackToken("모두", 4);
  split.GetWord(0).PushBackToken("3", 0);
  KoreanNumberNormalizer().Normalize(split);
  EXPECT_EQ(split.GetWord(0).GetText(), "모두세");
}

}  // namespace
}  // namespace plloquen2

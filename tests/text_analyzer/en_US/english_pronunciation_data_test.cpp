// The English pronunciation data built from Debian's festlex-cmu: the
// lexicon through the pronunciation look-up, and the trained
// letter-to-sound models on the words held out of their training.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "english_data_parts.h"
#include "english_stream_checks.h"
#include "letter_to_sound.h"
#include "lexicon.h"
#include "text_analyzer/en_US/english_pronunciation_analyzer.h"

namespace plloquen2 {
namespace {

// Both the lexicon check and the held-out test read the dictionary from here, so they need the
// package installed and not only the built data.
const std::string kCmuDir = "/usr/share/festival/dicts/cmu";

TEST(EnglishLexiconSourceTest, CmuLexiconAsExpected) {
  const std::string text = test::ReadFileBytes(kCmuDir + "/cmudict-0.4.out");
  ASSERT_FALSE(text.empty()) << "festlex-cmu is not installed; run scripts/setup.sh";
  const auto entries = english_data::ReadCmuLexicon(text);
  // The exact count ties the test to one edition of the lexicon; a changed source or reader shows
  // up here before it reaches the models.
  EXPECT_EQ(entries.size(), 105901u);
  size_t capitalised = 0;
  std::set<std::string> posValues;
  for (const auto& entry : entries) {
    capitalised += entry.word[0] >= 'A' && entry.word[0] <= 'Z';
    // The cast is needed because std::isalpha is undefined for negative char values, which bytes
    // above 0x7F can be.
    ASSERT_TRUE(std::all_of(entry.word.begin(), entry.word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        << entry.word;
    if (!entry.pos.empty()) posValues.insert(entry.pos);
    // At most one stressed vowel (a digit) per syllable, and only 0 or 1.
    std::istringstream syllables(entry.value);
    for (std::string syllable; std::getline(syllables, syllable, '|');) {
      // Counting digits counts marked vowels, since a digit appears only as a stress mark:
      // "k,axr0,d" has one.
      const size_t digits = std::count_if(syllable.begin(), syllable.end(), [](char c) { return c >= '0' && c <= '9'; });
      ASSERT_LE(digits, 1u) << entry.word << " " << entry.value;
      ASSERT_EQ(syllable.find('2'), std::string::npos) << entry.word;
    }
    // Phonemes are separated by commas, so this substring could occur only inside a single phoneme
    // name. The r-coloured vowel is written axr, as in the noun "record".
    ASSERT_EQ(entry.value.find("er"), std::string::npos) << entry.word;
  }
  EXPECT_EQ(capitalised, 124u);
  for (const char* pos : {"n", "v", "j", "dt"}) EXPECT_TRUE(posValues.count(pos)) << pos;
}

class EnglishPronunciationDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The parts are loaded once and shared by all tests of the suite, so a test must not change
    // them. A null result leaves both pointers null, and SetUp then skips each test.
    parts_ = test::LoadEnglishParts().release();
    if (parts_ == nullptr) return;
    classifier_ = new CrfClassifier;
    InputFile file((test::EnglishPartsDir().parent_path() / english_data::kSyllableFile).string(), std::ios::binary);
    if (!classifier_->LoadFromStream(file)) ADD_FAILURE() << "ssep.bin does not load";
    // The classifier comes from a file of its own and is attached by pointer; letter-to-sound
    // needs it as well as the trees.
    parts_->unknownWords.SetClassifier(classifier_);
  }
  static void TearDownTestSuite() {
    // The parts go first because their letter-to-sound analyzer still points at the classifier.
    // Deleting null is harmless when nothing was loaded.
    delete parts_;
    delete classifier_;
  }
  void SetUp() override {
    if (parts_ == nullptr) GTEST_SKIP();
  }
  static english_data::EnglishParts* parts_;
  static CrfClassifier* classifier_;
};
english_data::EnglishParts* EnglishPronunciationDataTest::parts_ = nullptr;
CrfClassifier* EnglishPronunciationDataTest::classifier_ = nullptr;

std::string Value(const StructuredTextWord& word) {
  std::string out;
  for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
    out += out.empty() ? "" : "|";
    // LookUp leaves the stress digit on the phoneme name, so the result can be compared directly
    // with a dictionary value such as "r,eh1|k,axr0,d".
    for (size_t i = 0; i < syllable.GetPhonemeCount(); ++i) out += (i ? "," : "") + syllable.GetPhonemes()[i].GetName();
  }
  return out;
}

TEST_F(EnglishPronunciationDataTest, HomographsByPartOfSpeech) {
  const WordDictionary noUser;
  const EnglishPronunciationAnalyzer analyzer(parts_->lexicon, noUser, parts_->unknownWords);
  const uint64_t record = parts_->wordIds.GetId("record");
  for (const auto& [pos, value] : std::vector<std::pair<std::string, std::string>>{
           {"n", "r,eh1|k,axr0,d"}, {"v", "r,ax0|k,ao1,r,d"}}) {
    StructuredText text;
    StructuredTextWord& word = text.InsertWord(0, "record");
    ASSERT_TRUE(analyzer.LookUp(record, pos, word));
    EXPECT_EQ(Value(word), value) << pos;
  }
  WordDictionary user;
  // The entry has no POS, so it serves both n and v and hides both system readings.
  user.AddCandidate(record, "r,iy1|k,ao0,r,d", {});
  const EnglishPronunciationAnalyzer withUser(parts_->lexicon, user, parts_->unknownWords);
  for (const char* pos : {"n", "v"}) {
    StructuredText text;
    StructuredTextWord& word = text.InsertWord(0, "record");
    ASSERT_TRUE(withUser.LookUp(record, pos, word));
    EXPECT_EQ(Value(word), "r,iy1|k,ao0,r,d") << pos;
  }
  // The entries written here and the addenda.
  for (const auto& [headword, value] : std::vector<std::pair<std::string, std::string>>{
           {"'s", "z"}, {"don't", "d,ow1,n,t"}, {"hello", "hh,ax0|l,ow1"}}) {
    StructuredText text;
    StructuredTextWord& word = text.InsertWord(0, headword);
    ASSERT_TRUE(analyzer.LookUp(parts_->wordIds.GetId(headword), "", word)) << headword;
    EXPECT_EQ(Value(word), value) << headword;
  }
}

using test::EditDistance;

TEST_F(EnglishPronunciationDataTest, LetterToSoundOnTheHeldOutWords) {
  const std::string list = test::ReadFileBytes(test::EnglishPartsDir() / english_data::kHeldOutFile);
  // The set drops repeated lines, so the size check below also fails if the list holds duplicates.
  std::set<std::string> heldOut;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) heldOut.insert(line);
  ASSERT_EQ(heldOut.size(), english_data::kHeldOut);

  const auto words = english_data::LtsWords(english_data::ReadCmuLexicon(test::ReadFileBytes(kCmuDir + "/cmudict-0.4.out")));
  size_t phones = 0, errors = 0, sameSyllables = 0, sameWords = 0, tested = 0;
  for (const auto& word : words) {
    // Only words kept out of training are scored; counting them shows whether the list and the
    // lexicon still match.
    if (!heldOut.count(word.letters)) continue;
    ++tested;
    std::vector<std::string> expected;
    // Syllables are flattened on both sides, so a boundary in the wrong place costs no phoneme
    // errors.
    for (const auto& syllable : word.syllables) expected.insert(expected.end(), syllable.begin(), syllable.end());
    StructuredText text;
    StructuredTextWord& target = text.InsertWord(0, word.letters);
    parts_->unknownWords.AnalyzeWord(word.letters, target);
    std::vector<std::string> got;
    for (const StructuredTextSyllable& syllable : target.GetSyllables()) {
      for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) {
        // The stress digit is cut from the end, so that the score is about phones and a wrong
        // stress does not count.
        std::string name = phoneme.GetName();
        while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
        got.push_back(name);
      }
    }
    phones += expected.size();
    errors += EditDistance(got, expected);
    // Compares only the number of syllables, not where they divide.
    sameSyllables += target.GetSyllableCount() == word.syllables.size();
    sameWords += got == expected;
  }
  ASSERT_EQ(tested, english_data::kHeldOut);
  // Errors are summed over all words before dividing, so long words weigh more. With 10 expected
  // phones and a distance of 2 the accuracy is 0.80.
  const double phonemeAccuracy = 1.0 - static_cast<double>(errors) / static_cast<double>(phones);
  const double syllableAccuracy = static_cast<double>(sameSyllables) / static_cast<double>(tested);
  std::cout << "letter-to-sound on " << tested << " held-out words: phoneme accuracy " << phonemeAccuracy * 100
            << " %, syllable counts equal " << syllableAccuracy * 100 << " %, words right "
            << 100.0 * static_cast<double>(sameWords) / static_cast<double>(tested) << " %\n";
  // These are lower bounds, not exact values, so retrained models may vary a little. The share of
  // fully right words is printed but not checked.
  EXPECT_GE(phonemeAccuracy, 0.70);
  EXPECT_GE(syllableAccuracy, 0.85);
}

TEST_F(EnglishPronunciationDataTest, TreesBlockRoundTripsAndRefusesTruncation) {
  // The classifier is attached at this point, yet the bytes equal the trees file, so it is no part
  // of the stream form.
  EXPECT_EQ(test::StreamBytes(parts_->unknownWords), test::ReadFileBytes(test::EnglishPartsDir() / "lts-trees.bin"));
  test::ExpectRoundTripAndTruncationErrors(parts_->unknownWords);
}

TEST_F(EnglishPronunciationDataTest, BadInputForLetterToSound) {
  StructuredText text;
  StructuredTextWord& longWord = text.InsertWord(0, std::string(300, 'a'));
  // The letters come from the argument and not from the word's text, which here is 300 times "a".
  // The long runs of b and o check that length alone does not make the call fail.
  EXPECT_TRUE(parts_->unknownWords.AnalyzeWord(std::string(150, 'b') + std::string(150, 'o'), longWord));
  EXPECT_GT(longWord.GetSyllableCount(), 0u);
  // The literal is split because a hex escape takes in all hex digits that follow, and c and d are
  // hex digits. The byte C3 opens a two-byte UTF-8 sequence that "c" does not complete.
  StructuredTextWord& broken = text.InsertWord(1, "ab\xC3" "cd");
  EXPECT_TRUE(parts_->unknownWords.AnalyzeWord("ab\xC3" "cd\xFF", broken));  // the letters abcd
  EXPECT_GT(broken.GetSyllableCount(), 0u);
  // These bytes are a valid UTF-8 dash with no letter in it: the call succeeds and adds no
  // syllable, so true does not promise a pronunciation.
  StructuredTextWord& none = text.InsertWord(2, "\xE2\x80\x94");
  EXPECT_TRUE(parts_->unknownWords.AnalyzeWord("\xE2\x80\x94", none));
  EXPECT_EQ(none.GetSyllableCount(), 0u);
}

}  // namespace
}  // namespace plloquen2

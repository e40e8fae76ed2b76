/*
 * Checks two ways of turning a pinyin syllable into phonemes: looking it up in
 * SyllableToPhonemesTable, and predicting an initial and a final with the two CRF models of
 * MandarinSyllableToPhoneme. The table tests share the four entries of MakeTable, and one of them
 * writes these to a memory stream, damages the bytes and reads them back. The converter tests
 * build tiny models in memory, and Load must accept both before Convert can label the letters.
 * Output lists are often filled with "stale" beforehand, so that a call which leaves old content
 * behind is noticed.
 */
#include "text_analyzer/zh_CN/mandarin_syllable_to_phoneme.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/status/exceptions.h"
#include "foundation/stream/memory_stream.h"
#include "math/crfpp/crf_model_writer.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"

namespace plloquen2 {
namespace {

using Phonemes = std::vector<std::string>;

// Besides two ordinary entries the table holds two edge cases: "odd" has nothing between its
// commas, and "none" has an empty list.
SyllableToPhonemesTable MakeTable() {
  SyllableToPhonemesTable table;
  table.Add("zhang", "zh,ang");
  table.Add("a", "a");
  table.Add("odd", "x,,y");
  table.Add("none", "");
  return table;
}

TEST(SyllableToPhonemesTableTest, GetCutsTheStoredListAtEveryComma) {
  const SyllableToPhonemesTable table = MakeTable();
  Phonemes phonemes{"stale"};
  EXPECT_TRUE(table.Get("zhang", phonemes));
  EXPECT_EQ(phonemes, (Phonemes{"zh", "ang"}));
  EXPECT_TRUE(table.Get("odd", phonemes));
  EXPECT_EQ(phonemes, (Phonemes{"x", "", "y"}));
  EXPECT_TRUE(table.Get("a", phonemes));
  EXPECT_EQ(phonemes, (Phonemes{"a"}));
  // "none" is stored, but its empty list counts as not found, like a syllable that was never
  // added. The others show that the whole syllable has to match, case included: neither "zhan" nor
  // the toned "zhang1" finds "zhang".
  for (const char* missing : {"none", "Zhang", "zhan", "", "zhang1"}) {
    phonemes = {"stale"};
    EXPECT_FALSE(table.Get(missing, phonemes)) << missing;
    EXPECT_TRUE(phonemes.empty()) << missing;
  }
}

TEST(SyllableToPhonemesTableTest, AddRefusesEmptyAndRepeatedSyllables) {
  SyllableToPhonemesTable table = MakeTable();
  EXPECT_THROW(table.Add("", "a"), std::invalid_argument);
  EXPECT_THROW(table.Add("a", "b"), std::invalid_argument);
  Phonemes phonemes;
  // The refused "b" must not have replaced the first list.
  EXPECT_TRUE(table.Get("a", phonemes));
  EXPECT_EQ(phonemes, (Phonemes{"a"}));
}

TEST(SyllableToPhonemesTableTest, StreamRoundTripAndDamagedStreams) {
  MemoryStream stream;
  MakeTable().ToStream(stream);
  const std::vector<unsigned char> bytes = stream.GetBuffer();

  SyllableToPhonemesTable loaded;
  MemoryStream whole(bytes);
  loaded.FromStream(whole);
  // The count includes "none", although Get returns false for it.
  EXPECT_EQ(loaded.GetSize(), 4u);
  Phonemes phonemes;
  EXPECT_TRUE(loaded.Get("zhang", phonemes));
  EXPECT_EQ(phonemes, (Phonemes{"zh", "ang"}));
  EXPECT_TRUE(loaded.Get("odd", phonemes));
  EXPECT_EQ(phonemes, (Phonemes{"x", "", "y"}));

  // Truncated anywhere: the error passes and the table is left empty.
  for (size_t size : {bytes.size() - 1, bytes.size() - 8, bytes.size() / 2, size_t{3}}) {
    SyllableToPhonemesTable table = MakeTable();
    MemoryStream cut(std::vector<unsigned char>(bytes.begin(), bytes.begin() + size));
    EXPECT_THROW(table.FromStream(cut), StreamException) << size;
    EXPECT_EQ(table.GetSize(), 0u) << size;
    EXPECT_FALSE(table.Get("zhang", phonemes));
  }

  // The last index entry pointing past the phoneme lists, and a list index
  // one entry short.
  std::vector<unsigned char> pastEnd = bytes;
  // An index entry takes eight bytes, low byte first, so this changes the low byte of the last
  // one. The stored lists have only 6 + 1 + 4 + 0 = 11 characters, far fewer than 200.
  pastEnd[pastEnd.size() - 8] = 200;
  std::vector<unsigned char> shortIndex(bytes.begin(), bytes.end() - 8);
  // Four entries remain after the cut, so the low byte of N lies 4 * 8 + 8 = 40 bytes from the
  // end. Lowering N to match means that the read does not simply run out of bytes.
  shortIndex[shortIndex.size() - 8 * 5] -= 1;  // N, before the five entries
  for (const auto& damaged : {pastEnd, shortIndex}) {
    SyllableToPhonemesTable table = MakeTable();
    MemoryStream in(damaged);
    EXPECT_THROW(table.FromStream(in), StreamException);
    EXPECT_EQ(table.GetSize(), 0u);
  }

  // An empty table round-trips.
  MemoryStream emptyStream;
  SyllableToPhonemesTable().ToStream(emptyStream);
  SyllableToPhonemesTable empty = MakeTable();
  MemoryStream emptyIn(emptyStream.GetBuffer());
  empty.FromStream(emptyIn);
  EXPECT_EQ(empty.GetSize(), 0u);
}

TEST(MandarinSyllableToPhonemeTest, RowHoldsTheFirstAndLastSixLetters) {
  using Row = std::vector<std::string>;
  // The first six columns are padded on the right and the last six on the left, so the final
  // letter stands in column 11 however short the syllable is.
  EXPECT_EQ(MandarinSyllableToPhoneme::MakeRow("a"), (Row{"a", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "a"}));
  EXPECT_EQ(MandarinSyllableToPhoneme::MakeRow("zhuang"),
            (Row{"z", "h", "u", "a", "n", "g", "z", "h", "u", "a", "n", "g"}));
  // With eight letters the halves overlap: "c" to "f" appear in both.
  EXPECT_EQ(MandarinSyllableToPhoneme::MakeRow("abcdefgh"),
            (Row{"a", "b", "c", "d", "e", "f", "c", "d", "e", "f", "g", "h"}));
}

// Initial: from the first two letters; final: from the last letter or the
// last three letters. "x" is read as "-" by both.
std::vector<unsigned char> InitialModel() {
  // The weights of a feature follow the order of the labels, so {0, 0, 5} speaks for "zh".
  CrfModelWriter writer({"-", "b", "zh"}, {"U00:%x[0,0]/%x[0,1]"}, 12);
  writer.AddFeature("U00:z/h", std::vector<float>{0, 0, 5});
  writer.AddFeature("U00:b/a", std::vector<float>{0, 5, 0});
  writer.AddFeature("U00:a/-", std::vector<float>{5, 0, 0});
  writer.AddFeature("U00:x/-", std::vector<float>{5, 0, 0});
  MemoryStream stream;
  writer.ToStream(stream);
  return stream.GetBuffer();
}

std::vector<unsigned char> FinalModel() {
  // For "zhang" the last letter "g" matches no U00 feature, while a/n/g gives "ang" 10. For "ba"
  // only the last letter counts and gives "a" 5.
  CrfModelWriter writer({"-", "a", "ang"}, {"U00:%x[0,11]", "U01:%x[0,9]/%x[0,10]/%x[0,11]"}, 12);
  writer.AddFeature("U00:a", std::vector<float>{0, 5, 0});
  writer.AddFeature("U01:a/n/g", std::vector<float>{0, 0, 10});
  writer.AddFeature("U00:x", std::vector<float>{5, 0, 0});
  MemoryStream stream;
  writer.ToStream(stream);
  return stream.GetBuffer();
}

TEST(MandarinSyllableToPhonemeTest, ConvertJoinsTheTwoLabels) {
  MandarinSyllableToPhoneme converter;
  MemoryStream initial(InitialModel());
  MemoryStream finalModel(FinalModel());
  ASSERT_TRUE(converter.Load(initial, finalModel));
  struct Case {
    std::string syllable;
    bool ok;
    Phonemes expected;
  };
  // The label "-" stands for no phoneme and is left out: "a" gets "-" and "a", which leaves one
  // phoneme. "x" gets "-" twice, so nothing remains and the conversion fails.
  const std::vector<Case> cases = {
      {"zhang", true, {"zh", "ang"}},
      {"ba", true, {"b", "a"}},
      {"a", true, {"a"}},
      // A tone digit is not a letter: the row is built from "zhang".
      {"zhang1", true, {"zh", "ang"}},
      {"x", false, {}},
      {"1a", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    Phonemes phonemes{"stale"};
    EXPECT_EQ(converter.Convert(c.syllable, phonemes), c.ok) << c.syllable;
    EXPECT_EQ(phonemes, c.expected) << c.syllable;
  }
}

TEST(MandarinSyllableToPhonemeTest, FailedLoadLeavesBothUnloaded) {
  MandarinSyllableToPhoneme converter;
  MemoryStream initial(InitialModel());
  MemoryStream broken(std::vector<unsigned char>{1, 2, 3});
  // The initial model is good by itself, but must not stay usable when the final one fails.
  EXPECT_FALSE(converter.Load(initial, broken));
  Phonemes phonemes;
  EXPECT_THROW(converter.Convert("ba", phonemes), std::exception);
  phonemes = {"stale"};
  // A syllable that does not start with a letter is refused before the models are needed, so this
  // returns false where "ba" throws.
  EXPECT_FALSE(converter.Convert("1", phonemes));
  EXPECT_TRUE(phonemes.empty());
}

}  // namespace
}  // namespace plloquen2

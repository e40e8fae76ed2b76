// The Mandarin dictionary writer on a small word list: which words it takes,
// their costs and syllables, the transducer it compiles (shared prefixes,
// hooks) and the faults that stop the build.

#include "mandarin_dictionary_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/stream/converter_from_string_to_input_stream.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "math/wfst/wfst_decoder.h"
#include "support/test_support.h"

namespace plloquen2::mandarin_data {
namespace {

const std::map<std::string, std::string> kReadings = {
    {"中", "zhong1"}, {"国", "guo2"}, {"人", "ren2"}, {"行", "xing2"}, {"银", "yin2"}, {"子", "zi5"}, {"女", "nv3"}};
// 子 is neutral alone (孩子) but toned at the head of a word (子女).
const std::map<std::string, std::string> kInitialReadings = {{"子", "zi3"}};

std::vector<FrequencyEntry> List() {
  return {{"中国", 100, "ns"}, {"中", 50, "f"},      {"A中", 999, "x"},  // a character without reading
          {"人", 0, "n"},      {"国", 30, "n"},      {"银行", 20, "n"}, {"中国人", 10, "n"}};
}

SyllableToPhonemesTable Syllables() {
  SyllableToPhonemesTable table;
  for (const char* syllable : {"zhong", "guo", "ren", "xing", "hang", "yin", "zi", "nv"}) table.Add(syllable, "x,y");
  return table;
}

TEST(MandarinDictionaryWriterTest, SelectsTheMostFrequentReadableWordsThenEveryCharacter) {
  uint64_t total = 0;
  const auto words =
      SelectWords(List(), kReadings, kInitialReadings, {{"银行", {"yin2", "hang2"}}}, Syllables(), 4, total);
  // 中国, 中, 国, 银行 (A中 has no reading, 人 has frequency 0), then the
  // reading characters not taken yet, in code point order.
  std::vector<std::string> texts;
  for (const auto& word : words) texts.push_back(word.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"中国", "中", "国", "银行", "人", "女", "子", "行", "银"}));
  EXPECT_EQ(total, 200u);
  EXPECT_EQ(words[0].syllables, (std::vector<std::string>{"zhong1", "guo2"}));
  EXPECT_EQ(words[3].syllables, (std::vector<std::string>{"yin2", "hang2"}));
  EXPECT_TRUE(words[3].listed);
  EXPECT_FALSE(words[4].listed);
  EXPECT_EQ(words[4].frequency, 1u);
  EXPECT_EQ(words[4].tag, "x");
}

// A neutral-tone reading never begins a word: 子女 takes 子's toned
// reading, 子 alone keeps the neutral one, and the polyphone list wins over
// both.
TEST(MandarinDictionaryWriterTest, AWordBeginsWithTheToneOfItsFirstCharacter) {
  const std::vector<FrequencyEntry> list = {{"子女", 5, "n"}, {"女子", 4, "n"}, {"子", 3, "n"}};
  uint64_t total = 0;
  auto words = SelectWords(list, kReadings, kInitialReadings, {}, Syllables(), 10, total);
  EXPECT_EQ(words[0].syllables, (std::vector<std::string>{"zi3", "nv3"}));
  EXPECT_EQ(words[1].syllables, (std::vector<std::string>{"nv3", "zi5"}));
  EXPECT_EQ(words[2].syllables, (std::vector<std::string>{"zi5"}));
  words = SelectWords(list, kReadings, kInitialReadings, {{"子女", {"zi5", "nv3"}}}, Syllables(), 10, total);
  EXPECT_EQ(words[0].syllables, (std::vector<std::string>{"zi5", "nv3"}));
  EXPECT_THROW(SelectWords(list, kReadings, {{"子", "zhi3"}}, {}, Syllables(), 10, total), std::runtime_error);
}

TEST(MandarinDictionaryWriterTest, PolyphoneFaultsStopTheBuild) {
  uint64_t total = 0;
  const std::vector<std::map<std::string, std::vector<std::string>>> faults = {
      {{"中国人", {"zhong1", "guo2", "ren2"}}},  // not among the 4 words taken
      {{"银行", {"yin2"}}},                      // one syllable for two characters
      {{"银行", {"yin2", "hong2"}}},             // a syllable the table lacks
  };
  for (const auto& polyphones : faults) {
    EXPECT_THROW(SelectWords(List(), kReadings, kInitialReadings, polyphones, Syllables(), 4, total), std::runtime_error)
        << polyphones.begin()->first;
  }
  test::TempDir folder;
  for (const char* line : {"银行 yin2 hang\n", "银行 yin2 hang6\n", "银行\n", "银行 yin2 hang2\n银行 yin2 hang2\n"}) {
    test::WriteFileBytes(folder / "p.txt", line);
    EXPECT_THROW(ReadPolyphones((folder / "p.txt").string()), std::runtime_error) << line;
  }
  test::WriteFileBytes(folder / "p.txt", "# comment\n银行 yin2 hang2  # a bank\n\n");
  EXPECT_EQ(ReadPolyphones((folder / "p.txt").string()).at("银行"), (std::vector<std::string>{"yin2", "hang2"}));
}

class CompiledTransducer : public ::testing::Test {
 protected:
  void SetUp() override {
    uint64_t total = 0;
    words_ = SelectWords(List(), kReadings, kInitialReadings, {}, Syllables(), 10, total);
    ConverterFromStringToInputStream text(MakePronunciationTransducerText(words_, total));
    ASSERT_TRUE(network_.LoadFromText(text, characters_, outputs_));
    total_ = static_cast<double>(total);
  }

  // The outputs and cost of the best path over the characters.
  std::string Decode(const std::vector<std::string>& input, double& cost) {
    WfstDecoder decoder(&network_);
    decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
    decoder.SetSearchBandWidth(128);
    for (const std::string& symbol : input) {
      if (!decoder.Step(characters_.GetId(symbol))) return "(refused)";
    }
    if (!decoder.Finish()) return "(incomplete)";
    std::vector<uint64_t> labels;
    cost = decoder.GetResult(0, labels);
    std::string out;
    for (uint64_t label : labels) out += outputs_.GetString(label) + " ";
    return out;
  }

  std::vector<DictionaryWord> words_;
  StringIdTree characters_;
  StringIdTree outputs_;
  WfstNetwork network_;
  double total_ = 0;
};

TEST_F(CompiledTransducer, DecodesTheCheapestCutWithTheOutputProtocol) {
  double cost = 0;
  // 中国 + 人 (ln(T/100) + ln(T/1)) against 中国人 (ln(T/10)): the word wins.
  EXPECT_EQ(Decode({"<s>", "中", "国", "人", "</s>"}, cost),
            "zhong1 guo2 ren2 <pos:n> <length:3> <wb> ");
  EXPECT_NEAR(cost, std::log(total_ / 10), 1e-6);
  EXPECT_EQ(Decode({"中", "国", "行"}, cost),
            "zhong1 guo2 <pos:ns> <length:2> <wb> xing2 <pos:x> <length:1> <wb> ");
  EXPECT_NEAR(cost, std::log(total_ / 100) + std::log(total_), 1e-6);
  EXPECT_EQ(Decode({"<s>", "</s>"}, cost), "");
  EXPECT_EQ(Decode({"中", "A"}, cost), "(refused)");
}

TEST_F(CompiledTransducer, SharesPrefixesAndEndsAtTheHooks) {
  // One arc for 中 from the word start although three words begin with it.
  const WfstArcList start = network_.GetArcList(0);
  size_t arcsForZhong = 0;
  for (uint32_t i = 0; i < start.GetSize(); ++i) arcsForZhong += start.GetInputLabel(i) == characters_.GetId("中");
  EXPECT_EQ(arcsForZhong, 1u);
  const uint64_t states = network_.GetStateCount();
  EXPECT_EQ(network_.GetArcList(states - 1).GetSize(), 0u);
  ASSERT_EQ(network_.GetArcList(states - 2).GetSize(), 1u);
  EXPECT_EQ(outputs_.GetString(network_.GetArcList(states - 2).GetArc(0).GetOutputLabel()), "<wb>");
  EXPECT_EQ(network_.GetArcList(states - 2).GetArc(0).GetNextState(), 0u);
}

// Two cuts of the same characters whose frequency products are equal
// (中国+人 and 中+国人, every word counted 10) still cost differently, by
// less than any real difference of frequencies.
TEST(MandarinDictionaryWriterTest, EqualFrequencyProductsStillGiveDistinctCosts) {
  const std::vector<FrequencyEntry> list = {{"中国", 10, "n"}, {"人", 10, "n"}, {"中", 10, "n"}, {"国人", 10, "n"}};
  uint64_t total = 0;
  const auto words = SelectWords(list, kReadings, kInitialReadings, {}, Syllables(), 10, total);
  StringIdTree characters, outputs;
  WfstNetwork network;
  ConverterFromStringToInputStream text(MakePronunciationTransducerText(words, total));
  ASSERT_TRUE(network.LoadFromText(text, characters, outputs));
  const auto cost = [&](const std::vector<std::string>& input) {
    WfstDecoder decoder(&network);
    decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
    for (const std::string& symbol : input) EXPECT_TRUE(decoder.Step(characters.GetId(symbol)));
    EXPECT_TRUE(decoder.Finish());
    std::vector<uint64_t> labels;
    return decoder.GetResult(0, labels);
  };
  const double first = cost({"中", "国"}) + cost({"人"});
  const double second = cost({"中"}) + cost({"国", "人"});
  EXPECT_NE(first, second);
  EXPECT_NEAR(first, second, 1e-8);
}

TEST(MandarinDictionaryWriterTest, ANumberCharacterThatIsNoWordStopsTheBuild) {
  uint64_t total = 0;
  const auto words = SelectWords(List(), kReadings, kInitialReadings, {}, Syllables(), 10, total);
  const std::string pronunciation = MakePronunciationTransducerText(words, total);
  Configuration settings;
  MemoryStream out;
  EXPECT_NO_THROW(WriteMandarinDict(out, settings, {"，"}, "0\t1\t1\t中\n1\n", pronunciation, Syllables()));
  MemoryStream refused;
  EXPECT_THROW(WriteMandarinDict(refused, settings, {"，"}, "0\t1\t1\t十\n1\n", pronunciation, Syllables()),
               std::runtime_error);
}

}  // namespace
}  // namespace plloquen2::mandarin_data

// The shipped Mandarin dict.bin (language/zh_CN/ of the build): its ten
// parts, the shape of the pronunciation transducer (word start, hooks, no
// epsilon cycle), every reading character as a word, and its segmentation
// and pinyin against independent tools: Debian's python3-jieba given the
// same word list, and pinyin-pro.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/converter_from_string_to_input_stream.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "math/wfst/wfst_decoder.h"
#include "support/test_support.h"
#include "mandarin_reference_tools.h"
#include "text_analyzer/zh_CN/mandarin_text_normalizer.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() { return test::BinaryDir() / "language/zh_CN"; }

using mandarin_test::Characters;

struct DecodedWord {
  std::string text;
  std::vector<std::string> syllables;
  std::map<std::string, std::string> tags;
};

// The ten parts of dict.bin, read once for the whole suite.
struct Dictionary {
  uint16_t major = 0;
  uint16_t minor = 0;
  Configuration configuration;
  StringIdTree numberInputs;
  StringIdTree characters;
  StringIdTree marks;
  StringIdTree pronunciations;
  WfstNetwork numbers;
  WfstNetwork pronunciation;
  SyllableToPhonemesTable syllables;
  bool endsAfterTheTenParts = false;

  void Load(const fs::path& path) {
    const std::string bytes = test::ReadFileBytes(path);
    MemoryStream stream(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    major = ReadValue<uint16_t>(stream);
    minor = ReadValue<uint16_t>(stream);
    configuration.FromStream(stream);
    numberInputs.FromStream(stream);
    characters.FromStream(stream);
    marks.FromStream(stream);
    pronunciations.FromStream(stream);
    numbers.FromStream(stream);
    pronunciation.FromStream(stream);
    syllables.FromStream(stream);
    endsAfterTheTenParts = stream.GetPosition() == bytes.size();
  }

  // The words of a run of characters on the best path, read the way the
  // pronunciation stage reads them: syllables and tags are collected until
  // "<wb>" closes the word, and "<length:N>" takes the next N characters.
  // False when a character is unknown or no path completes.
  bool Decode(const std::string& run, std::vector<DecodedWord>& words, bool perCharacter = false) const {
    words.clear();
    WfstDecoder decoder(&pronunciation);
    decoder.SetPolicy(WfstDecoder::LOWER_SCORE_FIRST);
    decoder.SetSearchBandWidth(128);
    const std::vector<std::string> input = Characters(run);
    std::vector<std::string> symbols = input;
    if (!perCharacter) {
      symbols.insert(symbols.begin(), "<s>");
      symbols.push_back("</s>");
    }
    for (const std::string& symbol : symbols) {
      if (!decoder.Step(characters.GetId(symbol))) return false;
    }
    if (!decoder.Finish()) return false;
    std::vector<uint64_t> labels;
    decoder.GetResult(0, labels);
    DecodedWord pending;
    size_t cursor = 0;
    for (uint64_t label : labels) {
      const std::string text = pronunciations.GetString(label);
      if (text == "<wb>") {
        words.push_back(pending);
        pending = DecodedWord();
      } else if (text.front() == '<') {
        const size_t colon = text.find(':');
        if (colon == std::string::npos || text.back() != '>') return false;
        const std::string name = text.substr(1, colon - 1);
        const std::string value = text.substr(colon + 1, text.size() - colon - 2);
        if (name == "length") {
          const size_t count = std::stoul(value);
          if (count == 0 || cursor + count > input.size()) return false;
          for (size_t i = 0; i < count; ++i) pending.text += input[cursor++];
        } else {
          pending.tags[name] = value;
        }
      } else {
        pending.syllables.push_back(text);
      }
    }
    return cursor == input.size();
  }
};

class MandarinDictionaryDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fs::exists(DataDir() / "dict.bin")) return;
    dictionary_ = new Dictionary();
    dictionary_->Load(DataDir() / "dict.bin");
  }
  static void TearDownTestSuite() {
    delete dictionary_;
    dictionary_ = nullptr;
  }
  void SetUp() override {
    if (dictionary_ == nullptr)
      GTEST_SKIP() << "dict.bin was not built (python3-jieba or unicode-data missing; run scripts/setup.sh)";
  }

  static std::map<std::string, std::string> Readings() {
    std::map<std::string, std::string> readings;
    std::istringstream lines(test::ReadFileBytes(DataDir() / "readings.txt"));
    for (std::string line; std::getline(lines, line);) {
      const size_t tab = line.find('\t');
      readings[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return readings;
  }

  static std::string Joined(const std::vector<DecodedWord>& words) {
    std::string out;
    for (const DecodedWord& word : words) {
      if (!out.empty()) out += " ";
      out += word.text;
    }
    return out;
  }

  static Dictionary* dictionary_;
};

Dictionary* MandarinDictionaryDataTest::dictionary_ = nullptr;

TEST_F(MandarinDictionaryDataTest, ContainerHoldsTheTenPartsAndNothingAfter) {
  const Dictionary& d = *dictionary_;
  EXPECT_EQ(d.major, 1);
  EXPECT_EQ(d.minor, 0);
  EXPECT_TRUE(d.endsAfterTheTenParts);
  EXPECT_EQ(d.configuration.Get("PHRASE_TYPES"), "？,?;！,!");
  EXPECT_EQ(d.configuration.Get("STR_YEAR"), "年");
  for (const char* key : {"TABLE_FROM_PRIORITY_TO_COST", "WORD_BOUNDARY_SYMBOL", "DICT_SEARCH_BAND_WIDTH"})
    EXPECT_EQ(d.configuration.Get(key), "") << key;
  EXPECT_EQ(d.syllables.GetSize(), 416u);
  EXPECT_NE(d.characters.GetId("<s>"), 0u);
  EXPECT_NE(d.characters.GetId("</s>"), 0u);
  for (const char* mark : {"，", "。", "？", "、", "（", "“", ",", "?"}) {
    EXPECT_NE(d.marks.GetId(mark), 0u) << mark;
    EXPECT_EQ(d.characters.GetId(mark), 0u) << mark;
  }
  for (const char* digit : {"0", "5", "9", "."}) EXPECT_NE(d.numberInputs.GetId(digit), 0u) << digit;

  // The number transducer's output labels are ids of the character
  // symbols: through them the normalizer writes characters the
  // pronunciation transducer reads as words.
  MandarinTextNormalizer normalizer(d.numberInputs, d.characters, d.numbers);
  ASSERT_TRUE(normalizer.Load(d.configuration));
  for (const auto& [input, expected] : std::vector<std::pair<std::string, std::string>>{
           {"3.14", "三点一四"}, {"10001000", "一千万一千"}, {"2024年", "二零二四年"}, {"50%", "百分之五十"}}) {
    StructuredText text;
    text.InsertWord(0, input);
    ASSERT_TRUE(normalizer.Normalize(text)) << input;
    EXPECT_EQ(text.GetWord(0).GetText(), expected) << input;
    std::vector<DecodedWord> words;
    EXPECT_TRUE(d.Decode(expected, words)) << expected;
  }
}

TEST_F(MandarinDictionaryDataTest, TransducerHasTheWordStartTheHooksAndNoEpsilonCycle) {
  const WfstNetwork& network = dictionary_->pronunciation;
  const uint64_t states = network.GetStateCount();
  ASSERT_GT(states, 3u);
  EXPECT_EQ(network.GetFinalStateCount(), 1u);
  EXPECT_TRUE(network.IsFinal(0));
  const uint64_t begin = dictionary_->characters.GetId("<s>");
  const uint64_t end = dictionary_->characters.GetId("</s>");
  const uint64_t boundary = dictionary_->pronunciations.GetId("<wb>");
  bool beginLoop = false;
  bool endLoop = false;
  bool entryHook = false;
  const WfstArcList start = network.GetArcList(0);
  for (uint32_t i = 0; i < start.GetSize(); ++i) {
    const WfstArc arc = start.GetArc(i);
    if (arc.GetInputLabel() == begin) beginLoop = arc.GetNextState() == 0 && arc.GetOutputLabel() == 0;
    if (arc.GetInputLabel() == end) endLoop = arc.GetNextState() == 0 && arc.GetOutputLabel() == 0;
    if (arc.GetInputLabel() == 0 && arc.GetNextState() == states - 1) entryHook = arc.GetOutputLabel() == 0;
  }
  EXPECT_TRUE(beginLoop);
  EXPECT_TRUE(endLoop);
  EXPECT_TRUE(entryHook);
  EXPECT_EQ(network.GetArcList(states - 1).GetSize(), 0u);
  const WfstArcList exit = network.GetArcList(states - 2);
  ASSERT_EQ(exit.GetSize(), 1u);
  EXPECT_EQ(exit.GetArc(0).GetInputLabel(), 0u);
  EXPECT_EQ(exit.GetArc(0).GetOutputLabel(), boundary);
  EXPECT_EQ(exit.GetArc(0).GetNextState(), 0u);

  // Depth-first over the epsilon arcs only: a state met again while it is
  // still on the walk closes a cycle.
  std::vector<uint8_t> mark(states, 0);  // 0 new, 1 on the walk, 2 done
  size_t cycles = 0;
  for (uint64_t root = 0; root < states; ++root) {
    if (mark[root]) continue;
    std::vector<std::pair<uint64_t, uint32_t>> stack = {{root, 0}};
    mark[root] = 1;
    while (!stack.empty()) {
      auto& [state, position] = stack.back();
      const WfstArcList arcs = network.GetArcList(state);
      if (position < arcs.GetSize() && arcs.GetInputLabel(position) == 0) {
        const uint64_t next = arcs.GetArc(position++).GetNextState();
        if (mark[next] == 1) ++cycles;
        if (mark[next] == 0) {
          mark[next] = 1;
          stack.push_back({next, 0});
        }
      } else {
        mark[state] = 2;
        stack.pop_back();
      }
    }
  }
  EXPECT_EQ(cycles, 0u);
  std::printf("pronunciation transducer: %llu states, %llu arcs\n", static_cast<unsigned long long>(states),
              static_cast<unsigned long long>(network.GetArcCount()));
}

TEST_F(MandarinDictionaryDataTest, EveryReadingCharacterIsAOneCharacterWord) {
  const auto readings = Readings();
  ASSERT_EQ(readings.size(), 41419u);
  size_t wrong = 0;
  for (const auto& [character, reading] : readings) {
    // Alone, the way per-character decoding feeds it (no begin or end symbol).
    std::vector<DecodedWord> words;
    const bool decoded = dictionary_->Decode(character, words, true);
    if (!decoded || words.size() != 1 || words[0].text != character ||
        words[0].syllables != std::vector<std::string>{reading} || words[0].tags.count("pos") != 1) {
      if (++wrong <= 5) ADD_FAILURE() << character << " " << reading;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

TEST_F(MandarinDictionaryDataTest, WordsCarrySyllablesPosAndLength) {
  std::vector<DecodedWord> words;
  ASSERT_TRUE(dictionary_->Decode("中国", words));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].syllables, (std::vector<std::string>{"zhong1", "guo2"}));
  EXPECT_EQ(words[0].tags.at("pos"), "ns");
  EXPECT_EQ(words[0].tags.count("length"), 0u);  // consumed as the word's extent
  // A polyphone of the hand list.
  ASSERT_TRUE(dictionary_->Decode("银行", words));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].syllables, (std::vector<std::string>{"yin2", "hang2"}));
  // A character outside the word list is a word of its own tagged x.
  ASSERT_TRUE(dictionary_->Decode("龘", words));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].tags.at("pos"), "x");
  // A long run without punctuation still decodes within the band.
  std::string longRun;
  for (int i = 0; i < 500; ++i) longRun += "我们的国家";
  ASSERT_TRUE(dictionary_->Decode(longRun, words));
  EXPECT_EQ(words.size(), 1500u);  // 我们 的 国家
}

// A user path written between the hooks, as the user-dictionary compiler
// writes it, joins and leaves like a system word and wins by its cost.
TEST_F(MandarinDictionaryDataTest, UserPathsJoinAtTheHooks) {
  Dictionary d;
  d.Load(DataDir() / "dict.bin");
  std::vector<DecodedWord> words;
  ASSERT_TRUE(d.Decode("好你", words));
  EXPECT_EQ(Joined(words), "好 你");
  const uint64_t s = d.pronunciation.GetStateCount();
  std::ostringstream text;
  text << s - 1 << "\t" << s << "\t好\thao3\t-100\n"
       << s << "\t" << s + 1 << "\t你\tni3\t\n"
       << s + 1 << "\t" << s + 2 << "\t<eps>\t<pos:x>\t\n"
       << s + 2 << "\t" << s - 2 << "\t<eps>\t<length:2>\t\n";
  ConverterFromStringToInputStream input(text.str());
  ASSERT_TRUE(d.pronunciation.AppendFromText(input, d.characters, d.pronunciations));
  ASSERT_TRUE(d.Decode("好你好你们", words));
  EXPECT_EQ(Joined(words), "好你 好你 们");
  EXPECT_EQ(words[0].syllables, (std::vector<std::string>{"hao3", "ni3"}));
  EXPECT_EQ(words[0].tags.at("pos"), "x");
}

// The unigram cut of jieba (posseg, hidden Markov model off) given the same
// words and frequencies, on the runs of Chinese characters of 400 sentences
// of the zh_CN manual pages.
TEST_F(MandarinDictionaryDataTest, SegmentationAndPosAgreeWithJieba) {
  if (!fs::exists(mandarin_test::WordListPath())) GTEST_SKIP() << "the word list of dict.bin was not written";
  std::string why;
  const auto runs = mandarin_test::JiebaManpageRuns(mandarin_test::WordListPath(), 400, why);
  if (!runs) GTEST_SKIP() << why;
  mandarin_test::SegmentationScore score;
  for (const mandarin_test::JiebaRun& run : *runs) {
    std::vector<DecodedWord> words;
    ASSERT_TRUE(dictionary_->Decode(run.run, words)) << run.run;
    std::vector<mandarin_test::TaggedWord> ours;
    for (const DecodedWord& word : words) ours.emplace_back(word.text, word.tags.count("pos") ? word.tags.at("pos") : "");
    score.Add(run, ours);
  }
  mandarin_test::ExpectJiebaAgreement(score);
}

// The pinyin of the 5,000 most frequent words of two or more characters
// against pinyin-pro (tone numbers, no tone sandhi, ü as v), and every word
// of the hand polyphone list unless its line says why pinyin-pro reads it
// otherwise.
TEST_F(MandarinDictionaryDataTest, PinyinAgreesWithPinyinPro) {
  if (!fs::exists(mandarin_test::WordListPath())) GTEST_SKIP() << "the word list of dict.bin was not written";
  const std::vector<std::string> frequent = mandarin_test::FrequentWords(5000);
  ASSERT_EQ(frequent.size(), 5000u);
  const mandarin_test::PolyphoneList list = mandarin_test::ReadPolyphoneList();
  ASSERT_FALSE(list.words.empty());
  std::vector<std::string> words = frequent;
  words.insert(words.end(), list.words.begin(), list.words.end());
  std::string why;
  const auto theirs = mandarin_test::PinyinPro(words, why);
  if (!theirs) GTEST_SKIP() << why;

  mandarin_test::PinyinScore score;
  for (size_t i = 0; i < words.size(); ++i) {
    std::vector<DecodedWord> decoded;
    ASSERT_TRUE(dictionary_->Decode(words[i], decoded)) << words[i];
    std::vector<std::string> ours;
    for (const DecodedWord& word : decoded) ours.insert(ours.end(), word.syllables.begin(), word.syllables.end());
    if (i < frequent.size()) {
      score.Add(ours, (*theirs)[i]);
    } else if (!list.excused.count(words[i])) {
      EXPECT_EQ(ours, (*theirs)[i]) << words[i];
    }
  }
  mandarin_test::ExpectPinyinProAgreement(score, list);
}

}  // namespace
}  // namespace plloquen2

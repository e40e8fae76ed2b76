/*
 * Runs the pronunciation stage on small texts and checks the words, syllables, tones and
 * attributes it leaves in them. Each test that analyzes text builds a Stage, which turns a
 * hand-written word list into a transducer and loads the two syllable models, then passes a
 * StructuredText through Analyze and reads the same object back, since the stage rewrites it in
 * place. The cases run from pronunciations given in advance, through decoding of whole runs and
 * the retry character by character, to transducer outputs that make the analysis fail. Tag parsing
 * and the settings are tested directly on the analyzer.
 */
#include "text_analyzer/zh_CN/mandarin_pronunciation_analyzer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/stream/memory_stream.h"
#include "mandarin_analyzer_fixture.h"

namespace plloquen2 {
namespace {

using mandarin_test::HandWord;
using Texts = std::vector<std::string>;

// The stage over a hand transducer of the lexicon and the given extra words.
struct Stage {
  StringIdTree characters;
  StringIdTree pronunciations;
  WfstNetwork network;
  SyllableToPhonemesTable table = mandarin_test::SyllableTable();
  MandarinSyllableToPhoneme estimator;
  // Declared last, so it is destroyed first, before the symbol trees, network, table and estimator
  // it was constructed with. Keep it below them.
  std::unique_ptr<MandarinPronunciationAnalyzer> analyzer;

  explicit Stage(const std::vector<HandWord>& extraWords = {}) {
    std::vector<HandWord> words = mandarin_test::Lexicon();
    words.insert(words.end(), extraWords.begin(), extraWords.end());
    const std::string text = mandarin_test::PronunciationText(words);
    // The streams get a bare pointer and a size, so the bytes are held in named strings that live
    // until the constructor ends; a temporary's data() would dangle after its own statement.
    MemoryStream stream(text.data(), text.size());
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor. A failed load is therefore reported, but the test goes on with an incomplete
    // stage.
    EXPECT_TRUE(network.AppendFromText(stream, characters, pronunciations));
    const std::string initialBytes = mandarin_test::InitialModel();
    const std::string finalBytes = mandarin_test::FinalModel();
    MemoryStream initial(initialBytes.data(), initialBytes.size());
    MemoryStream finalModel(finalBytes.data(), finalBytes.size());
    EXPECT_TRUE(estimator.Load(initial, finalModel));
    analyzer = std::make_unique<MandarinPronunciationAnalyzer>(characters, pronunciations, network, table, estimator);
  }
};

// Every word is appended at the current count, so the text keeps the order of the list. The
// optional flags of InsertWord stay at their defaults, so a test that needs a given word inserts
// it itself.
StructuredText MakeText(const Texts& words) {
  StructuredText text;
  for (const std::string& word : words) text.InsertWord(text.GetWordCount(), word);
  return text;
}

Texts WordTexts(const StructuredText& text) {
  Texts texts;
  for (size_t i = 0; i < text.GetWordCount(); ++i) texts.push_back(text.GetWord(i).GetText());
  return texts;
}

// "name:type,name:type|..." of the word's syllables, then "/" and the tones.
std::string SyllableView(const StructuredText::Word& word) {
  // For 你好 read ni3hao3 this gives "n:c,i:v|h:c,ao:v/33": one tone per syllable, in syllable
  // order. A word without syllables gives just "/".
  std::string phonemes, tones;
  for (const StructuredText::Syllable& syllable : word.GetSyllables()) {
    if (!phonemes.empty()) phonemes += "|";
    for (size_t p = 0; p < syllable.GetPhonemeCount(); ++p) {
      if (p > 0) phonemes += ",";
      phonemes += syllable.GetPhonemes()[p].GetName() + ":" + syllable.GetPhonemes()[p].GetType();
    }
    tones += syllable.GetAttribute("_lang_dependent_flag");
  }
  return phonemes + "/" + tones;
}

TEST(MandarinPronunciationAnalyzerTest, GivenPronunciations) {
  struct Case {
    std::string word;
    std::string given;
    std::string syllables;      // after the analysis
    std::string pronunciation;  // after the analysis
    std::string pos;
  };
  // The pos column tells the two paths apart: rows with an empty tag kept the given pronunciation,
  // while rows with a tag fell back to decoding, which also replaced the pronunciation attribute.
  // A syllable without a digit gets tone 0, not 5.
  const std::vector<Case> cases = {
      // Tone digits end the syllables; the word keeps its text, no tag is set.
      {"你好", "ni3hao3", "n:c,i:v|h:c,ao:v/33", "ni3hao3", ""},
      {"吗", "ma", "m:c,a:v/0", "ma", ""},
      // A syllable that the CRFs read.
      {"张", "zhang1", "zh:c,ang:v/1", "zhang1", ""},
      // Nobody knows "x": the given text is dropped and the word decoded,
      // without the syllables the failed attempt appended.
      {"你", "x1", "n:c,i:v/3", "ni3", "r"},
      {"你", "ni3x1", "n:c,i:v/3", "ni3", "r"},
      // A leading digit leaves an empty syllable, which nobody knows.
      {"好", "3hao", "h:c,ao:v/3", "hao3", "a"},
  };
  Stage stage;
  for (const Case& c : cases) {
    StructuredText text = MakeText({c.word});
    text.GetWord(0).SetAttribute("pronunciation", c.given);
    ASSERT_TRUE(stage.analyzer->Analyze(text)) << c.given;
    ASSERT_EQ(text.GetWordCount(), 1u) << c.given;
    const StructuredText::Word& word = text.GetWord(0);
    EXPECT_EQ(word.GetText(), c.word) << c.given;
    EXPECT_EQ(SyllableView(word), c.syllables) << c.given;
    EXPECT_EQ(word.GetAttribute("pronunciation"), c.pronunciation) << c.given;
    EXPECT_EQ(word.GetAttribute("pos"), c.pos) << c.given;
  }
}

TEST(MandarinPronunciationAnalyzerTest, DecodesRunsIntoWords) {
  Stage stage;
  StructuredText text = MakeText({"我们明天去", "。", "北京张"});
  text.GetWord(1).SetMark(true);
  // An arbitrary attribute set before the analysis, to see that cutting a run copies it to each
  // resulting word.
  text.GetWord(0).SetAttribute("carried", "yes");
  ASSERT_TRUE(stage.analyzer->Analyze(text));
  // Three words become six, so the indexes below are those after the cut: the mark moves from 1 to
  // 3, and 张 ends up at 5.
  EXPECT_EQ(WordTexts(text), (Texts{"我们", "明天", "去", "。", "北京", "张"}));
  const Texts pronunciations = {"wo3men5", "ming2tian1", "qu4", "", "bei3jing1", "zhang1"};
  const Texts pos = {"r", "t", "v", "", "ns", "q"};
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    EXPECT_EQ(text.GetWord(i).GetAttribute("pronunciation"), pronunciations[i]) << i;
    EXPECT_EQ(text.GetWord(i).GetAttribute("pos"), pos[i]) << i;
  }
  // The inserted words are given and carry the run's attributes; the last
  // word of the run is the original word.
  for (size_t i : {0u, 1u, 4u}) {
    EXPECT_TRUE(text.GetWord(i).IsExplicit()) << i;
  }
  EXPECT_FALSE(text.GetWord(2).IsExplicit());
  for (size_t i : {0u, 1u, 2u}) EXPECT_EQ(text.GetWord(i).GetAttribute("carried"), "yes") << i;
  EXPECT_EQ(SyllableView(text.GetWord(0)), "w:c,o:v|m:c,en:v/35");
  EXPECT_EQ(SyllableView(text.GetWord(5)), "zh:c,ang:v/1");
  EXPECT_EQ(text.GetWord(3).GetSyllableCount(), 0u);
}

TEST(MandarinPronunciationAnalyzerTest, GivenWordStaysOneWordWithoutTags) {
  Stage stage;
  StructuredText text;
  // The last argument makes the word given. The same characters in an ordinary run are cut into 我们
  // and 去, as the test above shows; here both readings are joined in one word, with the tones 3, 5
  // and 4.
  text.InsertWord(0, "我们去", false, true);
  ASSERT_TRUE(stage.analyzer->Analyze(text));
  ASSERT_EQ(text.GetWordCount(), 1u);
  EXPECT_EQ(text.GetWord(0).GetText(), "我们去");
  EXPECT_EQ(text.GetWord(0).GetAttribute("pronunciation"), "wo3men5qu4");
  // FindAttribute returns null when the attribute is absent, which is stricter than comparing
  // GetAttribute with an empty string.
  EXPECT_EQ(text.GetWord(0).FindAttribute("pos"), nullptr);
  EXPECT_EQ(SyllableView(text.GetWord(0)), "w:c,o:v|m:c,en:v|q:c,v:v/354");
}

TEST(MandarinPronunciationAnalyzerTest, UnknownCharacterFallsBackToCharacterByCharacter) {
  Stage stage;
  // 猫 is unknown: the whole run cannot be decoded; read one by one, 猫 joins
  // the word that the next character completes.
  StructuredText text = MakeText({"你猫好"});
  ASSERT_TRUE(stage.analyzer->Analyze(text));
  EXPECT_EQ(WordTexts(text), (Texts{"你", "猫好"}));
  // 猫 adds no syllable, so this word has two characters and one syllable. Code after this stage
  // cannot count on one syllable per character.
  EXPECT_EQ(text.GetWord(1).GetAttribute("pronunciation"), "hao3");
  EXPECT_EQ(SyllableView(text.GetWord(1)), "h:c,ao:v/3");

  // Only unknown characters: one word without syllables.
  StructuredText unknown = MakeText({"猫狗", "你"});
  ASSERT_TRUE(stage.analyzer->Analyze(unknown));
  EXPECT_EQ(WordTexts(unknown), (Texts{"猫狗", "你"}));
  EXPECT_EQ(unknown.GetWord(0).GetSyllableCount(), 0u);
  EXPECT_EQ(unknown.GetWord(1).GetAttribute("pronunciation"), "ni3");
}

TEST(MandarinPronunciationAnalyzerTest, BrokenOutputsOfTheTransducer) {
  // plain describes a word by its syllables, while writing sets the transducer's outputs
  // literally, which allows malformed tags and missing boundaries.
  const auto plain = [](const std::string& text, const Texts& syllables, double cost = 5.0) {
    HandWord word;
    word.text = text;
    word.syllables = syllables;
    word.cost = cost;
    return word;
  };
  const auto writing = [](const std::string& text, const Texts& outputs, double cost = 5.0) {
    HandWord word;
    word.text = text;
    word.cost = cost;
    word.outputs = outputs;
    return word;
  };
  // Costs decide which path is tried first: 甲乙 as one word costs 1, against 5 + 5 for the two
  // single characters, so the decoder meets the impossible length before it falls back.
  const std::vector<HandWord> extra = {
      // A two-character word claiming three characters, cheaper than its
      // characters: the whole decoding fails, one by one works.
      writing("甲乙", {"jia3", "yi3", "<length:3>", "<wb>"}, 1.0),
      plain("甲", {"jia3"}),
      plain("乙", {"yi3"}),
      // No "length" tag: the character belongs to no word.
      writing("丁", {"ding1", "<wb>"}),
      // Length 0, a tag without ":", a syllable nobody knows.
      writing("丙", {"<length:0>", "<wb>"}),
      writing("戊", {"wu4", "<bad>", "<length:1>", "<wb>"}),
      plain("己", {"x3"}),
      // Nothing written at all.
      writing("庚", {}),
      writing("辛", {"<length:x>", "<wb>"}),
  };
  Stage stage(extra);
  // Syllables that the extra words need, added before the first Analyze. The phonemes are
  // separated by commas, initial first.
  stage.table.Add("jia", "j,ia");
  stage.table.Add("ding", "d,ing");

  StructuredText split = MakeText({"甲乙"});
  ASSERT_TRUE(stage.analyzer->Analyze(split));
  EXPECT_EQ(WordTexts(split), (Texts{"甲", "乙"}));

  StructuredText uncovered = MakeText({"你丁"});
  ASSERT_TRUE(stage.analyzer->Analyze(uncovered));
  // No word claims 丁, so it disappears from the text itself, not just from the pronunciation.
  EXPECT_EQ(uncovered.GetText(), "你");

  // A word whose paths write nothing stays unpronounced; the next is done.
  StructuredText silent = MakeText({"庚", "你"});
  ASSERT_TRUE(stage.analyzer->Analyze(silent));
  EXPECT_EQ(WordTexts(silent), (Texts{"庚", "你"}));
  EXPECT_EQ(silent.GetWord(0).GetSyllableCount(), 0u);
  EXPECT_EQ(silent.GetWord(1).GetAttribute("pronunciation"), "ni3");

  // Words are handled in order and nothing is rolled back: a false return leaves a partly analyzed
  // text, with 你 done and 好 not reached.
  for (const char* failing : {"丙", "戊", "己"}) {
    StructuredText text = MakeText({"你", failing, "好"});
    EXPECT_FALSE(stage.analyzer->Analyze(text)) << failing;
    // The word before is already written, the one after untouched.
    EXPECT_EQ(text.GetWord(0).GetAttribute("pronunciation"), "ni3") << failing;
    EXPECT_EQ(text.GetWord(2).FindAttribute("pronunciation"), nullptr) << failing;
  }
  StructuredText notNumber = MakeText({"辛"});
  // A length that is not a number surfaces as an exception instead of a false return, so callers
  // meet two kinds of failure.
  EXPECT_THROW(stage.analyzer->Analyze(notNumber), std::invalid_argument);
}

TEST(MandarinPronunciationAnalyzerTest, ParseTag) {
  struct Case {
    std::string text;
    bool ok;
    std::string name;
    std::string value;
  };
  // The rows fit a split at colons that drops empty pieces and needs exactly two: "::" acts as one
  // separator, "<a:b:c>" has three pieces and "<:x>" one. Spaces around the pieces are trimmed,
  // and the name is lowercased while the value keeps its case.
  const std::vector<Case> cases = {
      {"<length:2>", true, "length", "2"},
      {"<POS:Ns>", true, "pos", "Ns"},
      {"< pos :: x >", true, "pos", "x"},
      {"<bad>", false, "", ""},
      {"<a:b:c>", false, "", ""},
      {"<:x>", false, "", ""},
      {"<x:>", false, "", ""},
      {"<>", false, "", ""},
  };
  for (const Case& c : cases) {
    // The "?" fillers show that a successful parse really wrote both outputs. After a failed parse
    // their content is not checked.
    std::string name = "?", value = "?";
    EXPECT_EQ(MandarinPronunciationAnalyzer::ParseTag(c.text, name, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(name, c.name) << c.text;
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(MandarinPronunciationAnalyzerTest, LoadReadsSymbolsAndBandWidth) {
  Stage stage;
  MandarinPronunciationAnalyzer& analyzer = *stage.analyzer;
  ASSERT_TRUE(analyzer.Load(Configuration()));
  EXPECT_EQ(analyzer.GetWordBoundarySymbol(), "<wb>");
  EXPECT_EQ(analyzer.GetBeginSymbol(), "<s>");
  EXPECT_EQ(analyzer.GetEndSymbol(), "</s>");
  EXPECT_EQ(analyzer.GetSearchBandWidth(), 128u);

  Configuration settings;
  settings.Set("WORD_BOUNDARY_SYMBOL", "<end>");
  // An empty value counts as not set, so the begin symbol is still <s> after this load.
  settings.Set("BEGIN_SYMBOL", "");
  settings.Set("DICT_SEARCH_BAND_WIDTH", "64");
  ASSERT_TRUE(analyzer.Load(settings));
  EXPECT_EQ(analyzer.GetWordBoundarySymbol(), "<end>");
  EXPECT_EQ(analyzer.GetBeginSymbol(), "<s>");
  EXPECT_EQ(analyzer.GetSearchBandWidth(), 64u);

  // Zero is refused with a false return, and the width of 64 from the previous load stays in
  // force.
  settings.Set("DICT_SEARCH_BAND_WIDTH", "0");
  EXPECT_FALSE(analyzer.Load(settings));
  EXPECT_EQ(analyzer.GetSearchBandWidth(), 64u);
  settings.Set("DICT_SEARCH_BAND_WIDTH", "wide");
  EXPECT_THROW(analyzer.Load(settings), std::invalid_argument);
  // Larger than any 64-bit integer (about 1.8e19 at most), so the conversion reports a range
  // error, whereas "wide" has no digits to convert at all.
  settings.Set("DICT_SEARCH_BAND_WIDTH", "99999999999999999999999");
  EXPECT_THROW(analyzer.Load(settings), std::out_of_range);
}

TEST(MandarinPronunciationAnalyzerTest, NarrowBandStillDecodes) {
  Stage stage;
  Configuration settings;
  settings.Set("DICT_SEARCH_BAND_WIDTH", "1");
  ASSERT_TRUE(stage.analyzer->Load(settings));
  StructuredText text = MakeText({"我们明天去北京"});
  ASSERT_TRUE(stage.analyzer->Analyze(text));
  // Compares the joined text and not the word cuts: with a band of 1 the search may drop the
  // cheapest path, but no character may be lost.
  EXPECT_EQ(text.GetText(), "我们明天去北京");
}

}  // namespace
}  // namespace plloquen2

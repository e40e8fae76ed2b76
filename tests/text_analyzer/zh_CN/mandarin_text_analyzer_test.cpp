/*
 * Tests the Mandarin analyzer on a small dictionary and models built in memory, which makes the
 * expected words, readings and costs independent of the built language data. LoadAnalyzer packs
 * DictParts into bytes and loads them, MakeText wraps a sentence as a single word, and Analyze
 * then splits that word in place. WordTexts, Attributes and PhraseTypes turn the result into lists
 * for comparison. Tests that need other behaviour change a setting in DictParts before loading,
 * since the settings travel inside the dictionary. The later tests cover repeated and failed
 * loading, loading from a folder, and the factory.
 */
#include "text_analyzer/zh_CN/mandarin_text_analyzer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/language/language.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/memory_stream.h"
#include "mandarin_analyzer_fixture.h"
#include "support/test_support.h"
#include "text_analyzer/language_analyzer_factory.h"

namespace plloquen2 {
namespace {

using mandarin_test::DictBytes;
using mandarin_test::DictParts;
using mandarin_test::MemoryData;
using Texts = std::vector<std::string>;

// By default the fixture's dictionary is used without user entries. The data object ends with this
// function, so the returned analyzer has to work without it.
std::unique_ptr<MandarinTextAnalyzer> LoadAnalyzer(const DictParts& parts = DictParts(),
                                                   const std::string* userDictionary = nullptr) {
  auto analyzer = std::make_unique<MandarinTextAnalyzer>();
  MemoryData data(DictBytes(parts), userDictionary);
  EXPECT_TRUE(analyzer->Load(data.Get()));
  return analyzer;
}

// The sentence goes in as one word; finding the real words is left to the analyzer.
StructuredText MakeText(const std::string& sentence) {
  StructuredText text;
  text.InsertWord(0, sentence);
  return text;
}

Texts WordTexts(const StructuredText& text) {
  Texts texts;
  for (size_t i = 0; i < text.GetWordCount(); ++i) texts.push_back(text.GetWord(i).GetText());
  return texts;
}

// Marks are kept in the list, so position i belongs to word i of WordTexts. A missing attribute
// shows up as an empty string.
Texts Attributes(const StructuredText& text, const std::string& name) {
  Texts values;
  for (size_t i = 0; i < text.GetWordCount(); ++i) values.push_back(text.GetWord(i).GetAttribute(name));
  return values;
}

// "_lang_dependent_attr1" of every acoustic phrase.
Texts PhraseTypes(const StructuredText& text) {
  Texts values;
  for (size_t p = 0; p < text.GetAcousticPhraseCount(); ++p) {
    values.push_back(text.GetAcousticPhrase(p).GetAttribute("_lang_dependent_attr1"));
  }
  return values;
}

TEST(MandarinTextAnalyzerTest, AnalysesASentence) {
  auto analyzer = LoadAnalyzer();
  EXPECT_EQ(analyzer->GetLanguage(), 3);
  StructuredText text = MakeText("我们明天去北京，张去吗？");
  ASSERT_TRUE(analyzer->Analyze(text, nullptr));
  EXPECT_EQ(WordTexts(text), (Texts{"我们", "明天", "去", "北京", "，", "张", "去", "吗", "？"}));
  EXPECT_EQ(Attributes(text, "pronunciation"),
            (Texts{"wo3men5", "ming2tian1", "qu4", "bei3jing1", "", "zhang1", "qu4", "ma5", ""}));
  EXPECT_EQ(Attributes(text, "phoneme"),
            (Texts{"w,o|m,en", "m,ing|t,ian", "q,v", "b,ei|j,ing", "", "zh,ang", "q,v", "m,a", ""}));
  EXPECT_EQ(Attributes(text, "_word_class"), (Texts{"r", "t", "v", "ns", "", "q", "v", "y", ""}));
  // GetAttribute gives an empty string for the comma, which could also be an empty attribute.
  // FindAttribute shows that none was set at all.
  EXPECT_EQ(text.GetWord(4).FindAttribute("_word_class"), nullptr);
  EXPECT_TRUE(text.GetWord(4).IsMark());
  // The comma and the question mark end acoustic phrases; only the second
  // is a question.
  EXPECT_EQ(PhraseTypes(text), (Texts{"0", "1"}));
}

TEST(MandarinTextAnalyzerTest, NumbersAreReadBeforeSegmentation) {
  auto analyzer = LoadAnalyzer();
  StructuredText text = MakeText("1.2");
  ASSERT_TRUE(analyzer->Analyze(text, nullptr));
  // The digits become Chinese characters first, and these are then looked up like any other text:
  // the decimal point is read as a word too.
  EXPECT_EQ(WordTexts(text), (Texts{"一", "点", "二"}));
  EXPECT_EQ(Attributes(text, "pronunciation"), (Texts{"yi1", "dian3", "er4"}));
}

TEST(MandarinTextAnalyzerTest, PhraseTypeBits) {
  struct Case {
    // Semicolons separate the rows and commas the marks within a row. A phrase closed by a mark of
    // row i gets bit i, so the first row counts 1 and the second 2.
    std::string types;  // "PHRASE_TYPES"
    std::string sentence;
    Texts bits;
  };
  const std::vector<Case> cases = {
      {"？,?;！,!", "你好吗？明天！", {"1", "2"}},
      // Both kinds among the marks that close one phrase.
      {"？,?;！,!", "你好吗？！", {"3"}},
      {"？,?;！,!", "你好吗", {"0"}},
      // A row beginning with "," holds an empty mark, which every phrase has.
      {",x;？", "你好，吗？", {"1", "3"}},
      {"", "你好，吗？", {"0", "0"}},
  };
  for (const Case& c : cases) {
    DictParts parts;
    parts.settings.Set("PHRASE_TYPES", c.types);
    auto analyzer = LoadAnalyzer(parts);
    StructuredText text = MakeText(c.sentence);
    ASSERT_TRUE(analyzer->Analyze(text, nullptr)) << c.sentence;
    // With both rows matched the value is 1 + 2 = 3. In the case with the empty mark, row 0
    // matches both phrases, which gives 1 after the comma and 1 + 2 = 3 after the question mark.
    EXPECT_EQ(PhraseTypes(text), c.bits) << c.types << " " << c.sentence;
  }
  DictParts parts;
  // The setting holds a backslash before its last semicolon, which makes that semicolon part of
  // the mark "!;" instead of a separator. The leading comma puts an empty mark before "x".
  parts.settings.Set("PHRASE_TYPES", ",x;？;!\\;");
  EXPECT_EQ(LoadAnalyzer(parts)->GetPhraseTypes(), (std::vector<Texts>{{"", "x"}, {"？"}, {"!;"}}));
}

TEST(MandarinTextAnalyzerTest, WithoutPauseMarksThePhrasesStayAsGiven) {
  DictParts parts;
  // The comma no longer ends a phrase, so one phrase covers the whole sentence. Its type still
  // comes from the closing exclamation mark.
  parts.settings.Erase("PAUSE_MARKS");
  auto analyzer = LoadAnalyzer(parts);
  StructuredText text = MakeText("你好，明天！");
  ASSERT_TRUE(analyzer->Analyze(text, nullptr));
  EXPECT_EQ(text.GetAcousticPhraseCount(), 1u);
  EXPECT_EQ(PhraseTypes(text), (Texts{"2"}));
}

TEST(MandarinTextAnalyzerTest, WordClassComesFromPosUnlessSet) {
  auto analyzer = LoadAnalyzer();
  StructuredText text;
  text.InsertWord(0, "我们");
  text.InsertWord(1, "去。");
  // Set before the analysis, as a caller would do to choose the class. The tag "r" of this word
  // must not replace it.
  text.GetWord(0).SetAttribute("_word_class", "kept");
  ASSERT_TRUE(analyzer->Analyze(text, nullptr));
  // The second given word is split into a word and a mark, while the first stays whole and keeps
  // its attribute.
  EXPECT_EQ(WordTexts(text), (Texts{"我们", "去", "。"}));
  EXPECT_EQ(Attributes(text, "_word_class"), (Texts{"kept", "v", ""}));
  EXPECT_EQ(text.GetWord(2).FindAttribute("_word_class"), nullptr);
}

TEST(MandarinTextAnalyzerTest, GivenPhonemesDecideThePhrases) {
  DictParts parts;
  parts.settings.Set("SILENCE_PHONEME", "sil");
  parts.settings.Set("PAUSE_PHONEME", "pau");
  auto analyzer = LoadAnalyzer(parts);

  // The pause lies between the phonemes of the two words and so parts them into two phrases. The
  // silences at both ends add none.
  const Texts spoken = {"sil", "n", "i", "pau", "h", "ao", "sil"};
  StructuredText text = MakeText("你好");
  ASSERT_TRUE(analyzer->Analyze(text, &spoken));
  EXPECT_EQ(WordTexts(text), (Texts{"你", "好"}));
  EXPECT_EQ(text.GetAcousticPhraseCount(), 2u);

  // A phoneme that cannot be aligned leaves no per-word lists, whose count
  // then differs from the two pronounced words.
  const Texts broken = {"n", "i", "a b"};
  StructuredText refused = MakeText("你好");
  EXPECT_FALSE(analyzer->Analyze(refused, &broken));
}

TEST(MandarinTextAnalyzerTest, BadSentences) {
  auto analyzer = LoadAnalyzer();
  StructuredText empty;
  // Words without text are refused just like a text without words.
  empty.InsertWord(0, "");
  empty.InsertWord(1, "");
  EXPECT_FALSE(analyzer->Analyze(empty, nullptr));
  StructuredText none;
  EXPECT_FALSE(analyzer->Analyze(none, nullptr));

  // Characters the analyzer does not know are marks: nothing is pronounced.
  StructuredText unknown = MakeText("猫狗");
  ASSERT_TRUE(analyzer->Analyze(unknown, nullptr));
  // Neighbouring unknown characters stay together in one mark.
  EXPECT_EQ(WordTexts(unknown), (Texts{"猫狗"}));
  EXPECT_TRUE(unknown.GetWord(0).IsMark());
  EXPECT_EQ(unknown.GetWord(0).GetSyllableCount(), 0u);

  // A character cut short: the normalizer refuses the word.
  StructuredText cut = MakeText("你好\xE5\x90");
  EXPECT_FALSE(analyzer->Analyze(cut, nullptr));
  // A stray byte is a mark of its own.
  StructuredText stray = MakeText("你\xFF好");
  ASSERT_TRUE(analyzer->Analyze(stray, nullptr));
  EXPECT_EQ(WordTexts(stray), (Texts{"你", "\xFF", "好"}));

  // A long run without punctuation is segmented as its pieces are.
  std::string longRun;
  while (longRun.size() < 10000 * 3) longRun += "我们明天去北京张";
  // One repetition has 8 characters, 24 bytes and 5 words, so 30,000 bytes make 1250 repetitions
  // and 6250 words.
  StructuredText run = MakeText(longRun);
  ASSERT_TRUE(analyzer->Analyze(run, nullptr));
  EXPECT_EQ(run.GetText(), longRun);
  // Asserted before the loop, which reads up to three words past i and relies on a multiple of
  // five.
  ASSERT_EQ(run.GetWordCount(), longRun.size() / 24 * 5);
  for (size_t i = 0; i < run.GetWordCount(); i += 5) {
    ASSERT_EQ(run.GetWord(i).GetText(), "我们") << i;
    ASSERT_EQ(run.GetWord(i + 3).GetText(), "北京") << i;
  }
}

TEST(MandarinTextAnalyzerTest, UserDictionaryIsCompiledIntoTheTransducer) {
  // The first entry joins two characters into one word with its own tag. The second adds a
  // character that the fixture's dictionary does not have, and gives it no tag.
  const std::string user = "你好 [ni3hao3] POS=x\n猫 [ma1]\n";
  auto analyzer = LoadAnalyzer(DictParts(), &user);
  StructuredText text = MakeText("你好猫");
  ASSERT_TRUE(analyzer->Analyze(text, nullptr));
  EXPECT_EQ(WordTexts(text), (Texts{"你好", "猫"}));
  EXPECT_EQ(Attributes(text, "pos"), (Texts{"x", ""}));
  EXPECT_EQ(Attributes(text, "pronunciation"), (Texts{"ni3hao3", "ma1"}));
  ASSERT_EQ(text.GetWord(0).GetSyllableCount(), 2u);
  for (const auto& syllable : text.GetWord(0).GetSyllables()) {
    // Both syllables keep the tone written in the entry, although two third tones follow each
    // other.
    EXPECT_EQ(syllable.GetAttribute("_lang_dependent_flag"), "3");
  }
  // Without the user dictionary 猫 is no word character.
  auto plain = LoadAnalyzer();
  StructuredText before = MakeText("你好猫");
  ASSERT_TRUE(plain->Analyze(before, nullptr));
  // The fixture has no entry for the pair, so its characters come out as separate words. This
  // shows that the results above are due to the user dictionary.
  EXPECT_EQ(WordTexts(before), (Texts{"你", "好", "猫"}));
  EXPECT_TRUE(before.GetWord(2).IsMark());
}

TEST(MandarinTextAnalyzerTest, LoadingAgainGivesTheSameTransducer) {
  const std::string user = "你好 [ni3hao3] POS=x\n";
  const std::string dict = DictBytes(DictParts());
  // The symbol tables are written as well, because the transducer refers to its symbols by number:
  // the same arcs with other tables would mean other words.
  const auto transducerBytes = [](const MandarinTextAnalyzer& analyzer) {
    MemoryStream stream;
    analyzer.GetPronunciationTransducer().ToStream(stream);
    analyzer.GetCharacterSymbols().ToStream(stream);
    analyzer.GetPronunciationSymbols().ToStream(stream);
    return stream.ToBytes();
  };
  MandarinTextAnalyzer analyzer;
  MemoryData data(dict, &user);
  ASSERT_TRUE(analyzer.Load(data.Get()));
  const std::string once = transducerBytes(analyzer);
  ASSERT_TRUE(analyzer.Load(data.Get()));
  // A load that added to what was there before, instead of starting anew, would change these
  // bytes.
  EXPECT_EQ(transducerBytes(analyzer), once);
  MemoryData plainData(dict);
  ASSERT_TRUE(analyzer.Load(plainData.Get()));
  // Loading without the user dictionary removes its entries again. It also proves that the
  // comparison can tell two transducers apart.
  EXPECT_NE(transducerBytes(analyzer), once);
}

TEST(MandarinTextAnalyzerTest, LoadFailures) {
  const std::string dict = DictBytes(DictParts());
  const auto loads = [](MemoryData& data) {
    MandarinTextAnalyzer analyzer;
    return analyzer.Load(data.Get());
  };
  // Differences in the major and in the minor number are both refused.
  for (const auto& [major, minor] : std::vector<std::pair<uint16_t, uint16_t>>{{1, 1}, {2, 0}, {0, 0}}) {
    DictParts parts;
    parts.major = major;
    parts.minor = minor;
    MemoryData data(DictBytes(parts));
    EXPECT_FALSE(loads(data)) << major << "." << minor;
  }
  {
    DictParts parts;
    parts.major = 2;
    const std::string bytes = DictBytes(parts);
    MemoryStream stream(bytes.data(), bytes.size());
    MandarinTextAnalyzer analyzer;
    try {
      // Called directly, this step throws, whereas Load reports the same kind of dictionary by
      // returning false.
      analyzer.LoadCompiledDictFromStream(stream);
      FAIL() << "no exception";
    } catch (const StreamException& error) {
      EXPECT_STREQ(error.what(), "MandarinTextAnalyzer::LoadCompiledDictFromStream() Major version is different.");
    }
  }
  // An empty string stands for a model without content. The two models are tried separately, so
  // each one alone has to be enough to make the load fail.
  MemoryData missingInitial(dict, nullptr, "");
  EXPECT_FALSE(loads(missingInitial));
  MemoryData missingFinal(dict, nullptr, mandarin_test::InitialModel(), "");
  EXPECT_FALSE(loads(missingFinal));
  MemoryData brokenInitial(dict, nullptr, "not a model");
  EXPECT_FALSE(loads(brokenInitial));
  // The cut takes off the last five bytes, so the header is still intact and the fault appears
  // only near the end of reading.
  MemoryData truncated(dict.substr(0, dict.size() - 5));
  EXPECT_FALSE(loads(truncated));
  MemoryData missingDict("");
  EXPECT_FALSE(loads(missingDict));

  // The second syllable lacks its tone digit.
  const std::string badEntry = "你 [ni3hao]\n";
  MemoryData badUser(dict, &badEntry);
  EXPECT_FALSE(loads(badUser));

  DictParts zeroBand;
  // A width of zero is a number and is refused with false, while a value that is no number at all
  // makes Load throw. Callers therefore have to expect both.
  zeroBand.settings.Set("DICT_SEARCH_BAND_WIDTH", "0");
  MemoryData zero(DictBytes(zeroBand));
  EXPECT_FALSE(loads(zero));
  DictParts wordBand;
  wordBand.settings.Set("DICT_SEARCH_BAND_WIDTH", "wide");
  MemoryData word(DictBytes(wordBand));
  EXPECT_THROW(loads(word), std::invalid_argument);

  // This entry is well formed, so the refusal comes from the cost table and not from the user
  // dictionary.
  const std::string good = "你好 [ni3hao3]\n";
  DictParts badTable;
  badTable.settings.Set("TABLE_FROM_PRIORITY_TO_COST", "1:2:3");
  MemoryData table(DictBytes(badTable), &good);
  EXPECT_FALSE(loads(table));
}

TEST(MandarinTextAnalyzerTest, LoadFromDirectoryAndTheFactory) {
  test::TempDir folder;
  // The analyzer looks for its three files in a subfolder named after the locale. The user
  // dictionary lies outside it and is passed with its full path.
  std::filesystem::create_directories(folder / "zh_CN");
  test::WriteFileBytes(folder / "zh_CN/dict.bin", DictBytes(DictParts()));
  test::WriteFileBytes(folder / "zh_CN/initial.bin", mandarin_test::InitialModel());
  test::WriteFileBytes(folder / "zh_CN/final.bin", mandarin_test::FinalModel());
  test::WriteFileBytes(folder / "user.dict", "你好 [ni3hao3] POS=x\n");
  const std::string directory = folder.Path().string();

  MandarinTextAnalyzer analyzer;
  EXPECT_TRUE(analyzer.LoadFromDirectory(directory, ""));
  EXPECT_TRUE(analyzer.LoadFromDirectory(directory, (folder / "user.dict").string()));
  StructuredText text = MakeText("你好");
  ASSERT_TRUE(analyzer.Analyze(text, nullptr));
  EXPECT_EQ(Attributes(text, "pos"), (Texts{"x"}));
  // An empty path means that there is no user dictionary, but a path that leads to no file is an
  // error.
  EXPECT_FALSE(analyzer.LoadFromDirectory(directory, (folder / "missing.dict").string()));
  EXPECT_FALSE(analyzer.LoadFromDirectory((folder / "elsewhere").string(), ""));

  MemoryData data(DictBytes(DictParts()));
  const std::unique_ptr<IStructuredTextAnalyzer> loaded = LoadLanguageAnalyzer(LANGUAGE_ZH_CN, data.Get(), nullptr);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetLanguage(), LANGUAGE_ZH_CN);
  StructuredText viaFactory = MakeText("北京");
  ASSERT_TRUE(loaded->Analyze(viaFactory, nullptr));
  EXPECT_EQ(Attributes(viaFactory, "pronunciation"), (Texts{"bei3jing1"}));
  MemoryData broken("");
  // The factory answers a failed load with a null pointer, so its callers must check the result
  // before use.
  EXPECT_EQ(LoadLanguageAnalyzer(LANGUAGE_ZH_CN, broken.Get(), nullptr), nullptr);
}

}  // namespace
}  // namespace plloquen2

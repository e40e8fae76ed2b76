// The Japanese analyzer over the language data of the build tree: loading
// and its refusals, the analysis order's results on real sentences (marks,
// explicit words, user dictionary, style marks), refusals of bad input, and
// the helpers of the word preparation and the transfer of the nodes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/structured_text/structured_text_writer.h"
#include "foundation/text/utf8_char_range.h"
#include "support/test_support.h"
#include "text_analyzer/ja_JP/analyzer/japanese_text_analyzer.h"
#include "text_analyzer/loquen_analyzed_text.h"
#include "text_analyzer/loquen_analyzer.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

// The loaders are given this parent folder together with the language name, while DataDir() is for
// the tests that read single entries themselves.
fs::path DataRoot() { return test::BinaryDir() / "language"; }
fs::path DataDir() { return DataRoot() / "ja_JP.UTF-8"; }

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave just the helper and the test would run on without data.
#define REQUIRE_LANGUAGE_DATA()                                                                      \
  if (!fs::exists(DataDir() / "dict.bin")) {                                                         \
    GTEST_SKIP() << "no language data in " << DataDir() << " (build the ja_jp_language_data target)"; \
  }

// The entries of the language data held in memory, so that a test can
// change one of them before loading.
class LanguageEntries {
 public:
  // Reads every entry from disk anew for each object, so a test can damage its copy without
  // affecting the files or the next case. The user dictionary is not among the entries; tests that
  // want one add it.
  LanguageEntries() {
    for (const char* entry : {"naa.bin", "naa.key", "dict.bin", "sys.dic", "unk.dic", "matrix.bin", "char.bin",
                              "pos-id.def", "left-id.def", "right-id.def", "rewrite.def", "ap.bin", "at.bin"}) {
      bytes_[entry] = test::ReadFileBytes(DataDir() / entry);
    }
  }

  // A name not yet present is added as an empty entry, which is how tests supply "user.dict". Make
  // changes before calling Dictionary(), which builds its streams from the bytes as they stand at
  // that moment.
  std::string& operator[](const std::string& entry) { return bytes_[entry]; }
  void Erase(const std::string& entry) { bytes_.erase(entry); }

  // Rewrites the settings at the head of dict.bin.
  void ChangeSettings(const std::function<void(Configuration&)>& change) {
    // The settings are serialised at the start of dict.bin with other data behind them. Parsing
    // moves the stream to the first byte after the settings, so the position is usable only once
    // FromStream has run. The remainder is copied out first and joined on again afterwards,
    // because the changed settings may take up more or fewer bytes than before.
    MemoryStream in(bytes_["dict.bin"].data(), bytes_["dict.bin"].size());
    Configuration settings;
    settings.FromStream(in);
    const std::string rest = bytes_["dict.bin"].substr(in.GetPosition());
    change(settings);
    MemoryStream out;
    settings.ToStream(out);
    bytes_["dict.bin"] = out.ToBytes() + rest;
  }

  // A dictionary over fresh streams of the entries; the streams live as
  // long as this object.
  StreamDictionary& Dictionary() {
    // Each call starts over, so the streams of an earlier call are destroyed and its dictionary
    // must no longer be used. The dictionary receives raw pointers while the vector owns the
    // streams; holding them by unique_ptr keeps their addresses fixed as the vector grows.
    streams_.clear();
    dictionary_ = StreamDictionary();
    for (const auto& [entry, bytes] : bytes_) {
      streams_.push_back(std::make_unique<MemoryStream>(bytes.data(), bytes.size()));
      dictionary_.Add(true, "data/ja_JP.UTF-8/" + entry, streams_.back().get());
    }
    return dictionary_;
  }

 private:
  std::map<std::string, std::string> bytes_;
  std::vector<std::unique_ptr<MemoryStream>> streams_;
  StreamDictionary dictionary_;
};

// Shares one loaded analyzer among all tests of the suite, so the language data is read once. The
// static loaded_ carries the result of that load to SetUp(), which checks it before each test.
// Tests that need another user dictionary or direct access to the analysis steps build their own
// analyzer.
class JapaneseAnalyzerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without data the analyzer stays null. That is harmless, as SetUp() skips each test before it
    // can use the pointer, and deleting null at the end does nothing.
    if (!fs::exists(DataDir() / "dict.bin")) return;
    analyzer_ = new TextAnalyzer();
    loaded_ = analyzer_->LoadFromDirectory("ja_JP", DataRoot().string(), "", nullptr);
  }
  static void TearDownTestSuite() {
    delete analyzer_;
    analyzer_ = nullptr;
  }
  void SetUp() override {
    // The skip must come before the assertion: without data loaded_ is still false, and the tests
    // would be reported as failed instead of skipped.
    REQUIRE_LANGUAGE_DATA();
    ASSERT_TRUE(loaded_);
  }

  // Shortcut for the plain case, with no recorded phonemes and no language output. A null tagged
  // means the tagged text is not asked for. Exceptions pass through to the caller.
  static bool Analyze(const std::string& input, StructuredText& text, std::string* tagged = nullptr) {
    return analyzer_->Analyze(input, nullptr, text, nullptr, tagged);
  }

  // Joins the readings of all words that are not marks, so an expected string does not depend on
  // where the word boundaries fall. Devoicing marks stay in the result.
  static std::string Pronunciations(const StructuredText& text) {
    std::string out;
    for (size_t i = 0; i < text.GetWordCount(); ++i) {
      if (!text.GetWord(i).IsMark()) out += text.GetWord(i).GetAttribute("pronunciation");
    }
    return out;
  }

  static inline TextAnalyzer* analyzer_ = nullptr;
  static inline bool loaded_ = false;
};

TEST_F(JapaneseAnalyzerTest, AnalysesASentenceIntoWordsPhrasesAndPhonemes) {
  StructuredText text;
  int language = 0;
  std::string tagged;
  ASSERT_TRUE(analyzer_->Analyze("今日は良い天気ですね。", nullptr, text, &language, &tagged));
  EXPECT_EQ(language, 1);
  // The expected text is the spoken form, not the spelling: the particle は is read ワ, and 今日 has a
  // long vowel, キョー.
  EXPECT_EQ(Pronunciations(text), "キョーワヨイテンキデス’ネ");
  EXPECT_EQ(text.GetLinguisticPhraseCount(), 3u);
  // This attribute holds the accent of the phrase; the user dictionary test below finds the same
  // value for an entry given with ACCENT="1".
  EXPECT_EQ(text.GetLinguisticPhrase(0).GetAttribute("_lang_dependent_attr1"), "1");
  EXPECT_EQ(tagged.find("linguistic_phrase"), std::string::npos);
  EXPECT_NE(tagged.find("<word"), std::string::npos);
  // Every word carries its label attributes and the original byte span.
  const StructuredText::Word& first = text.GetWord(0);
  EXPECT_EQ(first.GetAttribute("begin_byte_index"), "0");
  // The end index is exclusive and counts UTF-8 bytes: 今日 is two characters of three bytes each,
  // so it covers bytes 0 to 5.
  EXPECT_EQ(first.GetAttribute("end_byte_index"), "6");
  EXPECT_FALSE(first.GetAttribute("_word_class").empty());
  EXPECT_EQ(first.GetAttribute("_language"), "ja_JP");
}

TEST_F(JapaneseAnalyzerTest, TextsWithoutSpeechAreRefusedWithStatus5) {
  for (const char* input : {"。", "", "「」、。！？", "   "}) {
    StructuredText text;
    // The preset values show that a refused analysis leaves its outputs alone; a caller may not
    // read a language or tagged text after false.
    int language = -1;
    std::string tagged = "untouched";
    EXPECT_FALSE(analyzer_->Analyze(input, nullptr, text, &language, &tagged)) << input;
    EXPECT_EQ(language, -1);
    EXPECT_EQ(tagged, "untouched");
  }
  // TextAnalyzer reports just false, while this interface turns the same refusal into code 5. The
  // second call, on the same analyzer and output object, shows that a refusal does not stand in
  // the way of the next text.
  LoquenAnalyzer loquen;
  ASSERT_EQ(loquen.Load("ja_JP", DataRoot().string(), "", "").GetCode(), 0);
  LoquenAnalyzedText out;
  EXPECT_EQ(loquen.Analyze("。", nullptr, out).GetCode(), 5);
  EXPECT_EQ(loquen.Analyze("はい。", nullptr, out).GetCode(), 0);
}

TEST_F(JapaneseAnalyzerTest, BadInputGivesAClearResultAndNeverACrash) {
  // Holds two kinds of damage: FF and FE, which never occur in UTF-8, and a three-byte character
  // at the end that lacks its last byte. The bytes E4 BB 8A between them are a complete 今.
  std::string broken = "今日\xE4\xBB\x8Aは\xFF\xFE天気\xE3\x81";
  std::string longText;
  for (int i = 0; i < 10000 / 4; ++i) longText += "あいうえ";  // 10,000 characters without punctuation
  std::vector<std::string> inputs = {broken, longText, "<unknown a=\"1\">今日は</unknown>天気",
                                     "<word pronunciation=\"ア\">", "</word>天気", "<word>今日</word", "ｱｲｳｴｵ１２３"};
  for (const std::string& input : inputs) {
    StructuredText text;
    // Three outcomes are accepted: success with at least one word, a plain false, or a standard
    // exception with a message. Anything else thrown escapes the handler and fails the test.
    try {
      const bool ok = Analyze(input, text);
      if (ok) {
        EXPECT_GT(text.GetWordCount(), 0u);
      }
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()), "") << input.substr(0, 40);
    }
  }
}

TEST_F(JapaneseAnalyzerTest, ExplicitWordsKeepTheirTextAndPronunciation) {
  StructuredText text;
  ASSERT_TRUE(Analyze("<word pronunciation=\"きょう\">今日</word>は晴れ。", text));
  ASSERT_GE(text.GetWordCount(), 2u);
  const StructuredText::Word& word = text.GetWord(0);
  EXPECT_TRUE(word.IsExplicit());
  EXPECT_EQ(word.GetText(), "今日");
  EXPECT_EQ(word.GetAttribute("pronunciation"), "キョウ") << "hiragana is normalised and the user's reading kept";
  // A user pronunciation the dictionary does not know is kept as given.
  StructuredText other;
  ASSERT_TRUE(Analyze("<word pronunciation=\"コンニチ\">今日</word>は晴れ。", other));
  EXPECT_EQ(other.GetWord(0).GetAttribute("pronunciation"), "コンニチ");
  // One syllable for each kana, コ, ン, ニ and チ, so ン counts as a syllable of its own.
  EXPECT_EQ(other.GetWord(0).GetSyllableCount(), 4u);
  // An explicit word spanning several morphemes stays one word.
  StructuredText merged;
  ASSERT_TRUE(Analyze("<word>東京大学</word>に行く。", merged));
  EXPECT_EQ(merged.GetWord(0).GetText(), "東京大学");
  EXPECT_EQ(merged.GetWord(0).GetAttribute("pronunciation"), "トーキョーダイガク");
}

TEST_F(JapaneseAnalyzerTest, GivenHighLowMarksAreReadInLowerCaseAndKept) {
  StructuredText text;
  // LH is chosen to differ from what the dictionary gives. 今日 has two beats and accent 1, which
  // yields "hl", so "lh" in the result can come from the given marks alone.
  ASSERT_TRUE(Analyze("<word hl=\"LH\">今日</word>は晴れ。", text));
  EXPECT_EQ(text.GetWord(0).GetAttribute("hl"), "lh");
  StructuredText plain;
  ASSERT_TRUE(Analyze("今日は晴れ。", plain));
  EXPECT_EQ(plain.GetWord(0).GetAttribute("hl"), "hl") << "the dictionary accent where nothing is given";
}

TEST_F(JapaneseAnalyzerTest, ARecordingsPhonemesDecidePausesAndDevoicing) {
  // The recording voices the last vowel of "です" and pauses after "はい".
  const std::vector<std::string> phonemes = {"h", "a", "i", "pau", "s", "o", "o", "d", "e", "s", "u"};
  StructuredText text;
  ASSERT_TRUE(analyzer_->Analyze("はいそうです。", &phonemes, text, nullptr, nullptr));
  std::vector<std::string> ours;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    for (const auto& syllable : text.GetWord(i).GetSyllables()) {
      for (const auto& phoneme : syllable.GetPhonemes()) ours.push_back(phoneme.GetName());
    }
    if (text.GetWord(i).GetText() == "はい") {
      EXPECT_TRUE(text.IsEndOfAcousticPhrase(text.GetWord(i)));
    }
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"h", "a", "i", "s", "o", "o", "d", "e", "s", "u"}));
  // The counter-check: without a recording the same sentence is a single acoustic phrase, so the
  // break after はい came from the pause.
  StructuredText plain;
  ASSERT_TRUE(Analyze("はいそうです。", plain));
  EXPECT_EQ(plain.GetAcousticPhraseCount(), 1u);
}

TEST_F(JapaneseAnalyzerTest, ExplicitWordsAreCutAtACharacterBoundary) {
  // Grows to exactly 1500 bytes, or 500 characters, well above the 1023 bytes a word's text may
  // hold; 341 whole characters fit.
  std::string long1500;
  while (long1500.size() < 1500) long1500 += "漢";  // three bytes each
  StructuredText text;
  Analyze("<word>" + long1500 + "</word>", text);
  ASSERT_GE(text.GetWordCount(), 1u);
  const std::string& cut = text.GetWord(0).GetText();
  EXPECT_LE(cut.size(), 1023u);
  EXPECT_EQ(cut.size() % 3, 0u) << "no character is split";
}

TEST_F(JapaneseAnalyzerTest, StyleMarksQuestionsAndExclamations) {
  StructuredText text;
  ASSERT_TRUE(Analyze("本当ですか？", text));
  // The index of the last phrase is the count minus one, so the count has to be checked before it
  // is used.
  ASSERT_GE(text.GetLinguisticPhraseCount(), 1u);
  EXPECT_EQ(text.GetLinguisticPhrase(text.GetLinguisticPhraseCount() - 1).GetAttribute("is_question"), "1");
  StructuredText plain;
  ASSERT_TRUE(Analyze("本当です。", plain));
  EXPECT_NE(plain.GetLinguisticPhrase(plain.GetLinguisticPhraseCount() - 1).GetAttribute("is_question"), "1");
}

TEST_F(JapaneseAnalyzerTest, UserDictionaryEntriesWinOverTheSystemDictionary) {
  test::TempDir dir;
  // Each line gives the written form, the reading in brackets and then attributes. A lower cost
  // makes an entry more likely to be chosen, hence the negative values. 鰯雲 has no cost and relies
  // on the default.
  test::WriteFileBytes(dir / "user.dict", "葛飾区 [カツシカク] POS=\"名詞\",POS_GROUP1=\"固有名詞\",ACCENT=\"3\",COST=\"-5000\"\n"
                                          "鰯雲 [イワシグモ] ACCENT=\"3\"\n"
                                          "霧島丸 [キリマル] ACCENT=\"1\",COST=\"-8000\"\n");
  TextAnalyzer withUser;
  ASSERT_TRUE(withUser.LoadFromDirectory("ja_JP", DataRoot().string(), (dir / "user.dict").string(), nullptr));
  StructuredText text;
  ASSERT_TRUE(withUser.Analyze("鰯雲が葛飾区に出た。", nullptr, text, nullptr, nullptr));
  EXPECT_EQ(text.GetWord(0).GetText(), "鰯雲");
  EXPECT_EQ(text.GetWord(0).GetAttribute("pronunciation"), "イワシグモ");
  bool found = false;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    if (text.GetWord(i).GetText() == "葛飾区") {
      found = true;
      // The analysis may mark devoiced vowels inside the reading, so the marks are removed before
      // comparing with the reading as entered.
      EXPECT_EQ(RemoveDevoicingMarks(text.GetWord(i).GetAttribute("pronunciation")), "カツシカク");
    }
  }
  EXPECT_TRUE(found);
  // A reading the system dictionary cannot give: the cheap user entry wins
  // as one word, with its accent.
  StructuredText own;
  ASSERT_TRUE(withUser.Analyze("霧島丸。", nullptr, own, nullptr, nullptr));
  EXPECT_EQ(own.GetWord(0).GetText(), "霧島丸");
  EXPECT_EQ(own.GetWord(0).GetAttribute("pronunciation"), "キリマル");
  EXPECT_EQ(own.GetLinguisticPhrase(0).GetAttribute("_lang_dependent_attr1"), "1");
  StructuredText system;
  ASSERT_TRUE(Analyze("霧島丸。", system));
  EXPECT_NE(Pronunciations(system), "キリマル");
  // Without a cost the priority moves the default cost: 5 lowers it by
  // 10000 and the entry wins, 1 raises it by 10000 and the system
  // dictionary's words win.
  for (const auto& [priority, wins] : {std::pair<const char*, bool>{"5", true}, {"1", false}}) {
    // The file is overwritten in each round and loaded by a fresh analyzer, so the two priorities
    // cannot influence each other.
    test::WriteFileBytes(dir / "priority.dict", std::string("霧島丸 [キリマル] PRIORITY=\"") + priority + "\"\n");
    TextAnalyzer prioritised;
    ASSERT_TRUE(prioritised.LoadFromDirectory("ja_JP", DataRoot().string(), (dir / "priority.dict").string(), nullptr));
    StructuredText result;
    ASSERT_TRUE(prioritised.Analyze("霧島丸。", nullptr, result, nullptr, nullptr));
    // One check serves both rounds: the first word is the whole of 霧島丸 exactly when the user entry
    // has won over the system dictionary's split.
    EXPECT_EQ(result.GetWord(0).GetText() == "霧島丸", wins) << "priority " << priority;
  }
  // A user dictionary that cannot be converted fails the load; one that
  // cannot be opened too.
  test::WriteFileBytes(dir / "bad.dict", "赤 [アカ] PRIORITY=\"9\"\n");
  // This analyzer already holds a good load, so these calls also show that an earlier success does
  // not hide a failed reload.
  EXPECT_FALSE(withUser.LoadFromDirectory("ja_JP", DataRoot().string(), (dir / "bad.dict").string(), nullptr));
  EXPECT_FALSE(withUser.LoadFromDirectory("ja_JP", DataRoot().string(), (dir / "none.dict").string(), nullptr));
}

TEST_F(JapaneseAnalyzerTest, TransferRefusesNodesThatDoNotFitTheWords) {
  JapaneseTextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory(DataRoot().string(), ""));
  StructuredText text;
  text.InsertWord(0, "今日は晴れ。");
  // Leaves the nodes of the sentence in the analyzer, where TransferNodes() picks them up. The
  // loop below does not analyse again, so each list of words meets the nodes of this one sentence.
  ASSERT_TRUE(analyzer.RunMorphologicalAndNjdSteps(text));
  // The nodes of that sentence against words that are longer, shorter or
  // fewer: false, never a read past the node list.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"今日は晴れ。です"}, {"今"}, {"今日は晴れ。", "雨"}, {"", "今日は晴れ。"}}) {
    StructuredText other;
    // Inserting at the current count appends, which keeps the words in the order of the list.
    for (const std::string& w : words) other.InsertWord(other.GetWordCount(), w);
    EXPECT_FALSE(analyzer.TransferNodes("今日は晴れ。", other)) << words[0];
  }
}

// A long text grows the morphological lattice and the accent-phrase
// tagger past what is kept between analyses; both are then let go and made
// anew. Analyses before and after give the same results.
TEST_F(JapaneseAnalyzerTest, ALongTextLeavesNoTraceOnTheAnalysesAfterIt) {
  const std::string shortText = "今日は良い天気ですね。";
  std::string longText;
  // One round is 38 characters, so the text comes to 2,850 characters.
  for (int i = 0; i < 75; ++i) longText += "駅の近くに新しいパン屋ができたそうです。明日の会議は午後三時から始まります。";
  std::string shortBefore, longFirst, shortAfter, longAgain;
  StructuredText text;
  // The order matters: the second short text follows a long one, and the second long text has to
  // grow everything again. Comparing the tagged texts covers the words with their attributes, and
  // passing the same text object each time shows that its old content does not leak into the next
  // result.
  ASSERT_TRUE(Analyze(shortText, text, &shortBefore));
  ASSERT_TRUE(Analyze(longText, text, &longFirst));
  ASSERT_TRUE(Analyze(shortText, text, &shortAfter));
  ASSERT_TRUE(Analyze(longText, text, &longAgain));
  EXPECT_EQ(shortAfter, shortBefore);
  EXPECT_EQ(longAgain, longFirst);
}

TEST_F(JapaneseAnalyzerTest, WordClassFollowsTheConversionList) {
  JapaneseTextAnalyzer analyzer;
  ASSERT_TRUE(analyzer.LoadFromDirectory(DataRoot().string(), ""));
  EXPECT_EQ(analyzer.GetWordClass("名詞", "固有名詞", "地域", "一般"), "18");
  EXPECT_EQ(analyzer.GetWordClass("動詞", "接尾", "*", "*"), "15");
  EXPECT_EQ(analyzer.GetWordClass("名詞", "数", "*", "*"), "05");
  // "xx" is the answer when no row of the conversion list matches; with the list erased, the load
  // test below gets it for 名詞,数 as well, which is "05" here.
  EXPECT_EQ(analyzer.GetWordClass("未知", "", "", ""), "xx");
}

TEST(JapaneseAnalyzerLoad, RefusesBrokenEntries) {
  REQUIRE_LANGUAGE_DATA();
  struct Case {
    const char* name;
    std::function<void(LanguageEntries&)> change;
  };
  // Each case damages one thing and leaves the rest loadable. The table settings are rows
  // separated by commas with fields separated by colons, so "a:1,a:2" is two rows sharing the key
  // a. The last case adds an entry that is not in the data read from disk.
  const Case cases[] = {
      {"neural accent entry of kind 1", [](LanguageEntries& e) { e["naa.bin"][8] = 1; }},
      {"neural accent entry cut short", [](LanguageEntries& e) { e["naa.bin"].resize(40); }},
      {"key material missing", [](LanguageEntries& e) { e["naa.key"].resize(3); }},
      {"conversion item of four fields",
       [](LanguageEntries& e) { e.ChangeSettings([](Configuration& c) { c.Set("NJD_POS_CONVERT_LIST", "名詞:一般:*:NOUN"); }); }},
      {"table row of three fields",
       [](LanguageEntries& e) { e.ChangeSettings([](Configuration& c) { c.Set("LABEL_POS_TABLE", "NOUN:02:03"); }); }},
      {"table key given twice",
       [](LanguageEntries& e) { e.ChangeSettings([](Configuration& c) { c.Set("LABEL_CTYPE_TABLE", "a:1,a:2"); }); }},
      {"compound part of speech of three items",
       [](LanguageEntries& e) { e.ChangeSettings([](Configuration& c) { c.Set("UNKNOWN_COMPOUND_POS", "名詞,一般,*"); }); }},
      {"dict.bin cut inside the completer", [](LanguageEntries& e) { e["dict.bin"].resize(e["dict.bin"].size() / 2); }},
      {"user dictionary that cannot be converted", [](LanguageEntries& e) { e["user.dict"] = "赤 [アカ] PRIORITY=\"9\"\n"; }},
  };
  for (const Case& c : cases) {
    // Built afresh for every case, so that the damage of one case cannot be the cause of the next
    // refusal.
    LanguageEntries entries;
    c.change(entries);
    JapaneseTextAnalyzer analyzer;
    // Damaged content must give false; an exception would fail the test too. The accent check
    // after it also covers cases where the neural accent entries are intact and the fault lies
    // elsewhere, so a failed load may not keep the parts that did load.
    EXPECT_FALSE(analyzer.Load(entries.Dictionary())) << c.name;
    EXPECT_FALSE(analyzer.IsNeuralAccentLoaded()) << c.name << ": a failed load is cleared";
  }
}

TEST(JapaneseAnalyzerLoad, LoadsWithOptionalPartsAbsentAndThrowsForMissingEntries) {
  REQUIRE_LANGUAGE_DATA();
  {
    LanguageEntries entries;
    entries.ChangeSettings([](Configuration& c) { c.Erase("NJD_POS_CONVERT_LIST"); });
    entries["user.dict"] = "";
    JapaneseTextAnalyzer analyzer;
    EXPECT_TRUE(analyzer.Load(entries.Dictionary())) << "absent list, empty user dictionary";
    EXPECT_TRUE(analyzer.IsNeuralAccentLoaded());
    EXPECT_EQ(analyzer.GetWordClass("名詞", "数", "*", "*"), "xx");
  }
  {
    LanguageEntries entries;
    entries.Erase("at.bin");  // read only by the load from a directory
    JapaneseTextAnalyzer analyzer;
    EXPECT_TRUE(analyzer.Load(entries.Dictionary()));
  }
  {
    LanguageEntries entries;
    entries.Erase("ap.bin");
    JapaneseTextAnalyzer analyzer;
    // An entry that is absent altogether throws instead of returning false, so callers of Load()
    // have to handle both.
    EXPECT_THROW(analyzer.Load(entries.Dictionary()), std::out_of_range);
  }
  JapaneseTextAnalyzer analyzer;
  // Loading from a directory differs here: an empty or nonexistent path gives false, not an
  // exception.
  EXPECT_FALSE(analyzer.LoadFromDirectory("", ""));
  EXPECT_FALSE(analyzer.LoadFromDirectory("/nonexistent", ""));
}

TEST(JapaneseAnalyzerHelpers, HighLowPatterns) {
  // The numbers are the length of the pattern and the accent position. Accent 0 starts low and
  // stays high; accent 1 is high, then low; otherwise the first beat is low and the pitch falls
  // after the accented one, so 4 and 2 give "lhll". An accent on or past the last beat leaves no
  // room for the fall: 3 and 5 give "lhh".
  const struct {
    size_t n;
    int a;
    const char* pattern;
  } cases[] = {{4, 0, "lhhh"}, {4, 1, "hlll"}, {4, 2, "lhll"}, {4, 4, "lhhh"}, {3, 5, "lhh"}, {1, 0, "l"}, {1, 1, "h"}};
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(MakeHighLowPattern(c.n, c.a, out));
    EXPECT_EQ(out, c.pattern) << c.n << "," << c.a;
  }
  // Length 0 has no pattern: the call returns false and must not touch the output.
  std::string unchanged = "keep";
  EXPECT_FALSE(MakeHighLowPattern(0, 2, unchanged));
  EXPECT_EQ(unchanged, "keep");
}

TEST(JapaneseAnalyzerHelpers, PronunciationsBecomeKatakana) {
  const Utf8CharRange range;
  // Hiragana becomes katakana, while ’ and ー are kept. Other complete characters are dropped
  // without an error, so "abc" succeeds with an empty result and ア漢、イ becomes アイ. The preset
  // "stale" shows that the output is replaced, not added to.
  const struct {
    const char* given;
    const char* expected;
  } cases[] = {{"きょう", "キョウ"}, {"キ’ョー", "キ’ョー"}, {"abc", ""}, {"ア漢、イ", "アイ"}, {"ゔァ", "ァ"}, {"", ""}};
  for (const auto& c : cases) {
    std::string out = "stale";
    ASSERT_TRUE(NormalisePronunciation(c.given, range, out)) << c.given;
    EXPECT_EQ(out, c.expected) << c.given;
  }
  std::string out = "stale";
  // E3 82 is the start of a three-byte character. Unlike a complete character that is no kana,
  // which is merely dropped, a cut one makes the whole call fail.
  EXPECT_FALSE(NormalisePronunciation("ア\xE3\x82", range, out)) << "last character cut short";
  std::string many;
  // 400 characters make 1200 bytes; the result stops at 1023, which is 341 whole characters.
  for (int i = 0; i < 400; ++i) many += "ア";
  ASSERT_TRUE(NormalisePronunciation(many, range, out));
  EXPECT_EQ(out.size(), 1023u);
}

TEST(JapaneseAnalyzerHelpers, CutsAtCharacterBoundaries) {
  const std::string text = "aあいう";  // 1 + 3 * 3 bytes
  EXPECT_EQ(CutAtCharacterBoundary(text, 10), text);
  // The characters end at bytes 1, 4, 7 and 10. A limit of 9 falls inside the last one and backs
  // up to 7; a limit of 5 backs up to 4.
  EXPECT_EQ(CutAtCharacterBoundary(text, 9), "aあい");
  EXPECT_EQ(CutAtCharacterBoundary(text, 5), "aあ");
  EXPECT_EQ(CutAtCharacterBoundary(text, 1), "a");
}

}  // namespace
}  // namespace plloquen2

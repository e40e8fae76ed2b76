/*
 * Checks the English analyzer on the built language data, from loading and configuration to the
 * pronunciations, phrases and labels it yields. Most tests put a sentence into a text as one word,
 * let Analyze split and fill that text in place, and compare a one-line rendering of it with an
 * expected string. Tests that leave the settings alone share one analyzer loaded for the suite;
 * those that load or configure differently build their own. The static rewrite steps and the
 * spelling of initialisms run on small hand-written inputs and need no built data. Where the data
 * is needed and absent, the tests fail instead of being skipped.
 */
#include "text_analyzer/en_US/english_text_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/status/log.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "label/analyzed_label.h"
#include "label/label_templates.h"
#include "label/loquen_label_maker.h"
#include "lexicon.h"
#include "support/test_support.h"
#include "text_analyzer/en_US/english_pos_info.h"
#include "text_analyzer/language_analyzer_factory.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

std::filesystem::path LanguageDir() { return test::BinaryDir() / "language"; }

// Looks for the en_US dictionary alone; the other data files and the en_AU folder are not checked,
// so their absence shows up as a failed load.
bool HasData() { return std::filesystem::exists(LanguageDir() / "en_US" / "dict.bin"); }

// The whole sentence goes in as a single word, and the analyzer replaces it by the words and marks
// it finds.
StructuredText Raw(const std::string& sentence) {
  StructuredText text;
  text.InsertWord(0, sentence);
  return text;
}

// "[text]pronunciation" per word, marks as "[text]".
std::string Describe(const StructuredText& text) {
  // Reads the "pronunciation" attribute, so stress digits are visible. Show, further down, reads
  // the phonemes of the syllables instead and prints no digits.
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    out += "[" + word.GetText() + "]";
    if (!word.IsMark()) out += word.GetAttribute("pronunciation");
  }
  return out;
}

// Loading is done once for the suite, so tests here must not change the settings of analyzer_;
// those that do so create an analyzer of their own.
class EnglishAnalyzerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without data analyzer_ stays null. SetUp then fails fatally before each test body, so the
    // null pointer is not used.
    if (!HasData()) return;
    analyzer_ = new EnglishTextAnalyzer(LANGUAGE_EN_US);
    ASSERT_TRUE(analyzer_->LoadFromDirectory(LanguageDir().string(), ""));
  }
  static void TearDownTestSuite() {
    delete analyzer_;
    analyzer_ = nullptr;
  }
  void SetUp() override {
    if (!HasData()) GTEST_FAIL() << "no English data in " << LanguageDir() << " (build english_language_data)";
  }
  static std::string Run(const std::string& sentence, const std::vector<std::string>* phonemes = nullptr) {
    StructuredText text = Raw(sentence);
    // A refused sentence becomes the text "false", which lets refusals be compared like any other
    // result. An exception from Analyze passes through to the caller.
    if (!analyzer_->Analyze(text, phonemes)) return "false";
    return Describe(text);
  }
  static EnglishTextAnalyzer* analyzer_;
};
EnglishTextAnalyzer* EnglishAnalyzerTest::analyzer_ = nullptr;


TEST_F(EnglishAnalyzerTest, HelloWorldWordsFlagsAndHtsEnglishLabels) {
  StructuredText text = Raw("Hello, world.");
  ASSERT_TRUE(analyzer_->Analyze(text, nullptr));
  EXPECT_EQ(Describe(text), "[Hello]hh,ax0|l,ow1[,][world]w,axr1,l,d[.]");
  EXPECT_EQ(text.GetWord(0).GetAttribute("phoneme"), "hh,ax|l,ow");
  std::string flags;
  // Words 0 and 2 are "Hello" and "world"; word 1 is the comma, which has no syllables to report.
  for (size_t w : {size_t{0}, size_t{2}}) {
    for (const StructuredTextSyllable& syllable : text.GetWord(w).GetSyllables()) {
      flags += syllable.GetAttribute("_lang_dependent_flag") + syllable.GetAttribute("_stress_accent");
    }
    flags += "|";
  }
  // "Hello" gives 00 for its first syllable and 33 for its second, "world" gives 33. Flag 3 is the
  // one written as digit 1 in the pronunciation above.
  EXPECT_EQ(flags, "0033|33|");  // flag then stress per syllable

  AnalyzedLabel label;
  ASSERT_TRUE(LoquenLabelMaker(LABEL_CATEGORY_HTS_ENGLISH, false).Make(text, 1, label).IsSuccess());
  // Per line: the current phone, the phrase's end tone (h5), the
  // utterance's j fields; fields written by hand from the analysis above.
  std::string phones;
  std::string tones;
  for (size_t i = 0; i < label.GetSize(); ++i) {
    const std::string line = FillLabelTemplate(kHtsEnglishLabelTemplate, label.GetFields(i));
    // The current phone stands between the first "-" and the "+" after it, so a line with
    // "sil-hh+ax" yields "hh".
    const size_t minus = line.find('-');
    phones += (i ? " " : "") + line.substr(minus + 1, line.find('+') - minus - 1);
    const size_t h = line.find("/H:");
    // The end tone is the text between the first "|" after "/H:" and the start of "/I:".
    const std::string h5 = line.substr(line.find('|', h) + 1, line.find("/I:") - line.find('|', h) - 1);
    // A tone is added when it differs from the last one collected, so a phrase of many phones
    // counts once. The leading space of the expected string comes from adding " " before each
    // tone.
    if (tones.empty() || tones.substr(tones.rfind(' ') + 1) != h5) tones += " " + h5;
    // Three syllables, two words and two phrases: the comma splits "Hello, world." into phrases of
    // two syllables and one.
    EXPECT_EQ(line.substr(line.find("/J:")), "/J:3+2-2") << line;
    if (phones.size() >= 2 && line.find("-hh+") != std::string::npos) {
      EXPECT_NE(line.find("/B:0-0-2@1-2"), std::string::npos) << line;  // b4/b5: first syllable of two
      EXPECT_NE(line.find("/E:content+2"), std::string::npos) << line;
    }
  }
  // The comma has a "pau" line of its own, and "sil" opens and closes the utterance.
  EXPECT_EQ(phones, "sil hh ax l ow pau w axr l d sil");
  // Pauses carry "xx". The phrase before the comma ends in L-H%, the last one in L-L%.
  EXPECT_EQ(tones, " xx L-H% xx L-L% xx");
}

// Whole sentences through the analyzer: the closing mark, "the" before a
// vowel, "'s", flapping.
TEST_F(EnglishAnalyzerTest, ConnectedSpeechOfWholeSentences) {
  // "Hello world" gets a full stop it did not have, while "Hello!" keeps its own mark. After the s
  // of "Chris" the possessive needs a new syllable ih0,z; after "John" a plain z joins the last
  // one. The t of "water" stands before an unstressed vowel and becomes tt; that of "attack"
  // stands before ae1 and stays.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Hello world", "[Hello]hh,ax0|l,ow1[world]w,axr1,l,d[.]"},
      {"Hello!", "[Hello]hh,ax0|l,ow1[!]"},
      {"the apple.", "[the]dh,iy0[apple]ae1|p,ax0,l[.]"},
      {"the cat.", "[the]dh,ax0[cat]k,ae1,t[.]"},
      {"John's car.", "[John's]jh,aa1,n,z[car]k,aa1,r[.]"},
      {"Chris's car.", "[Chris's]k,r,ih1,s|ih0,z[car]k,aa1,r[.]"},
      {"water.", "[water]w,ao1|tt,axr0[.]"},
      {"attack.", "[attack]ax0|t,ae1,k[.]"},
  };
  for (const auto& [sentence, expected] : cases) EXPECT_EQ(Run(sentence), expected) << sentence;
}

TEST_F(EnglishAnalyzerTest, GivenPhonemesPlaceThePausesAndMustFitTheWords) {
  const std::vector<std::string> withPause{"sil", "hh", "ax", "l", "ow", "pau", "w", "axr", "l", "d", "sil"};
  StructuredText text = Raw("Hello world");
  ASSERT_TRUE(analyzer_->Analyze(text, &withPause));
  ASSERT_EQ(Describe(text), "[Hello]hh,ax0|l,ow1[world]w,axr1,l,d[.]");
  // The text has no comma, so the phrase end after "Hello" comes from the "pau" in the given
  // phonemes.
  EXPECT_TRUE(text.IsEndOfAcousticPhrase(text.GetWord(0)));

  // The same word is analyzed with both forms of the t. The result follows the given phonemes, so
  // "water" keeps a plain t here although it is flapped when no phonemes are given.
  const std::vector<std::string> flapped{"sil", "w", "ao", "tt", "axr", "sil"};
  const std::vector<std::string> kept{"sil", "w", "ao", "t", "axr", "sil"};
  EXPECT_EQ(Run("water", &flapped), "[water]w,ao1|tt,axr0[.]");
  EXPECT_EQ(Run("water", &kept), "[water]w,ao1|t,axr0[.]");

  const std::vector<std::string> unknown{"sil"};  // no estimate: no word entries
  EXPECT_EQ(Run("Hello world", &unknown), "false");
}

TEST_F(EnglishAnalyzerTest, BadInputIsRefusedOrSurvived) {
  EXPECT_EQ(Run(""), "false");
  // The dots form one mark word that already closes the sentence; the spaces around them vanish
  // and no second mark is added.
  EXPECT_EQ(Run(" ... "), "[...]");
  const std::string blank = Run("   ");  // the separator leaves no word: no mark is added
  EXPECT_TRUE(blank == "false" || blank.empty()) << blank;
  // The byte C3 opens a two-byte UTF-8 character that is cut off here. Broken text is reported by
  // an exception, unlike the empty sentence, which returns false.
  EXPECT_THROW(Run("caf\xC3"), std::invalid_argument);
  std::string longText;
  for (int i = 0; i < 1500; ++i) longText += "word ";
  StructuredText text = Raw(longText);
  EXPECT_TRUE(analyzer_->Analyze(text, nullptr));
  // Long input must be analyzed to its end: the closing mark is still added after 1,500 words.
  EXPECT_EQ(text.GetWord(text.GetWordCount() - 1).GetText(), ".");
  EXPECT_NE(Run(std::string(300, 'b') + "."), "false");
}

// Single words of the lexicon, linking and flapping off: the analyzer's
// "pronunciation" is the lexicon's entry and "phoneme" the same without
// stress digits.
TEST_F(EnglishAnalyzerTest, LexiconWordsArePronouncedAsTheirEntries) {
  const std::string path = "/usr/share/festival/dicts/cmu/cmudict-0.4.out";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "festlex-cmu is not installed; run scripts/setup.sh";
  const std::vector<english_data::LexiconEntry> entries = english_data::ReadCmuLexicon(test::ReadFileBytes(path));
  // Grouping by word shows which words have several entries. Those are left out of the sample,
  // since the analyzer could rightly pick another entry than the one compared.
  std::map<std::string, std::vector<std::string>> values;
  for (const auto& entry : entries) values[entry.word].push_back(entry.value);
  std::vector<std::pair<std::string, std::string>> sample;
  size_t index = 0;
  for (const auto& [word, list] : values) {
    const bool letters = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // The index grows after the other conditions hold, so it counts usable words: numbers 0, 37,
    // 74 and so on are taken. The map is sorted, which makes the sample the same on each run.
    // Filling it to 2,000 takes at least 73,964 usable words.
    if (list.size() == 1 && letters && word.size() > 1 && index++ % 37 == 0) sample.emplace_back(word, list[0]);
    if (sample.size() == 2000) break;
  }
  ASSERT_EQ(sample.size(), 2000u);
  // A separate analyzer, because switching linking and flapping off on the shared one would change
  // the results of other tests.
  EnglishTextAnalyzer analyzer(LANGUAGE_EN_US);
  ASSERT_TRUE(analyzer.LoadFromDirectory(LanguageDir().string(), ""));
  Configuration off;
  off.Set("ENGLISH_LINKING", "false");
  off.Set("ENGLISH_FLAPPING", "0");
  ASSERT_TRUE(analyzer.SetAdditionalConfiguration(off));
  size_t equal = 0;
  for (const auto& [word, value] : sample) {
    // With the full stop supplied, a correct result has exactly two words, the word itself and the
    // mark.
    StructuredText text = Raw(word + ".");
    ASSERT_TRUE(analyzer.Analyze(text, nullptr)) << word;
    std::string plain = value;
    // Turns an entry such as "hh,ax0|l,ow1" into "hh,ax|l,ow", the form of the "phoneme"
    // attribute.
    plain.erase(std::remove_if(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; }), plain.end());
    const bool same = text.GetWordCount() == 2 && text.GetWord(0).GetAttribute("pronunciation") == value &&
                      text.GetWord(0).GetAttribute("phoneme") == plain;
    equal += same;
    // A non-fatal check, so one run lists every word that differs.
    EXPECT_TRUE(same) << word << ": " << Describe(text) << " vs " << value;
  }
  std::printf("lexicon words pronounced as their entries: %zu of %zu\n", equal, sample.size());
}

TEST(EnglishAnalyzerDataTest, AustralianDataDropsAFinalRBeforeAConsonant) {
  if (!HasData()) GTEST_FAIL() << "no English data in " << LanguageDir();
  EnglishTextAnalyzer analyzer(LANGUAGE_EN_AU);
  ASSERT_TRUE(analyzer.LoadFromDirectory(LanguageDir().string(), ""));
  EXPECT_EQ(analyzer.GetLanguage(), LANGUAGE_EN_AU);
  EXPECT_FALSE(analyzer.GetNonRhoticLinkingRules().empty());
  StructuredText text = Raw("car park, far away.");
  ASSERT_TRUE(analyzer.Analyze(text, nullptr));
  // "car" loses its r before the p of "park", and "far" keeps it before the vowel of "away". The r
  // inside "park" is not final and stays.
  EXPECT_EQ(Describe(text), "[car]k,aa1[park]p,aa1,r,k[,][far]f,aa1,r[away]ax0|w,ey1[.]");
}

// dict.bin with its header rewritten, and the entries given one by one.
class EnglishAnalyzerLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasData()) GTEST_FAIL() << "no English data in " << LanguageDir();
    const std::filesystem::path folder = LanguageDir() / "en_US";
    dict_ = test::ReadFileBytes(folder / "dict.bin");
    tobi_ = test::ReadFileBytes(folder / "tobi.bin");
    ssep_ = test::ReadFileBytes(folder / "ssep.bin");
  }
  // Loads dict (header version major.minor), with or without tobi.bin and
  // a user dictionary text.
  bool Load(EnglishTextAnalyzer& analyzer, uint16_t major, uint16_t minor, bool withTobi = true,
            const std::string* user = nullptr) {
    // Works on a copy, so dict_ keeps its bytes for the next call. The version is two 16-bit
    // numbers, low byte first: major 1, minor 0 is written as 01 00 00 00.
    std::string dict = dict_;
    dict[0] = static_cast<char>(major & 0xFF);
    dict[1] = static_cast<char>(major >> 8);
    dict[2] = static_cast<char>(minor & 0xFF);
    dict[3] = static_cast<char>(minor >> 8);
    streams_.clear();
    StreamDictionary data;
    const auto add = [&](const std::string& key, const std::string& bytes) {
      // The dictionary receives a plain pointer, while streams_ owns the stream and keeps it alive
      // through analyzer.Load, until the next call clears the list or the test ends.
      streams_.push_back(std::make_unique<MemoryStream>(bytes.data(), bytes.size()));
      data.Add(true, "/data/" + key, streams_.back().get());
    };
    add("en_US/dict.bin", dict);
    if (withTobi) add("en_US/tobi.bin", tobi_);
    add("en_US/ssep.bin", ssep_);
    if (user != nullptr) add("en_US/user.dict", *user);
    return analyzer.Load(data);
  }
  std::string dict_, tobi_, ssep_;
  std::vector<std::unique_ptr<MemoryStream>> streams_;
};

TEST_F(EnglishAnalyzerLoadTest, VersionsEntriesAndTheLoadedState) {
  EnglishTextAnalyzer analyzer(LANGUAGE_EN_US);
  // A different major version is refused, and so is a higher minor one. Both return false, whereas
  // the missing tobi.bin below ends in an exception.
  EXPECT_FALSE(Load(analyzer, 2, 0));
  EXPECT_FALSE(Load(analyzer, 1, 1));
  EXPECT_THROW(Load(analyzer, 1, 0, false), std::out_of_range);
  ASSERT_TRUE(Load(analyzer, 1, 0));
  EXPECT_DOUBLE_EQ(analyzer.GetBreakScale(), 2.5);
  EXPECT_TRUE(analyzer.GetNonRhoticLinkingRules().empty());  // en_US has none
  // Curly quotes become straight ones and the full-width letter becomes a plain A, by the
  // replacement rules that came with the load.
  EXPECT_EQ(analyzer.ReplaceChar("\xE2\x80\x9CHi\xE2\x80\x9D \xEF\xBC\xA1"), "\"Hi\" A");

  // Reset drops what the load brought: the scale goes from 2.5 to 1.0, the configuration is
  // emptied and both switches are on.
  analyzer.Reset();
  EXPECT_DOUBLE_EQ(analyzer.GetBreakScale(), 1.0);
  EXPECT_TRUE(analyzer.IsLinkingOn() && analyzer.IsFlappingOn());
  EXPECT_TRUE(analyzer.GetConfiguration().IsEmpty());

  // A missing folder and a missing user dictionary are both reported by false, not by an
  // exception.
  EXPECT_FALSE(analyzer.LoadFromDirectory((LanguageDir() / "nowhere").string(), ""));
  EXPECT_FALSE(analyzer.LoadFromDirectory(LanguageDir().string(), (LanguageDir() / "missing.dict").string()));
}

TEST_F(EnglishAnalyzerLoadTest, TheUserDictionaryIsConsultedFirst) {
  EnglishTextAnalyzer analyzer(LANGUAGE_EN_US);
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // escape. The length 3 covers the byte order mark and one lone byte, half a UTF-16 unit.
  const std::string bad("\xFF\xFE" "a", 3);  // UTF-16 of odd length
  EXPECT_FALSE(Load(analyzer, 1, 0, true, &bad));
  const std::string user = "zorbly [z,ao1,r|b,l,iy0] SYLLABLE=\"3|3\"\nwater [w,ao1,t,axr0]\n";
  ASSERT_TRUE(Load(analyzer, 1, 0, true, &user));
  std::vector<uint64_t> boundaries;
  ASSERT_TRUE(analyzer.Separate("zorbly", boundaries));
  // The numbers in SYLLABLE are end positions, not lengths. Position 3 is named twice, so the
  // third byte holds 2; the last byte holds 1 although 6 is not listed.
  EXPECT_EQ(boundaries, (std::vector<uint64_t>{0, 0, 2, 0, 0, 1}));  // from SYLLABLE, not the classifier
  StructuredText text = Raw("zorbly water.");
  ASSERT_TRUE(analyzer.Analyze(text, nullptr));
  // "water" follows the user's entry, one syllable with a plain t, where the built dictionary
  // leads to w,ao1|tt,axr0.
  EXPECT_EQ(Describe(text), "[zorbly]z,ao1,r|b,l,iy0[water]w,ao1,t,axr0[.]");
}

TEST_F(EnglishAnalyzerLoadTest, ExtraConfigurationSwitchesAndScale) {
  EnglishTextAnalyzer analyzer(LANGUAGE_EN_US);
  ASSERT_TRUE(Load(analyzer, 1, 0));
  // Applies one key at a time to the same analyzer, so each call builds on the switches left by
  // the calls before it.
  const auto apply = [&](const std::string& key, const std::string& value) {
    Configuration configuration;
    configuration.Set(key, value);
    return analyzer.SetAdditionalConfiguration(configuration);
  };
  // Case does not matter for the value, and "ok" counts as true. The words "on", "off", "yes" and
  // "no" are refused although they look like switch values.
  EXPECT_TRUE(apply("ENGLISH_LINKING", "FALSE"));
  EXPECT_FALSE(analyzer.IsLinkingOn());
  EXPECT_TRUE(apply("ENGLISH_LINKING", "ok"));
  EXPECT_TRUE(analyzer.IsLinkingOn());
  for (const char* bad : {"on", "off", "yes", "no"}) EXPECT_FALSE(apply("ENGLISH_FLAPPING", bad)) << bad;
  EXPECT_TRUE(apply("ENGLISH_FLAPPING", ""));  // empty: unchanged
  EXPECT_TRUE(analyzer.IsFlappingOn());

  // A switch set before a bad one keeps its new value; the scale is not read.
  Configuration mixed;
  // Pins the order of reading: linking first, then flapping, then the scale. Linking is off
  // afterwards and the scale is still 2.5, not 4.
  mixed.Set("ENGLISH_LINKING", "0");
  mixed.Set("ENGLISH_FLAPPING", "maybe");
  mixed.Set("PHRASE_BREAK_SCALE", "4");
  EXPECT_FALSE(analyzer.SetAdditionalConfiguration(mixed));
  EXPECT_FALSE(analyzer.IsLinkingOn());
  EXPECT_DOUBLE_EQ(analyzer.GetBreakScale(), 2.5);

  EXPECT_THROW(apply("PHRASE_BREAK_SCALE", "-1"), std::range_error);
  EXPECT_THROW(apply("PHRASE_BREAK_SCALE", "nan"), std::range_error);
  // Caught by hand instead of with EXPECT_THROW because the message is compared too, character for
  // character.
  try {
    apply("PHRASE_BREAK_SCALE", "abc");
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "invalid stod argument");
  }
  // Zero is the lowest scale accepted and leaves this long sentence, which has no inner
  // punctuation, as one phrase.
  EXPECT_TRUE(apply("PHRASE_BREAK_SCALE", "0"));
  StructuredText text = Raw("When the sun goes down over the hills the birds of the valley begin their evening song.");
  ASSERT_TRUE(analyzer.Analyze(text, nullptr));
  EXPECT_EQ(text.GetAcousticPhraseCount(), 1u);
}

TEST(EnglishAnalyzerFactoryTest, BothLocalesLoadAndABadSwitchIsLogged) {
  if (!HasData()) GTEST_FAIL() << "no English data in " << LanguageDir();
  for (const char* locale : {"en_US", "en_AU"}) {
    TextAnalyzer analyzer;
    EXPECT_TRUE(analyzer.LoadFromDirectory(locale, LanguageDir().string(), "", nullptr)) << locale;
    StructuredText text;
    int language = 0;
    EXPECT_TRUE(analyzer.Analyze("Hello, world.", nullptr, text, &language, nullptr));
    EXPECT_EQ(language, std::string(locale) == "en_US" ? LANGUAGE_EN_US : LANGUAGE_EN_AU);
  }
  TextAnalyzer analyzer;
  EXPECT_FALSE(analyzer.LoadFromDirectory("en_US", LanguageDir().string(), "/no/such/user.dict", nullptr));

  std::vector<std::string> lines;
  // The sink is shared by the process and the lambda refers to the local lines, so the previous
  // sink has to be restored before this test returns.
  const LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  Configuration on;
  on.Set("ENGLISH_LINKING", "on");
  EXPECT_FALSE(analyzer.LoadFromDirectory("en_US", LanguageDir().string(), "", &on));
  SetLogSink(previous);
  // The text must match the logged line exactly, spelling included, and the refused switch must
  // log nothing besides it.
  EXPECT_EQ(lines, std::vector<std::string>{"[ERR] Faild to set additional configuration to analyzer"});

  Configuration negative;
  negative.Set("PHRASE_BREAK_SCALE", "-1");
  // A scale out of range is not turned into false by the factory path; the exception reaches the
  // caller.
  EXPECT_THROW(analyzer.LoadFromDirectory("en_US", LanguageDir().string(), "", &negative), std::range_error);
}

TEST_F(EnglishAnalyzerTest, PartsOfSpeechAndWordClasses) {
  StructuredText text = Raw("I don't know the answer to it, that's it.");
  ASSERT_TRUE(analyzer_->Analyze(text, nullptr));
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    // Written as text:detailed/pos/class with a space after each word, so the expected string ends
    // in a space as well.
    out += word.GetText() + ":" + word.GetAttribute("_detailed_pos") + "/" + word.GetAttribute("pos") + "/" +
           word.GetAttribute("_word_class") + " ";
  }
  // POS from the detailed tag; classes from the POS name ("to", "punc"),
  // the converter ("the"), the piece before "'" ("that's" through "that"),
  // else content ("don't": "don" has no class).
  EXPECT_EQ(out,
            "I:prp/prp/content don't:vb/v/content know:vb/v/content the:dt/dt/det answer:nn/n/content to:to/to/to "
            "it:prp/prp/content ,:punc/punc/punc that's:vbg/v/in it:prp/prp/content .:punc/punc/punc ");
}

// Words written as "text=pron" (syllables "|", phonemes ",", a vowel
// marked by a digit, its stress flag), "text" alone without syllables,
// "#text" a mark word, "/" ending the acoustic phrase after the word before.
StructuredText Words(const std::vector<std::string>& items) {
  StructuredText text;
  std::vector<size_t> ends;
  for (const std::string& item : items) {
    if (item == "/") {
      // Needs a word before it: as the first item the count would be 0 and the subtraction would
      // wrap around. The index is kept and applied after all words are in.
      ends.push_back(text.GetWordCount() - 1);
      continue;
    }
    if (item[0] == '#') {
      text.InsertWord(text.GetWordCount(), item.substr(1), true, false);
      continue;
    }
    const size_t equals = item.find('=');
    StructuredTextWord& word = text.InsertWord(text.GetWordCount(), item.substr(0, equals));
    if (equals == std::string::npos) continue;
    std::string rest = item.substr(equals + 1);
    size_t begin = 0;
    // The "<=" lets a trailing "|" produce an empty last syllable: "k|" gives the syllable k and
    // then one without phonemes, while "k" gives just one.
    while (begin <= rest.size()) {
      const size_t end = std::min(rest.find('|', begin), rest.size());
      StructuredTextSyllable syllable;
      size_t p = begin;
      while (p < end) {
        // Limits the search to the current syllable; otherwise the last phoneme before a "|" would
        // run on to a comma in the next syllable.
        const size_t comma = std::min(rest.find(',', p), end);
        std::string name = rest.substr(p, comma - p);
        std::string type = "c";
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
          // One flag is kept per syllable. For "s,ey1,ow0" it is 1, and the digit of ow is cut off
          // without being stored.
          if (syllable.FindAttribute("_lang_dependent_flag") == nullptr) {  // the first vowel's digit
            syllable.SetAttribute("_lang_dependent_flag", std::string(1, name.back()));
          }
          name.pop_back();
          type = "v";
        }
        syllable.PushBackPhoneme(StructuredTextPhoneme(name, type));
        p = comma + 1;
      }
      word.PushBackSyllable(syllable);
      begin = end + 1;
    }
  }
  for (size_t end : ends) text.SetEndOfAcousticPhrase(text.GetWord(end), true);
  return text;
}

std::string Show(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    out += (i ? " " : "") + std::string(word.IsMark() ? "#" : "") + word.GetText();
    std::string phones;
    for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
      // The first syllable is introduced by "=" and later ones by "|", so a word without syllables
      // prints as its text alone.
      phones += phones.empty() ? "=" : "|";
      for (size_t p = 0; p < syllable.GetPhonemeCount(); ++p) phones += (p ? "," : "") + syllable.GetPhonemes()[p].GetName();
    }
    out += phones;
    // A phrase end after the last word is not printed, so an expected string shows breaks inside
    // the text.
    if (text.IsEndOfAcousticPhrase(word) && i + 1 < text.GetWordCount()) out += " /";
  }
  return out;
}

TEST(EnglishAnalyzerStepsTest, OwnRewriteSteps) {
  using A = EnglishTextAnalyzer;
  struct Case {
    void (*step)(StructuredText&);
    std::vector<std::string> words;
    std::string expected;
  };
  // A blank last mark becomes "." unless a real mark stands before it. "the" changes across a
  // comma mark but not across a phrase end. MergePossessiveS leaves the emptied word in place,
  // hence the trailing space in its expected strings; DeleteEmptyWords is the step that removes
  // such words. Without a spoken word before it, "'s" is left alone.
  const std::vector<Case> cases{
      {A::EnsureSentenceEndMark, {"a=x", "b=y"}, "a=x b=y #."},
      {A::EnsureSentenceEndMark, {"a=x", "#!"}, "a=x #!"},
      {A::EnsureSentenceEndMark, {"a=x", "# "}, "a=x #."},
      {A::EnsureSentenceEndMark, {"a=x", "# ! ", "#  "}, "a=x #! #"},
      {A::EnsureSentenceEndMark, {}, ""},
      {A::ReflectTheBeforeVowel, {"the=dh,ax0", "apple=ae1|p,ax0,l", "#."}, "the=dh,iy apple=ae|p,ax,l #."},
      {A::ReflectTheBeforeVowel, {"The=dh,ax0", "cat=k,ae1,t", "#."}, "The=dh,ax cat=k,ae,t #."},
      {A::ReflectTheBeforeVowel, {"the=dh,ax0", "#,", "apple=ae1", "#."}, "the=dh,iy #, apple=ae #."},
      {A::ReflectTheBeforeVowel, {"the=dh,ax0", "/", "apple=ae1", "#."}, "the=dh,ax / apple=ae #."},
      {A::ReflectTheBeforeVowel, {"the=dh,ax0"}, "the=dh,ax"},
      {A::MergePossessiveS, {"John=jh,aa1,n", "'s=z"}, "John's=jh,aa,n,z "},
      {A::MergePossessiveS, {"Chris=k,r,ih1,s", "'S=z"}, "Chris's=k,r,ih,s|ih,z "},
      {A::MergePossessiveS, {"'s=z", "cat=k,ae1,t"}, "'s=z cat=k,ae,t"},
      {A::MergePossessiveS, {"#,", "'s=z"}, "#, 's=z"},
      {A::DeleteEmptyWords, {"a=x", "", "", "b=y", ""}, "a=x b=y"},
  };
  for (const Case& c : cases) {
    StructuredText text = Words(c.words);
    c.step(text);
    std::string joined;
    // The joined input is the failure message, since the cases have no names.
    for (const std::string& w : c.words) joined += w + " ";
    EXPECT_EQ(Show(text), c.expected) << joined;
  }
}

TEST(EnglishAnalyzerStepsTest, PronunciationTextsCarryTheStressDigits) {
  StructuredText text = Words({"a=hh,ax0|l,ow3", "b=s,ey1,ow0", "c=k|", "d"});
  text.GetWord(3).SetAttribute("pronunciation", "given");
  // Flag 3 is written as digit 1, flag 1 as digit 2 and flag 0 as 0. The digit goes to the first
  // vowel of the syllable, so ow in "s,ey1,ow0" gets 0.
  EnglishTextAnalyzer::BuildPronunciationAttributes(text);
  EXPECT_EQ(text.GetWord(0).GetAttribute("pronunciation"), "hh,ax0|l,ow1");
  EXPECT_EQ(text.GetWord(1).GetAttribute("pronunciation"), "s,ey2,ow0");  // secondary, later vowel 0
  EXPECT_EQ(text.GetWord(2).GetAttribute("pronunciation"), "k");          // empty syllable skipped
  EXPECT_EQ(text.GetWord(3).GetAttribute("pronunciation"), "given");
  // A flag that is not a number raises an exception. The pronunciation left by the first call is
  // emptied so that word 0 has to be built again.
  text.GetWord(0).GetSyllables()[0].SetAttribute("_lang_dependent_flag", "x");
  text.GetWord(0).SetAttribute("pronunciation", "");
  EXPECT_THROW(EnglishTextAnalyzer::BuildPronunciationAttributes(text), std::invalid_argument);
}

// Words of the word list written in capitals that the lexicon lacks are
// spelled: the letters' entries of the CMU lexicon (P p iy, C s iy, ...) one
// after the other, the last one stressed; one that the lexicon holds in
// lower case (AIDS) keeps its entry.
TEST(EnglishInitialismsTest, CapitalWordsOfTheListAreSpelledFromTheLetters) {
  const std::vector<english_data::LexiconEntry> lexicon = {
      {"p", "", "p,iy1"}, {"c", "", "s,iy1"}, {"w", "", "d,ah1|b,ax0|l,y,uw0"}, {"aids", "", "ey1,d,z"}};
  // PCX is dropped because the lexicon has no entry for x, Pc because it is not all capitals, and
  // C because it is a single letter. CW shows that a carriage return at the line end is ignored.
  const std::vector<english_data::LexiconEntry> spelled =
      english_data::SpelledInitialisms(lexicon, "PC\nAIDS\nWWW\nPCX\nPc\nC\nCW\r\n");
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& entry : spelled) got.emplace_back(entry.word, entry.value);
  // In each letter but the last, stress 1 is lowered to 2. WWW has nine syllables, and just the
  // seventh, the start of the third w, keeps its 1.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                     {"PC", "p,iy2|s,iy1"},
                     {"WWW", "d,ah2|b,ax0|l,y,uw0|d,ah2|b,ax0|l,y,uw0|d,ah1|b,ax0|l,y,uw0"},
                     {"CW", "s,iy2|d,ah1|b,ax0|l,y,uw0"}}));
}

// Each alone, a sentence that the analysis closes with a full stop.
TEST_F(EnglishAnalyzerTest, InitialismsAreSpelled) {
  // Show prints no stress digits, so this checks the phonemes and syllables. HTML gives four
  // syllables, one per letter, while AIDS comes out as the single syllable of the ordinary word.
  const std::pair<const char*, const char*> cases[] = {
      {"PC", "PC=p,iy|s,iy #."},       {"HTML", "HTML=ey,ch|t,iy|eh,m|eh,l #."}, {"CPU", "CPU=s,iy|p,iy|y,uw #."},
      {"USB", "USB=y,uw|eh,s|b,iy #."}, {"IBM", "IBM=ay|b,iy|eh,m #."},           {"AIDS", "AIDS=ey,d,z #."},
  };
  for (const auto& [word, expected] : cases) {
    StructuredText text = Raw(word);
    ASSERT_TRUE(analyzer_->Analyze(text, nullptr)) << word;
    EXPECT_EQ(Show(text), expected) << word;
  }
}

}  // namespace
}  // namespace plloquen2

// The named Japanese layout and the HTS English layout from hand-built
// analysed texts, checked field by field; every label parses back through
// the analyzer of its own template into the fields that were written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "label/hts_english_label_data.h"
#include "label/hts_japanese_label_data.h"
#include "label/japanese_loquen_label_data.h"
#include "label/label_analyzer.h"
#include "label/label_context_extractor.h"
#include "label/label_templates.h"
#include "label/label_writer.h"
#include "label/loquen_label_maker.h"
#include "label/loquen_label_structure.h"
#include "label_fixture.h"

namespace plloquen2 {
namespace {

// The field index of each name of the named layout ("PC1", "SYC8", ...);
// "p1" to "p5" are the five phoneme identities.
std::map<std::string, size_t> NamedFields() {
  std::map<std::string, size_t> names;
  for (size_t i = 0; i < 5; ++i) names["p" + std::to_string(i + 1)] = i;
  const std::string t = kLoquenJapaneseLabelTemplate;
  size_t field = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '*') continue;
    if (i > 0 && t[i - 1] == ':') {
      const size_t slash = t.rfind('/', i);
      names[t.substr(slash + 1, i - slash - 2)] = field;
    }
    ++field;
  }
  return names;
}

void ExpectParsesBack(const char* labelTemplate, const AnalyzedLabel& label) {
  LabelAnalyzer analyzer(labelTemplate);
  for (size_t i = 0; i < label.GetSize(); ++i) {
    FixedLengthStringList parsed;
    const std::string line = FillLabelTemplate(labelTemplate, label.GetFields(i));
    ASSERT_TRUE(analyzer.Analyze(line, parsed)) << line;
    EXPECT_TRUE(parsed == label.GetFields(i)) << line;
  }
}

struct Expectation {
  const char* field;
  const char* value;
};

void ExpectFields(const FixedLengthStringList& fields, std::initializer_list<Expectation> expected,
                  const std::map<std::string, size_t>& names, const std::string& what) {
  for (const Expectation& e : expected) {
    ASSERT_EQ(names.count(e.field), 1u) << e.field;
    EXPECT_EQ(fields.Get(names.at(e.field)), e.value) << what << " field " << e.field;
  }
}

class NamedJapaneseLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // はい、そうです。: two accent phrases (types 1 and 4) with a pause between.
    test::BuildJapaneseText(test::LabelFixture("pause.words.txt"), text_);
    text_.GetWord(0).SetAttribute("hl", "hl");
    text_.GetWord(0).SetAttribute("_lang_dependent_attr4", "1");
    ASSERT_EQ(LoquenLabelMaker(LABEL_CATEGORY_LOQUEN_JAPANESE, false).Make(text_, 1, label_).GetCode(), 0);
  }
  StructuredText text_;
  AnalyzedLabel label_;
  const std::map<std::string, size_t> names_ = NamedFields();
};

TEST_F(NamedJapaneseLayout, WritesEveryUnitAroundAPhoneme) {
  ASSERT_EQ(label_.GetSize(), 13u);  // sil h a i pau s o o d e s U sil
  ExpectFields(label_.GetFields(5),
               {{"p1", "i"}, {"p2", "pau"}, {"p3", "s"}, {"p4", "o"}, {"p5", "o"},
                {"PP1", "p"}, {"PP2", "xx"}, {"PP3", "xx"},
                {"PC1", "c"}, {"PC2", "1"}, {"PC3", "2"}, {"PC4", "1"}, {"PC5", "3"}, {"PC6", "1"}, {"PC7", "7"},
                {"PC8", "1"}, {"PC9", "7"}, {"PC10", "v"},
                // the mora before the pause, this mora, the next one
                {"SYP1", "i"}, {"SYP2", "xx"}, {"SYP4", "1"}, {"SYP5", "l"}, {"SYP6", "2"}, {"SYP7", "1"},
                {"SYP8", "2"}, {"SYP9", "1"}, {"SYP10", "1"}, {"SYP11", "2"}, {"SYP12", "1"}, {"SYP13", "0"},
                {"SYC1", "o"}, {"SYC2", "s"}, {"SYC3", "xx"}, {"SYC4", "2"}, {"SYC5", "u"}, {"SYC6", "1"},
                {"SYC7", "2"}, {"SYC8", "1"}, {"SYC9", "4"}, {"SYC10", "-3"}, {"SYC11", "1"}, {"SYC12", "4"},
                {"SYC13", "1"},
                {"SYN1", "o"}, {"SYN2", "xx"}, {"SYN6", "2"}, {"SYN8", "2"}, {"SYN10", "-2"}, {"SYN13", "0"},
                // words
                {"WDP1", "09"}, {"WDP4", "1"}, {"WDP5", "2"}, {"WDP6", "3"},
                {"WDC1", "06"}, {"WDC2", "xx"}, {"WDC4", "xx"}, {"WDC5", "2"}, {"WDC6", "3"}, {"WDC7", "1"},
                {"WDC8", "2"}, {"WDC9", "1"}, {"WDC10", "2"}, {"WDC11", "2"}, {"WDC12", "2"},
                {"WDN1", "10"}, {"WDN2", "7"}, {"WDN3", "2"}, {"WDN5", "2"}, {"WDN6", "4"}, {"WDN7", "2"},
                // accent phrases
                {"LPP1", "2"}, {"LPP2", "1"}, {"LPP3", "1"}, {"LPP4", "0"},
                {"LPC1", "4"}, {"LPC2", "4"}, {"LPC3", "2"}, {"LPC4", "0"}, {"LPC5", "0"}, {"LPC6", "1"},
                {"LPC7", "1"}, {"LPN1", "xx"},
                // acoustic phrases, utterance, paragraph
                {"APP1", "1"}, {"APP2", "2"}, {"APP3", "1"}, {"APP4", "3"},
                {"APC1", "1"}, {"APC2", "4"}, {"APC3", "2"}, {"APC4", "7"}, {"APC5", "2"}, {"APC6", "1"},
                {"APN1", "xx"}, {"UTP1", "xx"}, {"UTN5", "xx"},
                {"UTC1", "2"}, {"UTC2", "2"}, {"UTC3", "6"}, {"UTC4", "3"}, {"UTC5", "10"}, {"UTC6", "1"},
                {"UTC7", "1"}, {"UTC8", "0"}, {"UTC9", "0"},
                {"PARA1", "1"}, {"PARA2", "2"}, {"PARA3", "2"}, {"PARA4", "3"}, {"PARA5", "6"}},
               names_, "s of そ");
}

TEST_F(NamedJapaneseLayout, WritesThePauseBetweenItsNeighbours) {
  ExpectFields(label_.GetFields(4),
               {{"p2", "i"}, {"p3", "pau"}, {"p4", "s"}, {"PP1", "v"}, {"PP2", "1"}, {"PP3", "1"}, {"PC1", "p"},
                {"PC2", "xx"}, {"PC10", "c"}, {"SYP1", "i"}, {"SYC1", "xx"}, {"SYC8", "xx"}, {"SYN1", "o"},
                {"SYN2", "s"}, {"WDP1", "09"}, {"WDC1", "xx"}, {"WDN1", "06"}, {"LPP2", "1"}, {"LPC2", "xx"},
                {"LPN2", "4"}, {"APP2", "2"}, {"APC1", "xx"}, {"APN2", "4"}, {"UTC3", "6"}},
               names_, "pau");
  ExpectFields(label_.GetFields(0),
               {{"p1", "xx"}, {"p2", "xx"}, {"p3", "sil"}, {"p4", "h"}, {"PC1", "s"}, {"SYP1", "xx"},
                {"SYN1", "a"}, {"SYN5", "h"}, {"WDN1", "09"}, {"LPN2", "1"}},
               names_, "leading sil");
  EXPECT_EQ(label_.GetLanguage(4), 0);
  EXPECT_EQ(label_.GetLanguage(5), 1);
}

TEST_F(NamedJapaneseLayout, LabelsParseBackIntoTheirFields) {
  ExpectParsesBack(kLoquenJapaneseLabelTemplate, label_);
}

TEST(NamedJapaneseLayoutAccents, FollowTheWordsHighLowWhenThePhraseHasNoAccentType) {
  // The accent type comes from "_lang_dependent_attr1" of the accent phrase;
  // without it, from the last fall of the words' "hl".
  StructuredText text;
  test::BuildJapaneseText(test::LabelFixture("flat.words.txt"), text);
  for (size_t p = 0; p < text.GetLinguisticPhraseCount(); ++p) text.GetLinguisticPhrase(p).ClearAttributes();
  text.GetWord(0).SetAttribute("hl", "lhhh");
  text.GetWord(1).SetAttribute("hl", "h");
  text.GetWord(2).SetAttribute("hl", "h");
  text.GetWord(3).SetAttribute("hl", "l");
  JapaneseLoquenLabelData data;
  data.Analyze(text);
  ASSERT_EQ(data.GetLinguisticPhrases().size(), 2u);
  EXPECT_EQ(data.GetAccentType(0), 0);  // lhhhh: flat
  EXPECT_EQ(data.GetAccentType(1), 1);  // hl: a fall after the first mora
  EXPECT_EQ(data.GetPositionFromNucleus(0), -4);
  EXPECT_EQ(data.GetPositionFromNucleus(5), 0);
  EXPECT_EQ(data.GetJapaneseSyllable(0).GetHighLowType(), "l");
  EXPECT_EQ(data.GetJapaneseSyllable(1).GetHighLowType(), "h");
}

// The words' high/low marks decide the accent type of both Japanese layouts
// when every letter after the first is decided; the phrase's
// "_lang_dependent_attr1" serves otherwise. 友達が (5 morae) | 来た.
TEST(JapaneseLayoutAccents, FollowTheDecidedHighLowBeforeThePhraseAttribute) {
  struct Case {
    const char* tomodachi;
    const char* ga;
    const char* attribute;
    const char* f2;    // HTS: flat written as the mora count
    const char* lpc2;  // named layout: 0 for flat
  };
  const Case cases[] = {
      {"lhhl", "l", "0", "3", "3"},  // a fall after the third mora wins over the attribute
      {"uhhl", "l", "0", "3", "3"},  // the first mark may be undecided
      {"lhul", "l", "2", "2", "2"},  // an undecided mark later: the attribute
      {"lhul", "l", "", "5", "0"},   // neither: flat
      {"lhhh", "h", "2", "5", "0"},  // flat marks
      {"hlll", "l", "0", "1", "1"},
      {"lhhl", "", "2", "2", "2"},   // a word without marks leaves the phrase undecided
      {"lhh", "h", "2", "2", "2"},   // marks shorter than their word: undecided, the attribute
  };
  const auto fields = NamedFields();
  for (const Case& c : cases) {
    StructuredText text;
    test::BuildJapaneseText(test::LabelFixture("flat.words.txt"), text);
    text.GetWord(0).SetAttribute("hl", c.tomodachi);
    text.GetWord(1).SetAttribute("hl", c.ga);
    text.GetLinguisticPhrase(0).SetAttribute("_lang_dependent_attr1", c.attribute);
    AnalyzedLabel hts, named;
    ASSERT_EQ(LoquenLabelMaker(LABEL_CATEGORY_HTS_JAPANESE, false).Make(text, 1, hts).GetCode(), 0);
    ASSERT_EQ(LoquenLabelMaker(LABEL_CATEGORY_LOQUEN_JAPANESE, false).Make(text, 1, named).GetCode(), 0);
    const std::string what = std::string(c.tomodachi) + "+" + c.ga + " attribute \"" + c.attribute + "\"";
    EXPECT_EQ(hts.GetFields(1).Get(23), c.f2) << what;  // f2 at the first phoneme
    EXPECT_EQ(named.GetFields(1).Get(fields.at("LPC2")), c.lpc2) << what;
  }
}

TEST(LoquenLabelStructure, WritesOnlyPhonemeFieldsOrLeavesTheEdgesOutOnRequest) {
  StructuredText text;
  test::BuildJapaneseText(test::LabelFixture("pause.words.txt"), text);
  JapaneseLoquenLabelData data;
  data.Analyze(text);
  LoquenLabelStructure structure;
  structure.Set(data);
  JapaneseLoquenLabelWriter writer;
  AnalyzedLabel phonemeOnly;
  structure.WriteLabel(writer, phonemeOnly, true, false, 1);
  ASSERT_EQ(phonemeOnly.GetSize(), 11u);  // no edge silences
  const auto names = NamedFields();
  const FixedLengthStringList& first = phonemeOnly.GetFields(0);
  EXPECT_EQ(first.Get(names.at("p2")), "sil");  // the silence is still a neighbour
  EXPECT_EQ(first.Get(names.at("p3")), "h");
  EXPECT_EQ(first.Get(names.at("PC4")), "1");
  for (const char* unitField : {"SYC1", "WDC1", "LPC1", "APC1", "UTC1", "PARA1"}) {
    EXPECT_EQ(first.Get(names.at(unitField)), "xx") << unitField;
  }
}

TEST(LoquenLabelStructure, WritesOnlyTheFieldsAWriterKeeps) {
  StructuredText text;
  test::BuildJapaneseText(test::LabelFixture("pause.words.txt"), text);
  JapaneseLoquenLabelData data;
  data.Analyze(text);
  LoquenLabelStructure structure;
  structure.Set(data);
  JapaneseLoquenLabelWriter writer;
  AnalyzedLabel full;
  structure.WriteLabel(writer, full, false, true, 1);
  const auto names = NamedFields();
  // Shorter than the layout (WDC1 is the last field it names): the rest is not kept.
  std::vector<bool> kept(std::max(names.at("SYC8"), names.at("WDC1")) + 1, false);
  kept[2] = true;                                       // p3
  kept[names.at("WDC1")] = true;
  kept[names.at("SYC8")] = true;
  writer.KeepOnly(kept);
  AnalyzedLabel some;
  structure.WriteLabel(writer, some, false, true, 1);
  ASSERT_EQ(some.GetSize(), full.GetSize());
  for (size_t e = 0; e < full.GetSize(); ++e) {
    const FixedLengthStringList& fields = some.GetFields(e);
    ASSERT_EQ(fields.GetSize(), full.GetFields(e).GetSize());
    for (size_t i = 0; i < fields.GetSize(); ++i) {
      EXPECT_EQ(fields.Get(i), i < kept.size() && kept[i] ? full.GetFields(e).Get(i) : "") << "entry " << e << " field " << i;
    }
  }
  writer.KeepOnly({});
  AnalyzedLabel again;
  structure.WriteLabel(writer, again, false, true, 1);
  for (size_t e = 0; e < full.GetSize(); ++e) EXPECT_TRUE(again.GetFields(e) == full.GetFields(e)) << "entry " << e;
}

// A label long enough to be written on several threads is the label one
// writer writes entry by entry, in both Japanese layouts.
TEST(LoquenLabelMaker, WritesALongLabelAsOneWriterDoes) {
  // Acoustic phrases of their own too: pauses between them.
  std::string words;
  for (const char* name : {"weather", "pause"}) {
    std::ifstream in(test::LabelFixture(std::string(name) + ".words.txt"));
    words.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    words += "\n";
  }
  test::TempDir dir;
  std::string repeated;
  for (int i = 0; i < 300; ++i) repeated += words;
  test::WriteFileBytes(dir / "long.words.txt", repeated);
  StructuredText text;
  test::BuildJapaneseText(dir / "long.words.txt", text);
  for (size_t w = 0; w < text.GetWordCount(); w += 3) text.GetWord(w).SetAttribute("hl", w % 2 ? "hl" : "lhh");
  for (int category : {LABEL_CATEGORY_LOQUEN_JAPANESE, LABEL_CATEGORY_HTS_JAPANESE}) {
    AnalyzedLabel made;
    ASSERT_EQ(LoquenLabelMaker(category, false).Make(text, 1, made).GetCode(), 0);
    ASSERT_GT(made.GetSize(), 3u * 2048u);
    AnalyzedLabel written;
    if (category == LABEL_CATEGORY_LOQUEN_JAPANESE) {
      JapaneseLoquenLabelData data;
      data.Analyze(text);
      LoquenLabelStructure structure;
      structure.Set(data);
      JapaneseLoquenLabelWriter writer;
      structure.WriteLabel(writer, written, false, true, 1);
    } else {
      HtsJapaneseLabelData data;
      data.Analyze(text);
      LoquenLabelStructure structure;
      structure.Set(data);
      HtsJapaneseLabelWriter writer;
      structure.WriteLabel(writer, written, false, true, 1);
    }
    ASSERT_EQ(made.GetSize(), written.GetSize()) << category;
    // The maker says the values are unset, and every entry's are.
    EXPECT_TRUE(made.HasUnsetValues()) << category;
    const AnalyzedLabel::Entry unset;
    for (size_t e = 0; e < made.GetSize(); ++e) {
      ASSERT_TRUE(made.GetFields(e) == written.GetFields(e)) << category << " entry " << e;
      ASSERT_EQ(made.GetLanguage(e), written.GetLanguage(e)) << category << " entry " << e;
      ASSERT_TRUE(made.GetBeginTime(e) == unset.time.begin && made.GetEndTime(e) == unset.time.end &&
                  made.GetDuration(e) == unset.duration && made.GetPitch(e) == unset.pitch)
          << category << " entry " << e;
    }
  }
}

// A made label's values stay unset only until something may change an
// entry (the copy made before keeps its word); the word goes with the
// entries when they move.
TEST(AnalyzedLabel, SaysItsValuesAreUnsetOnlyUntilAnEntryMayChange) {
  StructuredText text;
  test::BuildJapaneseText(test::LabelFixture("weather.words.txt"), text);
  auto make = [&] {
    AnalyzedLabel label;
    EXPECT_EQ(LoquenLabelMaker(LABEL_CATEGORY_LOQUEN_JAPANESE, false).Make(text, 1, label).GetCode(), 0);
    EXPECT_GT(label.GetSize(), 2u);
    return label;
  };
  const std::vector<std::pair<const char*, std::function<void(AnalyzedLabel&)>>> changes = {
      {"SetValues", [](AnalyzedLabel& label) { label.SetValues(0, 1, {0.0, 0.1}, 3.0, 10.0); }},
      {"GetEntry", [](AnalyzedLabel& label) { label.GetEntry(1).pitch = 5.0; }},
      {"GetEntries", [](AnalyzedLabel& label) { label.GetEntries()[1].duration = 2.0; }},
      {"Add", [](AnalyzedLabel& label) { label.Add(AnalyzedLabel::Entry{{}, 1, {0.0, 0.1}, 2.0, 0.0}); }},
      {"Swap", [](AnalyzedLabel& label) {
         std::vector<AnalyzedLabel::Entry> entries(2);
         entries[0].time = {0.0, 0.1};
         label.Swap(entries);
       }},
      {"Clear", [](AnalyzedLabel& label) { label.Clear(); }},
  };
  for (const auto& [name, change] : changes) {
    AnalyzedLabel label = make();
    ASSERT_TRUE(label.HasUnsetValues()) << name;
    const AnalyzedLabel copy(label);
    change(label);
    EXPECT_FALSE(label.HasUnsetValues()) << name;
    EXPECT_TRUE(copy.HasUnsetValues()) << name;
  }
  AnalyzedLabel made = make();
  AnalyzedLabel moved(std::move(made));
  EXPECT_TRUE(moved.HasUnsetValues());
  AnalyzedLabel swapped;
  swapped.Swap(moved);
  EXPECT_TRUE(swapped.HasUnsetValues());
  EXPECT_FALSE(moved.HasUnsetValues());
  AnalyzedLabel assigned;
  assigned = std::move(swapped);
  EXPECT_TRUE(assigned.HasUnsetValues());
  EXPECT_FALSE(swapped.HasUnsetValues());
}

// A writer that goes on from entry to entry keeps a unit's fields from the
// entry before only where that entry had the same units: every entry it
// writes is the entry a new writer writes alone, with edge silences and
// without, and with a writer of only some fields.
TEST(LoquenLabelStructure, WritesEachEntryOnFromTheOneBeforeAsAlone) {
  test::TempDir dir;
  std::string words;
  for (int round = 0; round < 2; ++round) {
    for (const char* fixture : {"pause.words.txt", "weather.words.txt", "question.words.txt", "flat.words.txt"}) {
      std::ifstream in(test::LabelFixture(fixture));
      words.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      words += "\n";
    }
  }
  test::WriteFileBytes(dir / "mixed.words.txt", words);
  StructuredText text;
  test::BuildJapaneseText(dir / "mixed.words.txt", text);
  JapaneseLoquenLabelData data;
  data.Analyze(text);
  LoquenLabelStructure structure;
  structure.Set(data);
  const size_t count = structure.GetEntries().size();
  ASSERT_GT(count, 100u);
  std::vector<bool> some(144, false);
  for (size_t i = 0; i < some.size(); i += 5) some[i] = true;
  for (const bool keepSome : {false, true}) {
    JapaneseLoquenLabelWriter writer;
    if (keepSome) writer.KeepOnly(some);
    for (const bool edges : {true, false}) {
      AnalyzedLabel label;
      structure.WriteLabel(writer, label, false, edges, 1);
      size_t e = 0;
      for (size_t i = 0; i < count; ++i) {
        const LoquenLabelStructure::EntryKind kind = structure.GetEntry(i).kind;
        if (!edges && (kind == LoquenLabelStructure::EntryKind::kLeadingSilence ||
                       kind == LoquenLabelStructure::EntryKind::kFinalSilence)) {
          continue;
        }
        JapaneseLoquenLabelWriter alone;
        if (keepSome) alone.KeepOnly(some);
        FixedLengthStringList fields;
        structure.WriteFields(alone, i, false, fields);
        ASSERT_LT(e, label.GetSize());
        ASSERT_TRUE(label.GetFields(e) == fields) << "entry " << i << (keepSome ? " some fields" : "");
        ++e;
      }
      EXPECT_EQ(e, label.GetSize());
    }
  }
}

// A category comes over to the next entry only after a written entry, from
// the same units, and only when the writer goes on (not after a Reset).
TEST(CategoryLabelWriter, CarriesACategoryOnlyFromTheWrittenEntryOfTheSameUnits) {
  JapaneseLoquenLabelWriter writer;
  FixedLengthStringList fields;
  writer.Reset();
  EXPECT_FALSE(writer.Carry('s', {1, 2, 3}));
  writer.Set('s', 1, "a");
  writer.SetNumber('s', 4, 2);
  writer.SetNumber('s', 6, 12345);
  writer.Set('p', 3, "k");
  writer.Write(fields);
  EXPECT_EQ(fields.Get(18 + 5), "12345");  // s6 after the 18 phoneme fields
  writer.ResetForNextEntry();
  EXPECT_TRUE(writer.Carry('s', {1, 2, 3}));
  EXPECT_EQ(writer.Get('s', 6), "12345");
  EXPECT_FALSE(writer.Carry('w', {1, 2, 3}));  // no word fields were set from these units
  EXPECT_EQ(writer.Get('s', 1), "a");
  EXPECT_EQ(writer.Get('s', 4), "2");
  EXPECT_EQ(writer.Get('s', 2), "xx");
  EXPECT_EQ(writer.Get('p', 3), "xx");  // another category goes back to the default
  writer.Write(fields);
  // Carried twice over, then other units.
  writer.ResetForNextEntry();
  EXPECT_TRUE(writer.Carry('s', {1, 2, 3}));
  EXPECT_EQ(writer.Get('s', 1), "a");
  writer.Write(fields);
  writer.ResetForNextEntry();
  EXPECT_FALSE(writer.Carry('s', {1, 2, 4}));
  EXPECT_EQ(writer.Get('s', 1), "xx");
  writer.Set('s', 1, "b");
  writer.Write(fields);
  // Not after an entry left unwritten, nor after a Reset.
  writer.ResetForNextEntry();
  writer.ResetForNextEntry();
  EXPECT_FALSE(writer.Carry('s', {1, 2, 4}));
  writer.Set('s', 1, "c");
  writer.Write(fields);
  writer.Reset();
  EXPECT_FALSE(writer.Carry('s', {1, 2, 4}));
  EXPECT_EQ(writer.Get('s', 1), "xx");
  EXPECT_FALSE(writer.Carry('?', {0, 0, 0}));  // a letter of no category
}

// A long label is handed back before all its fields are written: it needs
// nothing more of the analysed text once the analysis has read it (gone at
// once here, when Make says the text was read), and a word attribute too
// long for a field still fails Make itself, leaving the label as it was.
TEST(LoquenLabelMaker, HandsALongLabelBackIndependentOfItsText) {
  std::ifstream in(test::LabelFixture("weather.words.txt"));
  const std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  test::TempDir dir;
  std::string repeated;
  for (int i = 0; i < 400; ++i) repeated += words + "\n";
  test::WriteFileBytes(dir / "long.words.txt", repeated);
  auto text = std::make_unique<StructuredText>();
  test::BuildJapaneseText(dir / "long.words.txt", *text);
  AnalyzedLabel written;
  {
    JapaneseLoquenLabelData data;
    data.Analyze(*text);
    LoquenLabelStructure structure;
    structure.Set(data);
    JapaneseLoquenLabelWriter writer;
    structure.WriteLabel(writer, written, false, true, 1);
  }
  ASSERT_GT(written.GetSize(), 3u * 2048u);

  LoquenLabelMaker maker(LABEL_CATEGORY_LOQUEN_JAPANESE, false);
  AnalyzedLabel made;
  // The text is changed and then destroyed before the label's fields are
  // written.
  int reads = 0;
  auto changeAndDestroy = [&] {
    ++reads;
    for (size_t w = 0; w < text->GetWordCount(); ++w) {
      text->GetWord(w).SetAttribute("_word_class", "changed");
      for (StructuredText::Syllable& syllable : text->GetWord(w).GetSyllables()) {
        for (StructuredText::Phoneme& phoneme : syllable.GetPhonemes()) phoneme.SetName("changed");
      }
    }
    text.reset();
  };
  const StructuredText& read = *text;
  ASSERT_EQ(maker.Make(read, 1, made, changeAndDestroy).GetCode(), 0);
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(made.GetSize(), written.GetSize());
  for (size_t e = made.GetSize(); e-- > 0;) {
    ASSERT_TRUE(made.GetFields(e) == written.GetFields(e)) << "entry " << e;
    ASSERT_EQ(made.GetLanguage(e), written.GetLanguage(e)) << "entry " << e;
  }

  StructuredText tooLong;
  test::BuildJapaneseText(dir / "long.words.txt", tooLong);
  tooLong.GetWord(tooLong.GetWordCount() / 2).SetAttribute("_word_class", std::string(33, 'x'));
  EXPECT_THROW(maker.Make(tooLong, 1, made), std::length_error);
  ASSERT_EQ(made.GetSize(), written.GetSize());
  EXPECT_TRUE(made.GetFields(made.GetSize() / 2) == written.GetFields(written.GetSize() / 2));
}

// The named Japanese layout's data under another type: its syllables are
// made one after the other, as a derived layout's are.
class OneByOneJapaneseData : public JapaneseLoquenLabelData {};

// A long text with acoustic phrases, mark words and a mora without
// phonemes, for the units made side by side.
void BuildLongPhrasedText(StructuredText& text) {
  std::string words;
  for (const char* fixture : {"weather.words.txt", "pause.words.txt", "question.words.txt"}) {
    std::ifstream in(test::LabelFixture(fixture));
    words += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) + "\n";
  }
  words += "空 02 xx xx s,o||r,a 0 pause\n";
  test::TempDir dir;
  std::string repeated;
  for (int i = 0; i < 400; ++i) repeated += words;
  test::WriteFileBytes(dir / "long.words.txt", repeated);
  test::BuildJapaneseText(dir / "long.words.txt", text);
  for (size_t w = 0; w < text.GetWordCount(); w += 3) text.GetWord(w).SetAttribute("hl", w % 2 ? "hl" : "lhh");
}

template <class Unit>
void ExpectSameUnits(const std::vector<Unit>& made, const std::vector<Unit>& expected, const char* level) {
  ASSERT_EQ(made.size(), expected.size()) << level;
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(std::memcmp(&made[i], &expected[i], sizeof(Unit)), 0) << level << " " << i;
  }
}

// A long text's syllables made in ranges side by side are those made one
// after the other, with the same words, phrases and places.
TEST(JapaneseLoquenLabelData, MakesALongTextsUnitsSideBySideAsInOrder) {
  StructuredText text;
  BuildLongPhrasedText(text);
  JapaneseLoquenLabelData data;
  data.Analyze(text);
  OneByOneJapaneseData expected;
  expected.Analyze(text);
  ASSERT_GT(data.GetWords().size(), 8u * 256u);
  ExpectSameUnits(data.GetWords(), expected.GetWords(), "word");
  ExpectSameUnits(data.GetLinguisticPhrases(), expected.GetLinguisticPhrases(), "linguistic phrase");
  ExpectSameUnits(data.GetAcousticPhrases(), expected.GetAcousticPhrases(), "acoustic phrase");
  ExpectSameUnits(data.GetUtterances(), expected.GetUtterances(), "utterance");
  ASSERT_EQ(data.GetSyllables().size(), expected.GetSyllables().size());
  for (size_t s = 0; s < data.GetSyllables().size(); ++s) {
    const auto& made = data.GetJapaneseSyllable(s);
    const auto& one = expected.GetJapaneseSyllable(s);
    ASSERT_EQ(&made.GetSource(), &one.GetSource()) << s;
    EXPECT_EQ(made.GetVowel() + made.GetPrecedingConsonant() + made.GetFollowingConsonant() + made.GetHighLowType(),
              one.GetVowel() + one.GetPrecedingConsonant() + one.GetFollowingConsonant() + one.GetHighLowType())
        << s;
    EXPECT_EQ(data.GetWordOfSyllable(s), expected.GetWordOfSyllable(s)) << s;
    EXPECT_EQ(data.GetFirstPhonemeOfSyllable(s), expected.GetFirstPhonemeOfSyllable(s)) << s;
    ASSERT_EQ(made.GetPhonemes().size(), one.GetPhonemes().size()) << s;
    for (size_t p = 0; p < made.GetPhonemes().size(); ++p) {
      EXPECT_EQ(made.GetPhonemes()[p]->GetName(), one.GetPhonemes()[p]->GetName()) << s;
    }
  }
  AnalyzedLabel label;
  AnalyzedLabel oneByOne;
  for (auto [source, out] : {std::pair<const BaseLabelData*, AnalyzedLabel*>{&data, &label}, {&expected, &oneByOne}}) {
    LoquenLabelStructure structure;
    structure.Set(*source);
    JapaneseLoquenLabelWriter writer;
    structure.WriteLabel(writer, *out, false, true, 1);
  }
  ASSERT_EQ(label.GetSize(), oneByOne.GetSize());
  for (size_t e = 0; e < label.GetSize(); ++e) ASSERT_TRUE(label.GetFields(e) == oneByOne.GetFields(e)) << e;
}

// A long text's words and phrases are worked out in ranges side by side:
// each copy of a short text in it gets the high/low types and accent types
// the short text gets alone, the copies at the ranges' edges too.
TEST(JapaneseLoquenLabelData, WorksOutALongTextsAccentsAsThoseOfEachCopy) {
  std::string words;
  for (const char* fixture : {"weather.words.txt", "question.words.txt", "flat.words.txt"}) {
    std::ifstream in(test::LabelFixture(fixture));
    words += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) + "\n";
  }
  test::TempDir dir;
  test::WriteFileBytes(dir / "one.words.txt", words);
  std::string repeated;
  for (int i = 0; i < 300; ++i) repeated += words;
  test::WriteFileBytes(dir / "long.words.txt", repeated);
  StructuredText one;
  test::BuildJapaneseText(dir / "one.words.txt", one);
  StructuredText text;
  test::BuildJapaneseText(dir / "long.words.txt", text);
  // Marks that differ from word to word of a copy (some too short for their
  // word, some none), the same in every copy.
  const char* const marks[] = {"hl", "lhh", "", "lh", "hll", "l"};
  const size_t perCopy = one.GetWordCount();
  ASSERT_EQ(text.GetWordCount(), 300 * perCopy);
  for (size_t w = 0; w < text.GetWordCount(); ++w) {
    const char* mark = marks[(w % perCopy) * 5 % std::size(marks)];
    if (*mark != '\0') text.GetWord(w).SetAttribute("hl", mark);
    if (w < perCopy && *mark != '\0') one.GetWord(w).SetAttribute("hl", mark);
  }
  JapaneseLoquenLabelData data;
  data.Analyze(text);
  JapaneseLoquenLabelData alone;
  alone.Analyze(one);
  const size_t phrases = alone.GetLinguisticPhrases().size();
  const size_t syllables = alone.GetSyllables().size();
  ASSERT_EQ(data.GetLinguisticPhrases().size(), 300 * phrases);
  ASSERT_GT(data.GetLinguisticPhrases().size(), 8u * 256u);
  ASSERT_EQ(data.GetSyllables().size(), 300 * syllables);
  EXPECT_TRUE(data.TextsFitFields());
  for (size_t l = 0; l < data.GetLinguisticPhrases().size(); ++l) {
    ASSERT_EQ(data.GetAccentType(l), alone.GetAccentType(l % phrases)) << "phrase " << l;
  }
  for (size_t s = 0; s < data.GetSyllables().size(); ++s) {
    ASSERT_EQ(data.GetJapaneseSyllable(s).GetHighLowType(), alone.GetJapaneseSyllable(s % syllables).GetHighLowType())
        << "syllable " << s;
  }
}

// The neighbours of a long structure against their definition: a
// phoneme's previous unit is the nearest one before it other than its own,
// a silence's or a pause's the nearest one before it; the next ones alike.
TEST(LoquenLabelStructure, LinksALongTextsNeighboursByTheirDefinition) {
  using S = LoquenLabelStructure;
  StructuredText text;
  BuildLongPhrasedText(text);
  JapaneseLoquenLabelData data;
  data.Analyze(text);
  S structure;
  structure.Set(data);
  const auto& entries = structure.GetEntries();
  ASSERT_GT(entries.size(), 4u * 4096u);
  size_t pauses = 0;
  auto nearest = [&](size_t i, int level, std::ptrdiff_t step) {
    const size_t own = entries[i].current[level];
    for (auto j = static_cast<std::ptrdiff_t>(i) + step; j >= 0 && static_cast<size_t>(j) < entries.size(); j += step) {
      const size_t unit = entries[static_cast<size_t>(j)].current[level];
      if (unit != S::kNone && unit != own) return unit;
    }
    return S::kNone;
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const S::Entry& entry = entries[i];
    pauses += entry.kind == S::EntryKind::kPause ? 1 : 0;
    ASSERT_EQ(entry.kind == S::EntryKind::kPhoneme, entry.current[S::kSyllable] != S::kNone) << i;
    if (entry.kind == S::EntryKind::kPhoneme) {
      EXPECT_EQ(entry.phoneme, data.GetSyllables()[entry.current[S::kSyllable]]->GetPhonemes()[entry.phonemeInSyllable]);
    }
    for (int level = 0; level < S::kLevelCount; ++level) {
      ASSERT_EQ(entry.previous[level], nearest(i, level, -1)) << "entry " << i << " level " << level;
      ASSERT_EQ(entry.next[level], nearest(i, level, 1)) << "entry " << i << " level " << level;
    }
  }
  EXPECT_EQ(pauses + 1, data.GetAcousticPhrases().size());
}

TEST(LoquenLabelStructure, GivesAnEmptyTextNoEntries) {
  StructuredText text;
  text.InsertWord(0, "。", true, false);
  AnalyzedLabel label;
  for (int category : {3, 4, 5}) {
    ASSERT_EQ(LoquenLabelMaker(category, false).Make(text, 1, label).GetCode(), 0);
    EXPECT_EQ(label.GetSize(), 0u) << category;
  }
}

// "Hello, world." with stress marks, a pause and an end tone on the second phrase.
void BuildEnglishText(StructuredText& text) {
  auto syllable = [](std::initializer_list<std::pair<const char*, const char*>> phonemes, const char* stress) {
    StructuredText::Syllable s;
    for (const auto& [name, type] : phonemes) s.PushBackPhoneme(StructuredText::Phoneme(name, type));
    s.SetAttribute("_stress_accent", stress);
    return s;
  };
  StructuredText::Word& hello = text.InsertWord(0, "hello", false, false);
  hello.SetAttribute("_word_class", "content");
  hello.PushBackSyllable(syllable({{"hh", "c"}, {"ax", "v"}}, "0"));
  hello.PushBackSyllable(syllable({{"l", "c"}, {"ow", "v"}}, "3"));
  text.InsertWord(1, ",", true, false);
  StructuredText::Word& world = text.InsertWord(2, "world", false, false);
  world.SetAttribute("_word_class", "content");
  world.PushBackSyllable(syllable({{"w", "c"}, {"er", "v"}, {"l", "c"}, {"d", "c"}}, "1"));
  text.InsertWord(3, ".", true, false);
  text.SetEndOfAcousticPhrase(text.GetWord(1), true);
  text.GetAcousticPhrase(1).SetAttribute("_lang_dependent_attr1", "L-L%");
}

TEST(HtsEnglishLayout, WritesSyllablesWordsAndPhrases) {
  StructuredText text;
  BuildEnglishText(text);
  AnalyzedLabel label;
  ASSERT_EQ(LoquenLabelMaker(LABEL_CATEGORY_HTS_ENGLISH, false).Make(text, 2, label).GetCode(), 0);
  ASSERT_EQ(label.GetSize(), 11u);  // sil hh ax l ow pau w er l d sil
  LabelAnalyzer analyzer(kHtsEnglishLabelTemplate);
  auto expect = [&](size_t entry, const char* line) {
    FixedLengthStringList reference;
    ASSERT_TRUE(analyzer.Analyze(line, reference)) << line;
    for (size_t f = 0; f < reference.GetSize(); ++f) {
      EXPECT_EQ(label.GetFields(entry).Get(f), reference.Get(f)) << "entry " << entry << " field " << f << "\n  " << line;
    }
  };
  // "l" of hello: primary stress (3) makes the syllable stressed and accented.
  expect(3, "hh^ax-l+ow=pau@1_2/A:0_0_2/B:1-1-2@2-1&2-1#0-0$0-0!0-0;0-0|ow/C:1+0+4/D:xx_xx"
            "/E:content+2@1+1&0+0#0+0/F:content_1/G:xx_xx/H:2=1^1=2|NONE/I:1=1/J:3+2-2");
  // "hh": the syllable after it is stressed one place on.
  expect(1, "xx^sil-hh+ax=l@1_2/A:xx_xx_xx/B:0-0-2@1-2&1-2#0-1$0-1!0-1;0-1|ax/C:1+1+2/D:xx_xx"
            "/E:content+2@1+1&0+0#0+0/F:content_1/G:xx_xx/H:2=1^1=2|NONE/I:1=1/J:3+2-2");
  // "w" of world: secondary stress (1) is stressed but not accented.
  expect(6, "ow^pau-w+er=l@1_4/A:1_1_2/B:1-0-4@1-1&1-1#0-0$0-0!0-0;0-0|er/C:xx+xx+xx/D:content_2"
            "/E:content+1@1+1&0+0#0+0/F:xx_xx/G:2_1/H:1=1^2=1|L-L%/I:xx=xx/J:3+2-2");
  // the pause sees the units on both sides
  expect(5, "l^ow-pau+w=er@xx_xx/A:1_1_2/B:xx-xx-xx@xx-xx&xx-xx#xx-xx$xx-xx!xx-xx;xx-xx|xx/C:1+0+4"
            "/D:content_2/E:xx+xx@xx+xx&xx+xx#xx+xx/F:content_1/G:2_1/H:xx=xx^xx=xx|xx/I:1=1/J:3+2-2");
  EXPECT_EQ(label.GetLanguage(3), 2);
  ExpectParsesBack(kHtsEnglishLabelTemplate, label);
}

// A label of any layout short enough to be written at once reads its text
// until its last field: the text changed as soon as Make says it was read
// leaves the label as it is made from the unchanged text.
TEST(LoquenLabelMaker, SaysTheTextWasReadOnlyAfterItsLastRead) {
  struct Case {
    int category;
    int language;
  };
  for (const Case c : {Case{LABEL_CATEGORY_HTS_ENGLISH, 2}, Case{LABEL_CATEGORY_HTS_JAPANESE, 1},
                       Case{LABEL_CATEGORY_LOQUEN_JAPANESE, 1}}) {
    StructuredText text;
    if (c.category == LABEL_CATEGORY_HTS_ENGLISH) {
      BuildEnglishText(text);
    } else {
      test::BuildJapaneseText(test::LabelFixture("weather.words.txt"), text);
    }
    const LoquenLabelMaker maker(c.category, false);
    AnalyzedLabel expected;
    ASSERT_EQ(maker.Make(text, c.language, expected).GetCode(), 0);
    int reads = 0;
    auto change = [&] {
      ++reads;
      for (size_t w = 0; w < text.GetWordCount(); ++w) {
        text.GetWord(w).SetAttribute("_word_class", "changed");
        for (StructuredText::Syllable& syllable : text.GetWord(w).GetSyllables()) {
          syllable.SetAttribute("_stress_accent", "0");
          for (StructuredText::Phoneme& phoneme : syllable.GetPhonemes()) phoneme.SetName("changed");
        }
      }
    };
    AnalyzedLabel made;
    ASSERT_EQ(maker.Make(text, c.language, made, change).GetCode(), 0);
    EXPECT_EQ(reads, 1) << c.category;
    ASSERT_EQ(made.GetSize(), expected.GetSize()) << c.category;
    for (size_t e = 0; e < made.GetSize(); ++e) {
      EXPECT_TRUE(made.GetFields(e) == expected.GetFields(e)) << "category " << c.category << " entry " << e;
    }
  }
}

TEST(HtsEnglishLayout, CountsStressedSyllablesAndContentWordsAroundTheCurrentOne) {
  // Three one-syllable words in one phrase: stressed, unstressed function word, stressed.
  StructuredText text;
  const char* words[] = {"big", "the", "dog"};
  const char* stress[] = {"3", "0", "1"};
  const char* classes[] = {"content", "det", "content"};
  for (int i = 0; i < 3; ++i) {
    StructuredText::Word& word = text.InsertWord(static_cast<size_t>(i), words[i], false, false);
    word.SetAttribute("_word_class", classes[i]);
    StructuredText::Syllable syllable;
    syllable.PushBackPhoneme(StructuredText::Phoneme("ah", "v"));
    syllable.SetAttribute("_stress_accent", stress[i]);
    word.PushBackSyllable(syllable);
  }
  AnalyzedLabel label;
  ASSERT_EQ(LoquenLabelMaker(LABEL_CATEGORY_HTS_ENGLISH, false).Make(text, 2, label).GetCode(), 0);
  ASSERT_EQ(label.GetSize(), 5u);
  const FixedLengthStringList& middle = label.GetFields(2);
  LabelAnalyzer analyzer(kHtsEnglishLabelTemplate);
  auto field = [&](const char* left, const char* right) {
    return std::string(LabelContextExtractor(analyzer, left, right).Extract(middle));
  };
  EXPECT_EQ(field("#", "-"), "1");   // b8: stressed syllables before
  EXPECT_EQ(field("!", "-"), "1");   // b12: one syllable back to the last stressed one
  EXPECT_EQ(field("$", "-"), "1");   // b10: accented syllables before (only "big")
  EXPECT_EQ(field("/E:", "+"), "det");
  EXPECT_EQ(field("&", "+"), "1");   // e5: content words before
  EXPECT_EQ(field("#", "+"), "1");   // e7: one word back to a content word
}

}  // namespace
}  // namespace plloquen2

namespace plloquen2 {
namespace {

// A label data with one label per mora, built only through the hooks a
// derived label data has: the syllable factory, its own phoneme class that
// writes nothing but its identity, and its own silence and pause.
class MoraLabelData : public JapaneseLoquenLabelData {
 public:
  class MoraPhoneme : public JapaneseLoquenLabelData::Phoneme {
   public:
    using JapaneseLoquenLabelData::Phoneme::Phoneme;

   protected:
    void WriteBasic(ILabelWriter&, int, const LabelPosition&) const override {}
    void WriteLanguageDependent(ILabelWriter& writer, int relativePosition, const LabelPosition&) const override {
      if (!GetName().empty()) writer.Set('p', relativePosition + 3, GetName());
    }
  };
  class MoraSyllable : public JapaneseLoquenLabelData::Syllable {
   public:
    using JapaneseLoquenLabelData::Syllable::Syllable;
    void AnalyzeBasic() override {}  // vowel and consonants are set when made
  };

  MoraLabelData() {
    silence_ = std::make_unique<MoraPhoneme>(silenceSource_);
    pause_ = std::make_unique<MoraPhoneme>(pauseSource_);
  }
  void Clear() override {
    JapaneseLoquenLabelData::Clear();
    moraPhonemes_.clear();
  }

 protected:
  LabelSyllable* CreateSyllable(const StructuredText::Syllable& syllable) override {
    std::string name;
    for (const StructuredText::Phoneme& phoneme : syllable.GetPhonemes()) {
      name += (name.empty() && syllable.GetPhonemeCount() > 1) ? phoneme.GetName() : "%" + phoneme.GetName();
    }
    moraPhonemes_.push_back(std::make_unique<StructuredText::Phoneme>(name, "xx"));
    const auto& phonemes = syllable.GetPhonemes();
    const std::string vowel = !phonemes.empty() && phonemes.back().GetType() == "v" ? phonemes.back().GetName() : "xx";
    LabelSyllable* made = AddSyllable(std::make_unique<MoraSyllable>(syllable, vowel));
    made->AddPhoneme(AddPhoneme(std::make_unique<MoraPhoneme>(*moraPhonemes_.back())));
    return made;
  }

 private:
  std::vector<std::unique_ptr<StructuredText::Phoneme>> moraPhonemes_;
};

TEST(JapaneseLoquenLabelDataHooks, LetADerivedDataWriteOneLabelPerMora) {
  StructuredText text;
  test::BuildJapaneseText(test::LabelFixture("pause.words.txt"), text);
  MoraLabelData data;
  data.Analyze(text);
  data.Analyze(text);  // analysing again starts afresh
  LoquenLabelStructure structure;
  structure.Set(data);
  JapaneseLoquenLabelWriter writer;
  AnalyzedLabel label;
  structure.WriteLabel(writer, label, false, true);
  const auto names = NamedFields();
  const char* expected[] = {"sil", "h%a", "%i", "pau", "s%o", "%o", "d%e", "s%U", "sil"};
  ASSERT_EQ(label.GetSize(), std::size(expected));
  for (size_t i = 0; i < label.GetSize(); ++i) EXPECT_EQ(label.GetFields(i).Get(names.at("p3")), expected[i]);
  const FixedLengthStringList& so = label.GetFields(4);
  EXPECT_EQ(so.Get(names.at("p2")), "pau");
  EXPECT_EQ(so.Get(names.at("PC1")), "xx");  // the mora phonemes write no phoneme fields
  EXPECT_EQ(so.Get(names.at("SYC1")), "o");
  EXPECT_EQ(so.Get(names.at("SYC8")), "1");
  EXPECT_EQ(so.Get(names.at("SYC13")), "1");
  EXPECT_EQ(so.Get(names.at("LPC2")), "4");
}

}  // namespace
}  // namespace plloquen2

// The index the accent rows and the edits share. A model of the Japanese
// row's build (its items in order: a label per mora of every word with morae
// and a "phoneme", a pause mark at the end of every acoustic phrase but the
// last after such a mora, a handle on the first mora of a word that follows
// a mora) says which word and mora every handle and label stands for; each
// edit at that handle or label must change that word and mora. Checked on
// hand markups and on markup from the engine's real Japanese front end,
// whose punctuation words have a pronunciation and no mora.

#include <gtest/gtest.h>

#include "app/panels/accent_editors/markup/markup_builders.h"
#include "panels/accent_editors/markup/accent_edits.h"
#include "panels/accent_editors/markup/accent_row_index.h"
#include "panels/accent_editors/markup/mora_split.h"
#include "panels/accent_editors/markup/pause_edits.h"
#include "processor/loquen_text_analyzer.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using test::phrase;
using test::plml;

struct RowItem {
  int word = -1;   // index of the word among all "word" elements; -1 for a pause mark
  int mora = 0;    // of the word
  bool handle = false;
};

// The row's items, built as the Japanese row builds them.
std::vector<RowItem> modelRow(const juce::XmlElement& root) {
  std::vector<RowItem> items;
  int wordNumber = 0;
  const int phrases = root.getNumChildElements();
  for (int p = 0; p < phrases; ++p) {
    const auto* phrase = root.getChildElement(p);
    const int words = phrase->getNumChildElements();
    for (int w = 0; w < words; ++w) {
      const auto* word = phrase->getChildElement(w);
      if (!word->hasTagName("word")) continue;
      const bool handle = !items.empty() && items.back().word >= 0;
      const auto morae = PronunciationParsers::splitIntoMorae(word->getStringAttribute("pronunciation").toRawUTF8());
      if (!morae.morae.empty() && word->hasAttribute("phoneme"))
        for (size_t i = 0; i < morae.morae.size(); ++i) items.push_back({wordNumber, static_cast<int>(i), handle && i == 0});
      if (w == words - 1 && p < phrases - 1 && !items.empty() && items.back().word >= 0) items.push_back({});
      ++wordNumber;
    }
  }
  return items;
}

std::vector<juce::XmlElement*> allWords(juce::XmlElement& root) {
  std::vector<juce::XmlElement*> words;
  for (auto* p : root.getChildWithTagNameIterator("acoustic_phrase"))
    for (auto* w : p->getChildWithTagNameIterator("word")) words.push_back(w);
  return words;
}

// The index of the first word of every acoustic phrase.
std::vector<int> phraseStarts(const juce::String& markup) {
  std::vector<int> starts;
  auto root = PlmlUtilities::parseMarkup(markup);
  int number = 0;
  for (auto* p : root->getChildWithTagNameIterator("acoustic_phrase")) {
    starts.push_back(number);
    number += p->getNumChildElements();
  }
  return starts;
}

// Which words and which of their "hl" letters differ between two markups.
std::vector<std::pair<int, int>> changedLetters(const juce::String& before, const juce::String& after) {
  auto a = PlmlUtilities::parseMarkup(before), b = PlmlUtilities::parseMarkup(after);
  std::vector<std::pair<int, int>> changes;
  const auto wa = allWords(*a), wb = allWords(*b);
  for (size_t i = 0; i < wa.size() && i < wb.size(); ++i) {
    const juce::String ha = wa[i]->getStringAttribute("hl"), hb = wb[i]->getStringAttribute("hl");
    for (int j = 0; j < juce::jmax(ha.length(), hb.length()); ++j)
      if (ha[j] != hb[j]) changes.emplace_back(static_cast<int>(i), j);
  }
  return changes;
}

// Every handle, label and pause mark of the modelled row against the edits.
void checkEditsLandWhereTheRowPoints(const juce::String& markup) {
  SCOPED_TRACE(markup);
  auto root = PlmlUtilities::parseMarkup(markup);
  ASSERT_NE(root, nullptr);
  const auto items = modelRow(*root);
  const auto words = allWords(*root);
  std::uint64_t boundary = 0;
  int moraIndex = 0, pauses = 0;
  std::vector<AccentLevel> flipped;
  for (const auto& item : items)
    if (item.word >= 0) {
      const juce::String hl = words[static_cast<size_t>(item.word)]->getStringAttribute("hl");
      flipped.push_back(hl[item.mora] == 'h' || hl[item.mora] == 'H' ? AccentLevels::low : AccentLevels::high);
    }

  for (size_t position = 0; position < items.size(); ++position) {
    const RowItem& item = items[position];
    SCOPED_TRACE("item " + juce::String(static_cast<int>(position)));
    if (item.word < 0) {
      const juce::String merged = deletePauseFromMarkup(markup, static_cast<std::uint64_t>(pauses++), RowWords::moraic);
      EXPECT_LT(phraseStarts(merged).size(), phraseStarts(markup).size());
      EXPECT_EQ(setNucleusInMarkup(markup, position), "");
      continue;
    }
    if (item.handle) {
      const auto starts = phraseStarts(insertPauseIntoMarkup(markup, boundary, RowWords::moraic));
      EXPECT_NE(std::find(starts.begin(), starts.end(), item.word), starts.end()) << "pause not before word " << item.word;
      for (const bool join : {true, false}) {
        const juce::String edited = setAccentPhraseBoundaryInMarkup(markup, boundary, join);
        if (edited.isEmpty()) continue;  // already so
        auto tree = PlmlUtilities::parseMarkup(edited);
        EXPECT_EQ(allWords(*tree)[static_cast<size_t>(item.word)]->getStringAttribute("chain"), join ? "1" : "0");
      }
      ++boundary;
    }
    const std::vector<std::pair<int, int>> one{{item.word, item.mora}};
    const AccentLevel level = flipped[static_cast<size_t>(moraIndex)];
    EXPECT_EQ(changedLetters(markup, setMoraLevelInMarkup(markup, position, level)), one);
    EXPECT_EQ(changedLetters(markup, resetAccentInMarkup(markup, AccentResetScopes::mora, moraIndex, flipped)), one);
    ++moraIndex;
  }
  EXPECT_EQ(insertPauseIntoMarkup(markup, boundary, RowWords::moraic), "");
  EXPECT_EQ(deletePauseFromMarkup(markup, static_cast<std::uint64_t>(pauses), RowWords::moraic), "");
  EXPECT_EQ(defaultLevelsFromMarkup(*root).size(), static_cast<size_t>(moraIndex));
}

TEST(AccentRowIndex, HandMarkupsWithWordsTheRowDoesNotShow) {
  const juce::String markups[] = {
      // every pronounced word has a phoneme and morae: the plain case
      plml({phrase({{"a", "アイ", "lh"}, {"b", "ウ", "h", "1"}}), phrase({{"c", "エオ", "hl"}})}),
      // a pronounced word without "phoneme" in the middle and at the start
      plml({phrase({{"x", "カ", "h", nullptr, false}, {"a", "アイ", "lh"}, {"y", "キ", "h", nullptr, false},
                    {"b", "ウ", "h", "1"}}),
            phrase({{"c", "エオ", "hl"}})}),
      // punctuation: a pronunciation without morae, inside and at the end of phrases
      plml({phrase({{"a", "アイ", "lh"}, {"、", "、", nullptr, nullptr, false}, {"b", "ウエ", "hl"},
                    {"。", "。", nullptr, nullptr, false}}),
            phrase({{"c", "オ", "l"}})}),
      // a phrase without morae between two phrases
      plml({phrase({{"a", "アイ", "lh"}}), phrase({{"「", "「", nullptr, nullptr, false}}),
            phrase({{"b", "ウエ", "hl"}, {"c", "オ", "h", "1"}})}),
  };
  for (const auto& markup : markups) checkEditsLandWhereTheRowPoints(markup);
}

TEST(AccentRowIndex, CountsOfTheTwoRowKinds) {
  const juce::String markup = plml({phrase({{"a", "アイ", "lh"}, {"、", "、", nullptr, nullptr, false}, {"b", "ウ"}}),
                                    phrase({{"c", "hh,ah0", nullptr, nullptr, false}})});
  auto root = PlmlUtilities::parseMarkup(markup);
  const auto moraic = indexAccentRow(*root, RowWords::moraic);
  ASSERT_EQ(moraic.words.size(), 2u);
  EXPECT_EQ(moraic.words[1].boundary, 0);
  EXPECT_EQ(moraic.moraCount, 3);
  EXPECT_EQ(moraic.findPhraseBeforePause(0), 0);  // the first phrase is not the last: a pause mark follows it
  EXPECT_EQ(moraic.findPhraseBeforePause(1), -1);
  const auto pronounced = indexAccentRow(*root, RowWords::pronounced);
  ASSERT_EQ(pronounced.words.size(), 4u);
  EXPECT_EQ(pronounced.boundaryCount, 2);
  EXPECT_EQ(pronounced.findPhraseBeforePause(0), 0);
}

juce::File languageRoot() {
  return juce::File(juce::String((plloquen2::test::BinaryDir() / "language").string()));
}

TEST(AccentRowIndex, AnalysedJapaneseWithPunctuation) {
  if (!languageRoot().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile())
    GTEST_SKIP() << "the Japanese language data was not built";
  JaTextAnalyzer analyzer(false, languageRoot());
  ASSERT_TRUE(analyzer.isLoaded());
  for (const char* text : {"今日は、晴れです。", "晴れ、雨、雪。"}) {
    const juce::String markup = analyzer.analyze(juce::String::fromUTF8(text), {});
    ASSERT_TRUE(markup.isNotEmpty()) << text;
    checkEditsLandWhereTheRowPoints(markup);
  }
}

}  // namespace
}  // namespace loquen

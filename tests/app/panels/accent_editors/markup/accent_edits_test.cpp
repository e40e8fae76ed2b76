// The accent edits on sentence markup: nucleus, mora level, accent-phrase
// boundaries, resets to the defaults and the defaults read from markup.

#include <gtest/gtest.h>

#include "app/panels/accent_editors/markup/markup_builders.h"
#include "panels/accent_editors/markup/accent_edits.h"
#include "panels/accent_editors/markup/pause_edits.h"

namespace loquen {
namespace {

using test::phrase;
using test::plml;
using test::wordAttributes;

juce::String hlAfter(const juce::String& result) { return result.isEmpty() ? "(none)" : wordAttributes(result, "hl"); }

TEST(AccentEdits, NucleusOfAFourMoraWord) {
  const juce::String markup = plml({phrase({{"w", "アイウエ", "llll"}})});
  const struct {
    std::uint64_t position;
    const char* hl;
  } cases[] = {{0, "hlll"}, {1, "lhll"}, {2, "lhhl"}, {3, "lhhh"}, {4, "(none)"} /* the pause position */, {9, "(none)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(juce::String(c.position));
    EXPECT_EQ(hlAfter(setNucleusInMarkup(markup, c.position)), c.hl);
  }
}

TEST(AccentEdits, NucleusAcrossTheWordsOfOneAccentPhrase) {
  // [アイ ウエ] one accent phrase, [オカ] its own, then a second acoustic
  // phrase: positions 0-3, 4-5, pause 6, 7-8.
  const juce::String markup =
      plml({phrase({{"a", "アイ", "hh"}, {"b", "ウエ", "hh", "1"}, {"c", "オカ", "hh", "0"}}),
            phrase({{"d", "キク", "hh", "1"}})});
  const struct {
    std::uint64_t position;
    const char* hl;
  } cases[] = {
      {3, "lh/hh/hh/hh"},  // second mora of the second word
      {0, "hl/ll/hh/hh"},  // first mora of the first word
      {2, "lh/hl/hh/hh"},
      {4, "hh/hh/hl/hh"},
      {6, "(none)"},
      {7, "hh/hh/hh/hl"},  // a chain on the first word of an acoustic phrase does not join across it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(juce::String(c.position));
    EXPECT_EQ(hlAfter(setNucleusInMarkup(markup, c.position)), c.hl);
  }
  // The pattern the phrase already has: nothing to store.
  EXPECT_EQ(setNucleusInMarkup(plml({phrase({{"w", "アイウ", "lhl"}})}), 1), "");
}

TEST(AccentEdits, MoraLevel) {
  const juce::String markup = plml({phrase({{"a", "アイ", "lh"}}), phrase({{"b", "ウエオ", "LHl"}})});
  EXPECT_EQ(hlAfter(setMoraLevelInMarkup(markup, 0, AccentLevels::high)), "hh/LHl");
  EXPECT_EQ(hlAfter(setMoraLevelInMarkup(markup, 4, AccentLevels::low)), "lh/Lll");
  EXPECT_EQ(hlAfter(setMoraLevelInMarkup(markup, 3, AccentLevels::none)), "lh/lHl");  // any other level writes low
  EXPECT_EQ(setMoraLevelInMarkup(markup, 2, AccentLevels::high), "");                 // the pause position
  EXPECT_EQ(setMoraLevelInMarkup(markup, 1, AccentLevels::high), "");                 // already high
  EXPECT_EQ(setMoraLevelInMarkup(markup, 7, AccentLevels::high), "");
  // A word whose "hl" is short reads "l" for the missing letters.
  EXPECT_EQ(hlAfter(setMoraLevelInMarkup(plml({phrase({{"a", "アイウ", "h"}})}), 2, AccentLevels::high)), "hlh");
}

TEST(AccentEdits, JoinAndSplitChangeOnlyTheChain) {
  const juce::String markup = plml({phrase({{"a", "アイ", "lh"}, {"b", "ウエ", "hl", "0"}, {"c", "オ", "l", "1"}})});
  const juce::String joined = setAccentPhraseBoundaryInMarkup(markup, 0, true);
  EXPECT_EQ(wordAttributes(joined, "chain"), "/1/1");
  EXPECT_EQ(wordAttributes(joined, "hl"), "lh/hl/l");
  EXPECT_EQ(wordAttributes(setAccentPhraseBoundaryInMarkup(markup, 1, false), "chain"), "/0/0");
  EXPECT_EQ(setAccentPhraseBoundaryInMarkup(markup, 0, false), "");  // already split
  EXPECT_EQ(setAccentPhraseBoundaryInMarkup(markup, 2, true), "");
}

TEST(AccentEdits, ResetToTheDefaults) {
  // Morae 0-2 in word a, 3-4 in b (same accent phrase), 5-6 in c (its own).
  const juce::String markup = plml({phrase({{"a", "アイウ", "HhL"}, {"b", "エオ", "hh", "1"}, {"c", "カキ", "lh"}})});
  const std::vector<AccentLevel> defaults{2, 1, 1, 1, 0, 1, 2};
  const struct {
    AccentResetScope scope;
    int mora;
    const char* hl;
  } cases[] = {
      {AccentResetScopes::mora, 0, "(none)"},          // "H" already has the default
      {AccentResetScopes::mora, 1, "HlL/hh/lh"},       // "h" with default low
      {AccentResetScopes::mora, 4, "(none)"},          // default 0 keeps the letter
      {AccentResetScopes::word, 3, "HhL/lh/lh"},
      {AccentResetScopes::phrase, 4, "HlL/lh/lh"},
      {AccentResetScopes::phrase, 6, "(none)"},
      {AccentResetScopes::sentence, -1, "HlL/lh/lh"},
      {AccentResetScopes::sentence, 99, "HlL/lh/lh"},
      {AccentResetScopes::mora, 7, "(none)"},
      {AccentResetScopes::word, -1, "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(juce::String(c.scope) + " " + juce::String(c.mora));
    EXPECT_EQ(hlAfter(resetAccentInMarkup(markup, c.scope, c.mora, defaults)), c.hl);
  }
  // Defaults shorter than the sentence reset only the morae they cover.
  EXPECT_EQ(hlAfter(resetAccentInMarkup(markup, AccentResetScopes::sentence, 0, {1, 1})), "llL/hh/lh");
  // A short "hl" gets "l" for its missing letters when any of its morae is reset.
  EXPECT_EQ(hlAfter(resetAccentInMarkup(plml({phrase({{"a", "アイウ", "h"}})}), AccentResetScopes::mora, 0, {1, 2, 2})),
            "lll");
}

TEST(AccentEdits, DefaultLevelsSkipWordsWithoutPhonemeOrMorae) {
  const juce::String markup =
      plml({phrase({{"a", "アイ", "Hl"}, {"、", "、", "x"}, {"b", "ウ", "h", nullptr, false}, {"c", "エオカ", "lx"}})});
  const auto root = PlmlUtilities::parseMarkup(markup);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(defaultLevelsFromMarkup(*root), (std::vector<AccentLevel>{2, 1, 1, 0, 0}));
}

TEST(AccentEdits, AWordWithMarkupCharactersSurvivesEveryEdit) {
  const char* awkward = "a\"b<c&d";
  const juce::String markup =
      plml({phrase({{awkward, "アイ", "lh"}, {"b", "ウエ", "hl", "1"}}), phrase({{"c", "オ", "l"}})});
  const std::vector<AccentLevel> defaults{1, 2, 2, 1, 1};
  const juce::String results[] = {
      setNucleusInMarkup(markup, 0),
      setMoraLevelInMarkup(markup, 0, AccentLevels::high),
      setAccentPhraseBoundaryInMarkup(markup, 0, false),
      resetAccentInMarkup(plml({phrase({{awkward, "アイ", "hh"}})}), AccentResetScopes::sentence, 0, defaults),
      insertPauseIntoMarkup(markup, 0),
      deletePauseFromMarkup(markup, 0),
  };
  for (const auto& result : results) {
    SCOPED_TRACE(result);
    const auto root = PlmlUtilities::parseMarkup(result);
    ASSERT_NE(root, nullptr);
    const auto* first = root->getChildElement(0)->getChildElement(0);
    EXPECT_EQ(first->getAllSubText(), awkward);
    EXPECT_EQ(PlmlUtilities::toMarkupString(*root), result);
  }
}

}  // namespace
}  // namespace loquen

// The English stress row's levels and markup edits: digits and levels,
// items and their inserters and pause labels, clicks with Shift and Ctrl,
// resets to the defaults and the eraser's reset.

#include <gtest/gtest.h>

#include "app/panels/accent_editors/markup/markup_builders.h"
#include "panels/accent_editors/markup/pause_edits.h"
#include "panels/accent_editors/markup/stress_edits.h"
#include "panels/accent_editors/markup/stress_levels.h"

namespace loquen {
namespace {

using test::phrase;
using test::picture;
using test::plml;
using test::wordAttributes;

TEST(StressLevels, DigitsAndLevels) {
  const struct {
    const char* syllable;
    int level;
  } levels[] = {{"k,ae1,t", 2}, {"k,ae2", 1}, {"ax0", 0}, {"k", -1}, {"", -1}, {"a1b2", 2}, {"a2b0", 1}};
  for (const auto& c : levels) EXPECT_EQ(stressLevelOfSyllable(c.syllable), c.level) << c.syllable;
  const struct {
    int level;
    juce::juce_wchar digit;
  } digits[] = {{2, '1'}, {1, '2'}, {0, '0'}, {-1, '0'}, {7, '0'}};
  for (const auto& c : digits) EXPECT_EQ(stressDigitOfLevel(c.level), c.digit) << c.level;
  EXPECT_EQ(writeStressLevel("ax0,r,ih2", StressLevels::primary), "ax1,r,ih1");
  EXPECT_EQ(writeStressLevel("k,t", StressLevels::primary), "k,t");
  EXPECT_EQ(syllablesOf("hh,ah0|l,ow1"), juce::StringArray({"hh,ah0", "l,ow1"}));
  EXPECT_TRUE(syllablesOf("").isEmpty());
}

// Words as (text, pronunciation); no phoneme attribute: English words.
test::WordSpec en(const char* text, const char* pronunciation) { return {text, pronunciation, nullptr, nullptr, false}; }

const juce::String threeSyllables = plml({phrase({en("banana", "b,ax1|n,ae0|n,ax0"), en("cat", "k,ae1,t")})});

std::vector<StressItem> itemsOf(const juce::String& markup, const StressDefaults& defaults = {}) {
  auto root = PlmlUtilities::parseMarkup(markup);
  return stressItemsOfMarkup(*root, defaults);
}

TEST(StressEdits, ItemsInsertersAndPauseLabels) {
  const juce::String markup = plml({phrase({en(",", ""), en("a", "ax0"), en("b", "b,iy1|iy0")}),
                                    phrase({en("c", "k,ae1"), en("d", "d,ao1"), en("e", "iy1")}), phrase({en("f", "f,ow1")})});
  const auto items = itemsOf(markup, {{}, {0}, {2, 0}});
  ASSERT_EQ(items.size(), 10u);  // 3 syllables + end, 3 + end, 1 + end
  EXPECT_EQ(items[2].group, 1);
  EXPECT_EQ(items[1].defaultLevel, 2);
  EXPECT_EQ(items[4].defaultLevel, -1);  // no defaults for that word
  const bool inserters[] = {false, true, false, false, false, true, true, false, false, false};
  for (size_t k = 0; k < 10; ++k) EXPECT_EQ(items[k].inserter, inserters[k]) << k;
  EXPECT_TRUE(items[3].pauseLabel);
  EXPECT_TRUE(items[7].pauseLabel);
  EXPECT_FALSE(items[9].pauseLabel);
  EXPECT_EQ(pauseIndexOfItem(items, 7), 1);
  EXPECT_EQ(pauseIndexOfItem(items, 2), -1);
  EXPECT_EQ(picture(deletePauseFromMarkup(markup, static_cast<std::uint64_t>(pauseIndexOfItem(items, 7)))),
            "[, a b] [c d e f]");
  // Inserter k is boundary k of the pause insertion, even after a first word without syllables.
  EXPECT_EQ(picture(insertPauseIntoMarkup(markup, static_cast<std::uint64_t>(boundaryIndexOfItem(items, 1)))),
            "[, a] [b] [c d e] [f]");
  EXPECT_EQ(boundaryIndexOfItem(items, 5), 1);  // the count of the first phrase's boundaries
  EXPECT_EQ(picture(insertPauseIntoMarkup(markup, 1)), "[, a b] [c] [d e] [f]");
  EXPECT_EQ(picture(insertPauseIntoMarkup(markup, static_cast<std::uint64_t>(boundaryIndexOfItem(items, 6)))),
            "[, a b] [c d] [e] [f]");
}

TEST(StressEdits, Clicks) {
  const auto items = itemsOf(threeSyllables);
  const struct {
    std::size_t item;
    bool shift, ctrl;
    const char* pronunciations;
  } cases[] = {
      {2, false, false, "b,ax0|n,ae0|n,ax1/k,ae1,t"},  // primary moves within the word only
      {0, false, false, "(none)"},                      // already primary
      {1, true, false, "b,ax1|n,ae2|n,ax0/k,ae1,t"},
      {0, false, true, "b,ax2|n,ae0|n,ax0/k,ae1,t"},    // Ctrl: primary to secondary, nothing else
      {1, false, true, "b,ax1|n,ae1|n,ax0/k,ae1,t"},    // unstressed to primary, the other primary stays
      {1, true, true, "b,ax1|n,ae2|n,ax0/k,ae1,t"},     // Ctrl+Shift: unstressed to secondary
      {0, true, true, "b,ax0|n,ae0|n,ax0/k,ae1,t"},     // primary to unstressed
      {4, false, false, "(none)"},                      // the phrase end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(juce::String(static_cast<int>(c.item)) + (c.shift ? " shift" : "") + (c.ctrl ? " ctrl" : ""));
    const juce::String result = applyStressClick(threeSyllables, items, c.item, c.shift, c.ctrl);
    EXPECT_EQ(result.isEmpty() ? juce::String("(none)") : wordAttributes(result, "pronunciation"), c.pronunciations);
  }
  // Shift clears the word's other secondary stresses, not its primaries.
  const juce::String secondaries = plml({phrase({en("w", "ax2|b,ax1|k,ax2|d,ax0")})});
  EXPECT_EQ(wordAttributes(applyStressClick(secondaries, itemsOf(secondaries), 3, true, false), "pronunciation"),
            "ax0|b,ax1|k,ax0|d,ax2");
  // Ctrl cycles primary, secondary, unstressed, primary.
  juce::String cycled = plml({phrase({en("w", "ax1|b,ax0")})});
  for (const char* expected : {"ax2|b,ax0", "ax0|b,ax0", "ax1|b,ax0"}) {
    cycled = applyStressClick(cycled, itemsOf(cycled), 0, false, true);
    EXPECT_EQ(wordAttributes(cycled, "pronunciation"), expected);
  }
}

TEST(StressEdits, ResetsToTheDefaults) {
  const StressDefaults defaults{{2, 0, 0}, {2}};
  const auto items = itemsOf(threeSyllables, defaults);
  for (int scope : {StressResetScopes::syllable, StressResetScopes::word, StressResetScopes::sentence})
    EXPECT_EQ(makeDefaultStressMarkup(threeSyllables, items, 1, scope), "") << scope;  // all at their defaults

  const juce::String changed = applyStressClick(threeSyllables, items, 1, false, true);  // ctrl: ae0 -> ae1
  const auto changedItems = itemsOf(changed, defaults);
  EXPECT_TRUE(changedItems[1].isChanged());
  EXPECT_EQ(makeDefaultStressMarkup(changed, changedItems, 0, StressResetScopes::syllable), "");
  EXPECT_EQ(wordAttributes(makeDefaultStressMarkup(changed, changedItems, 0, StressResetScopes::word), "pronunciation"),
            "b,ax1|n,ae0|n,ax0/k,ae1,t");

  // A syllable without a default is never rewritten; the sentence scope rewrites every known one.
  const juce::String mixed = plml({phrase({en("banana", "b,ax0|n,ae1|n,ax1"), en("cat", "k,ae0,t")})});
  const auto mixedItems = itemsOf(mixed, {{2, -1, 0}, {2}});
  EXPECT_EQ(makeDefaultStressMarkup(mixed, mixedItems, 1, StressResetScopes::syllable), "");
  EXPECT_EQ(wordAttributes(makeDefaultStressMarkup(mixed, mixedItems, 3, StressResetScopes::sentence), "pronunciation"),
            "b,ax1|n,ae1|n,ax0/k,ae1,t");
  EXPECT_EQ(makeDefaultStressMarkup(mixed, mixedItems, 4, StressResetScopes::sentence), "");  // a phrase end has no label

  // The eraser: the labels it passes over, in different words.
  EXPECT_EQ(wordAttributes(applyDefaultStressLevelsWhere(mixed, mixedItems, [](std::size_t k) { return k != 2; }),
                           "pronunciation"),
            "b,ax1|n,ae1|n,ax1/k,ae1,t");
  EXPECT_EQ(applyDefaultStressLevelsWhere(mixed, mixedItems, [](std::size_t) { return false; }), "");
}

TEST(StressEdits, TheAnalysisInputCarriesNoStressDigits) {
  const juce::String input = stressAnalysisInput(threeSyllables);
  EXPECT_FALSE(input.contains("pronunciation")) << input;
  EXPECT_TRUE(input.contains("phoneme=\"b,ax|n,ae|n,ax\"")) << input;
  EXPECT_EQ(stressDefaultsFromMarkup(threeSyllables), (StressDefaults{{2, 0, 0}, {2}}));
  EXPECT_TRUE(stressDefaultsFromMarkup("<plml").empty());
  EXPECT_EQ(stressAnalysisInput("<plml"), "");
}

}  // namespace
}  // namespace loquen

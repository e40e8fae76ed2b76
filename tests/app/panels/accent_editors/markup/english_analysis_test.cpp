// The English front end as the application finds it: the installation
// layout links the build's English data, so an English analyser with the
// default dictionary folder loads, and every pronunciation it writes into
// the markup is valid notation that the notation parser leaves unchanged.

#include <gtest/gtest.h>

#include "panels/accent_editors/markup/pronunciation_checks.h"
#include "panels/accent_editors/markup/stress_edits.h"
#include "processor/loquen_text_analyzer.h"
#include "plml/plml_utilities.h"

namespace loquen {
namespace {

TEST(EnglishAnalysis, LoadsFromTheInstallationLayoutAndWritesValidNotation) {
  EnTextAnalyzer analyzer(false);
  ASSERT_TRUE(analyzer.isLoaded()) << "no English data under the installation layout's dic/Loquen/en_US";
  const juce::String markup =
      analyzer.analyze("The quick brown fox jumps over the lazy dog. Hello, world! It costs 12 dollars.", {});
  const auto root = PlmlUtilities::parseMarkup(markup);
  ASSERT_NE(root, nullptr) << markup;
  int pronounced = 0;
  for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase"))
    for (auto* word : phrase->getChildWithTagNameIterator("word")) {
      const juce::String pronunciation = word->getStringAttribute("pronunciation");
      if (pronunciation.isEmpty()) continue;
      ++pronounced;
      const auto check = normaliseEnglishPronunciation(pronunciation);
      EXPECT_TRUE(check.valid) << word->getAllSubText() << ": " << pronunciation;
      EXPECT_EQ(check.text, pronunciation) << word->getAllSubText();
    }
  EXPECT_GE(pronounced, 15) << markup;
}

// The stress row's defaults: the sentence analysed again without its stress
// digits gives back the analyser's levels, word by word and syllable by
// syllable, also after the user changed some of them.
TEST(EnglishAnalysis, StressDefaultsComeBackFromTheAnalysisWithoutDigits) {
  EnTextAnalyzer analyzer(false);
  ASSERT_TRUE(analyzer.isLoaded());
  const juce::String markup = analyzer.analyze("Hello, good morning. The banana is yellow.", {});
  const auto root = PlmlUtilities::parseMarkup(markup);
  ASSERT_NE(root, nullptr) << markup;
  const StressDefaults levels = stressDefaultsFromMarkup(markup);
  const auto items = stressItemsOfMarkup(*root, levels);
  size_t stressed = 0;
  for (const auto& item : items) stressed += item.level >= 0 ? 1 : 0;
  ASSERT_GE(stressed, 8u) << markup;

  // Every syllable made primary by a plain click, one word at a time.
  juce::String edited = markup;
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].phraseEnd || items[k].level < 0) continue;
    const auto current = PlmlUtilities::parseMarkup(edited);
    const juce::String next = applyStressClick(edited, stressItemsOfMarkup(*current, {}), k, false, false);
    if (next.isNotEmpty()) edited = next;
  }
  ASSERT_NE(edited, markup);
  const juce::String defaults = analyzer.analyzeInner(stressAnalysisInput(edited));
  EXPECT_EQ(stressDefaultsFromMarkup(defaults), levels) << defaults;
}

}  // namespace
}  // namespace loquen

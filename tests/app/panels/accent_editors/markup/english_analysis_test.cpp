// The English front end as the application finds it: the installation
// layout links the build's English data, so an English analyser with the
// default dictionary folder loads, and every pronunciation it writes into
// the markup is valid notation that the notation parser leaves unchanged.

#include <gtest/gtest.h>

#include "panels/accent_editors/markup/pronunciation_checks.h"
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

}  // namespace
}  // namespace loquen

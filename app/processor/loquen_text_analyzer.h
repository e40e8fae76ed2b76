#pragma once

// The text analysers over the engine's front ends: "ja_JP" (with the
// text-normalising pass) and "en_US". Each keeps the corrections of an
// earlier analysis by merging its words into the new text before the
// engine sees it.

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/text_analyzer.h"

namespace plloquen2 {
class PLAnalyzer;
}

namespace loquen {

class LoquenConfig;

namespace LoquenProcessorImpl {
// For every character (code point) of `earlier`, the index of the equal
// character of `later` it aligns with by the least edits, or -1.
std::vector<int> alignCharacters(const std::u32string& earlier, const std::u32string& later);
// Largest alignment table ((m + 1) × (n + 1) cells) the merge builds; a
// larger pair of texts is analysed without the merge.
inline constexpr size_t kMaxAlignmentCells = 16u * 1024u * 1024u;
// Inserts copies of the earlier words (or whole phrases) where their text
// is unchanged in `tree` (a "plml" root of text and elements).
void mergeEarlierAnalysis(juce::XmlElement& tree, const juce::XmlElement& earlierRoot);
}  // namespace LoquenProcessorImpl

class LoquenTextAnalyzer : public TextAnalyzer {
 public:
  ~LoquenTextAnalyzer() override;

  juce::String getLanguage() const override { return locale; }
  bool isLoaded() const override { return analyzer != nullptr; }
  std::unique_ptr<plloquen2::PLAnalyzedText> createAnalyzedText(const juce::String& text) override;
  juce::String analyzeMarkup(const juce::String& text, const juce::String& previousMarkup) override;
  juce::String analyzeInnerMarkup(const juce::String& innerMarkup) override;

  // How many times the engine was asked to analyse (for the cache's
  // callers and tests).
  int getEngineCallCount() const noexcept { return engineCalls; }

 protected:
  // Loads the engine's front end for `localeName` from the installation's
  // dictionaries, with the user dictionary when asked and present.
  LoquenTextAnalyzer(const juce::String& localeName, bool normalise, bool loadUserDictionary,
                     const juce::File& dictionaryFolder);

 private:
  // The engine's analysis of the tree's children as tagged text, read back
  // as elements; null on failure.
  std::unique_ptr<juce::XmlElement> analyseTree(const juce::XmlElement& tree);
  void normaliseText(juce::XmlElement& tree);
  // The markup of the tree's content (a "plml" root as the readers give),
  // the corrections of `previousMarkup` carried over; empty on failure.
  juce::String analyseContent(std::unique_ptr<juce::XmlElement> tree, const juce::String& previousMarkup);

  juce::String locale;
  bool normalising;
  std::unique_ptr<plloquen2::PLAnalyzer> analyzer;
  int engineCalls = 0;
};

class JaTextAnalyzer : public LoquenTextAnalyzer {
 public:
  // `dictionaryFolder` empty: the installation's "dic/Loquen".
  explicit JaTextAnalyzer(bool loadUserDictionary, const juce::File& dictionaryFolder = {});
};

class EnTextAnalyzer : public LoquenTextAnalyzer {
 public:
  explicit EnTextAnalyzer(bool loadUserDictionary, const juce::File& dictionaryFolder = {});
};

}  // namespace loquen

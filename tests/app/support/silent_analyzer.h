#pragma once

// A text analyser for processors under test: it reports itself loaded and
// analyses nothing, so sentences have analysed data only where a test puts it.

#include <memory>

#include "data/text_analyzer.h"
#include "facade/pl_analyzed_text.h"

namespace loquen::test {

class SilentAnalyzer : public TextAnalyzer {
 public:
  explicit SilentAnalyzer(juce::String locale) : language(std::move(locale)) {}
  juce::String getLanguage() const override { return language; }
  bool isLoaded() const override { return true; }
  std::unique_ptr<plloquen2::PLAnalyzedText> createAnalyzedText(const juce::String&) override { return nullptr; }
  juce::String analyzeMarkup(const juce::String&, const juce::String&) override { return {}; }

 private:
  juce::String language;
};

}  // namespace loquen::test

#include "data/text_analyzer.h"

namespace loquen {

TextAnalyzer::~TextAnalyzer() = default;

size_t TextAnalyzer::Fnv1a::operator()(const std::string& bytes) const noexcept {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

juce::String TextAnalyzer::analyzeInnerMarkup(const juce::String& innerMarkup) { return analyzeMarkup(innerMarkup, {}); }

juce::String TextAnalyzer::analyze(const juce::String& text, const juce::String& previousMarkup) {
  if (previousMarkup.isNotEmpty()) return analyzeMarkup(text, previousMarkup);
  return cached("t" + text.toStdString(), [&] { return analyzeMarkup(text, {}); });
}

juce::String TextAnalyzer::analyzeInner(const juce::String& innerMarkup) {
  return cached("e" + innerMarkup.toStdString(), [&] { return analyzeInnerMarkup(innerMarkup); });
}

juce::String TextAnalyzer::cached(std::string key, const std::function<juce::String()>& analyse) {
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  juce::String markup = analyse();
  if (markup.isNotEmpty()) {
    if (cache.size() >= kCacheLimit) cache.clear();
    cache.emplace(std::move(key), markup);
  }
  return markup;
}

}  // namespace loquen

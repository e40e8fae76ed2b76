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

juce::String TextAnalyzer::analyze(const juce::String& text, const juce::String& previousMarkup) {
  if (previousMarkup.isNotEmpty()) return analyzeMarkup(text, previousMarkup);
  std::string key = text.toStdString();
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  juce::String markup = analyzeMarkup(text, {});
  if (markup.isNotEmpty()) {
    if (cache.size() >= kCacheLimit) cache.clear();
    cache.emplace(std::move(key), markup);
  }
  return markup;
}

}  // namespace loquen

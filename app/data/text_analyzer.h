#pragma once

// The application-side text analyser: turns the text of a sentence into
// analysed markup (PLML) through the engine, keeps the corrections of an
// earlier analysis when the text changes and remembers the markup of texts
// already analysed. The processor makes one instance per language and
// thread; an instance is used by one thread at a time.

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace plloquen2 {
class PLAnalyzedText;
}

namespace loquen {

class TextAnalyzer {
 public:
  // Entries the result cache holds at most; it is emptied whole before an
  // insertion when it holds this many.
  static constexpr size_t kCacheLimit = 4095;

  TextAnalyzer() = default;
  virtual ~TextAnalyzer();
  TextAnalyzer(const TextAnalyzer&) = delete;
  TextAnalyzer& operator=(const TextAnalyzer&) = delete;

  // The locale the analyser serves, such as "ja_JP".
  virtual juce::String getLanguage() const = 0;
  // Whether the engine's analyser loaded.
  virtual bool isLoaded() const = 0;
  // The engine's analysis of `text` (plain text or PLML content); null when
  // not loaded or the analysis fails. No cache.
  virtual std::unique_ptr<plloquen2::PLAnalyzedText> createAnalyzedText(const juce::String& text) = 0;
  // The markup of `text`, the corrections of `previousMarkup` (may be empty)
  // carried over; empty when the analysis fails.
  virtual juce::String analyzeMarkup(const juce::String& text, const juce::String& previousMarkup) = 0;
  // The markup of content handed over in the engine's form
  // (PlmlUtilities::getInnerMarkup of an element tree: "&", "<", ">" and
  // "\"" written as references, which are read back as the characters,
  // unlike typed text); empty when the analysis fails. The default reads it
  // as analyzeMarkup does.
  virtual juce::String analyzeInnerMarkup(const juce::String& innerMarkup);

  // What callers use: analyzeMarkup, with the result of an analysis without
  // previous markup looked up in and stored into the cache (empty results
  // are not stored).
  juce::String analyze(const juce::String& text, const juce::String& previousMarkup);
  // analyzeInnerMarkup through the same cache (the two forms keep apart
  // entries: "&amp;" typed is five characters, in the engine's form one).
  juce::String analyzeInner(const juce::String& innerMarkup);

  size_t getCacheSize() const { return cache.size(); }

 private:
  // 64-bit FNV-1a over the text's UTF-8 bytes.
  struct Fnv1a {
    size_t operator()(const std::string& bytes) const noexcept;
  };
  // Keys are the input's UTF-8 bytes after one byte naming its form.
  juce::String cached(std::string key, const std::function<juce::String()>& analyse);

  std::unordered_map<std::string, juce::String, Fnv1a> cache;
};

}  // namespace loquen

#pragma once

// The engine's entry to text analysis: loaded once for a locale, it creates
// the language analyzer of that locale, lets it read its dictionaries and
// models from named data entries or from a directory of files, and turns
// input texts into analysed documents and their tagged text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/structured_text_analyzer.h"

namespace plloquen2 {

class ITextAnalyzer {
 public:
  virtual ~ITextAnalyzer() = default;

  // Both loads first drop the analyzer held before, so a failed load leaves
  // nothing behind. additional is used by the English analyzer only.
  virtual bool Load(const std::string& locale, StreamDictionary& data, const Configuration* additional) = 0;
  virtual bool LoadFromDirectory(const std::string& locale, const std::string& directory,
                                 const std::string& userDictionaryPath, const Configuration* additional) = 0;
  // Reads input (plain text with optional inline elements) into result and
  // analyses it. True when the analysis succeeds and leaves at least one
  // phoneme; then language and taggedText, when given, receive the language
  // id and the tagged text. On false they are left untouched.
  virtual bool Analyze(const std::string& input, const std::vector<std::string>* phonemes, StructuredText& result,
                       int* language, std::string* taggedText) = 0;
};

class TextAnalyzer : public ITextAnalyzer {
 public:
  TextAnalyzer();
  ~TextAnalyzer() override;
  TextAnalyzer(const TextAnalyzer&) = delete;
  TextAnalyzer& operator=(const TextAnalyzer&) = delete;

  bool Load(const std::string& locale, StreamDictionary& data, const Configuration* additional) override;
  bool LoadFromDirectory(const std::string& locale, const std::string& directory,
                         const std::string& userDictionaryPath, const Configuration* additional) override;
  bool Analyze(const std::string& input, const std::vector<std::string>* phonemes, StructuredText& result,
               int* language, std::string* taggedText) override;

  bool IsLoaded() const { return analyzer_ != nullptr; }
  // Why the last Analyze returned false, in the words of the step that
  // refused ("TextAnalyzer::Analyze() ..."); empty after a success.
  const std::string& GetLastError() const { return lastError_; }
  // The held language analyzer, or nullptr.
  IStructuredTextAnalyzer* GetAnalyzer() const { return analyzer_.get(); }

 protected:
  // Makes a loaded language analyzer the held one, as a successful load does.
  void Hold(std::unique_ptr<IStructuredTextAnalyzer> analyzer);

 private:
  // Keeps reason as the last error and returns false.
  bool Refuse(std::string reason);

  std::unique_ptr<IStructuredTextAnalyzer> analyzer_;
  uint8_t taggedOutputFlags_ = 0;
  std::string lastError_;
};

}  // namespace plloquen2

#pragma once

// The engine-side analyzer object the facade calls: it holds one loaded
// TextAnalyzer and reports results as status codes.

#include <memory>
#include <string>
#include <vector>

#include "foundation/status/status_code.h"
#include "text_analyzer/ja_JP/user_dictionary/japanese_user_dictionary_check.h"
#include "text_analyzer/loquen_analyzed_text.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {

class LoquenAnalyzer {
 public:
  LoquenAnalyzer();
  virtual ~LoquenAnalyzer();
  LoquenAnalyzer(const LoquenAnalyzer&) = delete;
  LoquenAnalyzer& operator=(const LoquenAnalyzer&) = delete;

  // Drops the held analyzer, reads the settings file when a path is given
  // (status 2 when it cannot be read) and loads a new TextAnalyzer for the
  // locale from the dictionary directory: 0 on success, 2 on failure.
  StatusCode Load(const std::string& locale, const std::string& dictionaryDirectory,
                  const std::string& userDictionaryPath, const std::string& settingsFilePath);

  // 0 with the language and tagged text stored on success; 5 when the
  // analysis fails (only the document of out changes); 6 when nothing is
  // loaded.
  // Nothing thrown inside escapes: an exception of a step is a refusal (5).
  StatusCode Analyze(const std::string& input, const std::vector<std::string>* phonemes, LoquenAnalyzedText& out);

  // Runs the Japanese user-dictionary check over a dictionary text (the
  // file's bytes): 0 when every entry passes, 5 with one refusal per
  // refused line (line 0 for a text that cannot be decoded), 6 when no
  // Japanese analyzer is loaded. Nothing is loaded or changed.
  StatusCode CheckUserDictionary(std::string_view text, std::vector<UserDictionaryRefusal>& refusals);

  bool IsLoaded() const { return analyzer_ != nullptr; }
  // Why the last Load or Analyze failed, in the words of the step that
  // refused; empty after a success.
  const std::string& GetLastError() const { return lastError_; }

 private:
  // Keeps reason as the last error and returns the status of code.
  StatusCode Fail(uint8_t code, std::string reason);

  std::unique_ptr<TextAnalyzer> analyzer_;
  std::string lastError_;
};

}  // namespace plloquen2

#pragma once

// One text analyzer of the engine. Load picks the analyzer of a locale with
// its dictionaries, an optional user dictionary and an optional settings
// file (Configuration text form); Analyze fills a PLAnalyzedText.

#include <memory>
#include <string>
#include <vector>

#include "facade/pl_analyzed_text.h"
#include "facade/pl_user_dictionary_text.h"

namespace plloquen2 {

class LoquenAnalyzer;

class PLAnalyzer {
 public:
  PLAnalyzer();
  virtual ~PLAnalyzer();
  PLAnalyzer(const PLAnalyzer&) = delete;
  PLAnalyzer& operator=(const PLAnalyzer&) = delete;

  // 0, or 2 when the settings file or the analyzer's data cannot be read;
  // the analyzer held before is gone either way.
  int Load(const std::string& locale, const std::string& dictionaryDirectory, const std::string& userDictionaryPath,
           const std::string& settingsFilePath);
  // 0 with the markup and language replaced; 5 when the analysis fails; 6
  // when no analyzer was loaded. Never throws: whatever a step of the
  // analysis throws is a failure (5) with its reason kept.
  int Analyze(const std::string& text, PLAnalyzedText& analyzedText);

  // Checks a Japanese user dictionary (the file's bytes) against the loaded
  // Japanese analyzer, which may be loaded without any user dictionary: the
  // entries a Load with this dictionary would refuse, each with its line and
  // reason. A Load fails on the first such entry; this names them all.
  // 0 when every entry passes (refusals empty); 5 with the refusals in line
  // order (the first one also as the failure reason); 6 when no Japanese
  // analyzer is loaded. The loaded analyzer is not changed.
  int CheckUserDictionary(const std::string& text, std::vector<PLUserDictionaryRefusal>& refusals);

  // Why the last Load, Analyze or CheckUserDictionary failed, in the words of the step that
  // refused (for instance "TextAnalyzer::Analyze() The text could not be
  // read: ... (byte 3)"); empty after a success.
  const std::string& GetFailureReason() const;

 private:
  std::unique_ptr<LoquenAnalyzer> analyzer_;
};

}  // namespace plloquen2

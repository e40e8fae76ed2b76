/*
 * Thin facade over LoquenAnalyzer: calls are forwarded, and internal status codes are converted to
 * facade codes on the way out. Analysis results are written straight into the caller's
 * PLAnalyzedText through its implementation object.
 */
#include "facade/pl_analyzer.h"

#include "facade/pl_status.h"
#include "text_analyzer/loquen_analyzer.h"

namespace plloquen2 {

PLAnalyzer::PLAnalyzer() : analyzer_(std::make_unique<LoquenAnalyzer>()) {}
PLAnalyzer::~PLAnalyzer() = default;

int PLAnalyzer::Load(const std::string& locale, const std::string& dictionaryDirectory,
                     const std::string& userDictionaryPath, const std::string& settingsFilePath) {
  return ToFacadeStatus(analyzer_->Load(locale, dictionaryDirectory, userDictionaryPath, settingsFilePath));
}

int PLAnalyzer::Analyze(const std::string& text, PLAnalyzedText& analyzedText) {
  return ToFacadeStatus(analyzer_->Analyze(text, nullptr, analyzedText.GetImpl()));
}

int PLAnalyzer::CheckUserDictionary(const std::string& text, std::vector<PLUserDictionaryRefusal>& refusals) {
  // Cleared first, so refusals from an earlier call never mix with new ones.
  refusals.clear();
  std::vector<UserDictionaryRefusal> found;
  const StatusCode status = analyzer_->CheckUserDictionary(text, found);
  // Refusals are handed over whatever the status is; their strings are moved, since `found` is
  // discarded afterwards.
  for (UserDictionaryRefusal& refusal : found) {
    refusals.push_back({refusal.lineNumber, std::move(refusal.line), std::move(refusal.reason)});
  }
  return ToFacadeStatus(status);
}

const std::string& PLAnalyzer::GetFailureReason() const { return analyzer_->GetLastError(); }

}  // namespace plloquen2

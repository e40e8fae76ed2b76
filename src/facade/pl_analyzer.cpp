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

const std::string& PLAnalyzer::GetFailureReason() const { return analyzer_->GetLastError(); }

}  // namespace plloquen2

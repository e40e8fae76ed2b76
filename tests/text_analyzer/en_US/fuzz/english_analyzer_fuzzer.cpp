// libFuzzer: any bytes as one English sentence. The analysis may refuse the
// text or throw the documented errors of bad input (broken UTF-8, an
// unreadable number); it must never crash or leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "foundation/language/language.h"
#include "text_analyzer/en_US/english_text_analyzer.h"

namespace {

plloquen2::EnglishTextAnalyzer& Analyzer() {
  static plloquen2::EnglishTextAnalyzer* analyzer = [] {
    auto* loaded = new plloquen2::EnglishTextAnalyzer(plloquen2::LANGUAGE_EN_US);
    if (!loaded->LoadFromDirectory(PLLOQUEN2_LANGUAGE_DIR, "")) std::abort();  // build english_language_data
    return loaded;
  }();
  return *analyzer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plloquen2::StructuredText text;
  text.InsertWord(0, std::string(reinterpret_cast<const char*>(data), size));
  try {
    Analyzer().Analyze(text, nullptr);
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}

// libFuzzer: any bytes as the user dictionary of the Mandarin analyzer over
// the hand test data. The load may refuse the dictionary or throw the
// documented number errors of a "COST" or "PRIORITY" that is not a number;
// a dictionary that loads is then analysed as a sentence, which may be
// refused too. Nothing may crash, leak or throw anything else (an epsilon
// cycle in the compiled paths would make the decoder throw logic_error).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "text_analyzer/zh_CN/mandarin_analyzer_fixture.h"
#include "text_analyzer/zh_CN/mandarin_text_analyzer.h"

namespace {

const std::string& Dict() {
  static const std::string bytes = plloquen2::mandarin_test::DictBytes(plloquen2::mandarin_test::DictParts());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string userDictionary(reinterpret_cast<const char*>(data), size);
  plloquen2::mandarin_test::MemoryData entries(Dict(), &userDictionary);
  plloquen2::MandarinTextAnalyzer analyzer;
  bool loaded = false;
  try {
    loaded = analyzer.Load(entries.Get());
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  if (!loaded) return 0;
  plloquen2::StructuredText text;
  text.InsertWord(0, userDictionary);
  try {
    analyzer.Analyze(text, nullptr);
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return 0;
}

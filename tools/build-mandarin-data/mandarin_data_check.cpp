/*
 * Loads the number transducer text, then the number tables, then the pause marks into throwaway
 * objects, and ends at the first failure with a std::runtime_error. The transducer comes first
 * because its load fills the input symbols that the normalizer is built on and that the last step
 * searches. That step walks three settings tables and wants a known input symbol and a reading for
 * each character.
 */
#include "mandarin_data_check.h"

#include <map>
#include <stdexcept>

#include "foundation/stream/converter_from_string_to_input_stream.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "text_analyzer/zh_CN/mandarin_phrase_analyzer.h"
#include "text_analyzer/zh_CN/mandarin_text_normalizer.h"

namespace plloquen2::mandarin_data {

void CheckSettings(const Configuration& settings, const std::string& transducerText) {
  StringIdTree inputSymbols;
  StringIdTree outputSymbols;
  WfstNetwork network;
  ConverterFromStringToInputStream text(transducerText);
  if (!network.LoadFromText(text, inputSymbols, outputSymbols))
    throw std::runtime_error("the number transducer does not load");
  MandarinTextNormalizer normalizer(inputSymbols, outputSymbols, network);
  if (!normalizer.Load(settings)) throw std::runtime_error("the number tables do not load");
  MandarinPhraseAnalyzer phrases;
  if (!phrases.Load(settings)) throw std::runtime_error("PAUSE_MARKS does not load");
  for (const char* key :
       {"CONVERSION_RULES_FOR_ONE_BY_ONE_NUMBER", "CONVERSION_RULES_FOR_YEAR_NUMBER",
        "CONVERSION_RULES_FOR_MARK_BETWEEN_NUMBERS"}) {
    // A new map for each key keeps one table's entries from being reported under the next table's
    // name.
    std::map<std::string, std::string> table;
    Configuration::TableGetter getter(table);
    settings.GetTable(key, getter);
    for (const auto& [character, reading] : table) {
      if (inputSymbols.GetId(character) == 0)
        throw std::runtime_error(std::string(key) + ": " + character + " is no input of the number transducer");
      if (reading.empty()) throw std::runtime_error(std::string(key) + ": " + character + " has no reading");
    }
  }
}

}  // namespace plloquen2::mandarin_data

#pragma once

// The words of a text corpus as the analyzer of a freshly written language
// data folder reads them: for every word that continues an accent phrase,
// its accent keys and its dictionary entry's chain rule. The chain-rule
// tables count them to choose among homographic entries.

#include <filesystem>
#include <vector>

#include "chain_rule_tables.h"
#include "foundation/config/configuration.h"

namespace plloquen2::language_data {

// dataFolder is the "ja_JP.UTF-8" folder with the dictionary files and
// "dict.bin"; corpus a UTF-8 text of one sentence a line. Throws
// std::runtime_error when either cannot be read.
std::vector<CorpusWord> AnalyzeCorpus(const std::filesystem::path& dataFolder, const std::filesystem::path& corpus,
                                      const Configuration& settings);

}  // namespace plloquen2::language_data

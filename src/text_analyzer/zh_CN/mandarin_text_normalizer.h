#pragma once

// Rewrites the words of a Mandarin sentence before word separation: first
// single characters through a conversion table, then numbers in words. A
// number is a run of number characters with single marks between them. It
// is read character by character before the year word (four characters,
// no mark) or before one of the digit-by-digit triggers; otherwise the
// number transducer reads it, with the percent word in front when the
// percent mark follows. A number the transducer rejects stays as written.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/table/wfst_network.h"
#include "foundation/text/utf8_char_range.h"

namespace plloquen2 {

class MandarinTextNormalizer {
 public:
  using Table = std::map<std::string, std::string>;

  // The symbols and the transducer are borrowed and must outlive the
  // normalizer: input symbols hold one symbol per number or mark
  // character, output symbols the texts of the transducer's output labels.
  MandarinTextNormalizer(const IStringIdMapper& inputSymbols, const IStringIdMapper& outputSymbols,
                         const WfstNetwork& network);
  virtual ~MandarinTextNormalizer() = default;

  // Fills the tables from "MULTI_CHAR_CONVERSION_RULES", "PERCENT_KANJI",
  // "PERCENT_MARK", "CONVERSION_RULES_FOR_ONE_BY_ONE_NUMBER",
  // "CONVERSION_RULES_FOR_YEAR_NUMBER",
  // "CONVERSION_RULES_FOR_MARK_BETWEEN_NUMBERS",
  // "STRS_AFTER_ONE_BY_ONE_NUMBERS" and "STR_YEAR"; false at the first
  // table or list that cannot be read. Only the character conversion table
  // is emptied first: call Clear before loading again.
  bool Load(const Configuration& configuration);
  void Clear();

  // Rewrites every word; false at the first word that fails (a text cut
  // inside a multi-byte character, a number or mark character the input
  // symbols do not know, a character a reading table lacks). Words before
  // it keep their new text, it and the later words their old one.
  bool Normalize(StructuredText& text) const;

 private:
  struct Character {
    size_t offset;
    size_t size;
  };
  enum class CharacterClass { kPlain, kNumber, kMark };

  bool ConvertCharacters(std::string& text) const;
  bool ConvertNumbers(const std::string& text, std::vector<std::string>& segments) const;
  bool CutCharacters(std::string_view text, std::vector<Character>& characters) const;
  // Appends the reading of every character of the run from the table,
  // else from the mark table; false when neither has it.
  bool ReadByTable(const std::vector<uint64_t>& run, const Table& table, std::string& out) const;

  const IStringIdMapper& inputSymbols_;
  const IStringIdMapper& outputSymbols_;
  const WfstNetwork& network_;
  Table characterConversions_;
  std::string percentMark_;
  std::string percentWord_;
  Table digitReadings_;
  Table yearReadings_;
  Table markReadings_;
  std::vector<std::string> digitTriggers_;
  std::string yearWord_;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2

#pragma once

// Letter-to-sound conversion of French words that no dictionary holds: a
// weighted transducer whose input symbols are single bytes of the
// lower-cased word (optionally followed by the liaison marker "<l>", three
// symbols) and whose output symbols, concatenated, spell the pronunciation
// ("|" between syllables, "," between phoneme names).

#include <cstdint>
#include <string>

#include "foundation/stream/streamable.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "foundation/text/char_range.h"
#include "foundation/text/string_converter.h"

namespace plloquen2 {

class FrenchUnknownWordAnalyzer : public IStreamReadable, public IStreamWritable {
 public:
  static constexpr uint64_t kNarrowBandWidth = 100;

  // Empties the transducer, then reads the symbol table and the transducer.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;
  void Clear() { network_.Clear(); }

  // Appends the syllables of the text's pronunciation to the word (phoneme
  // type "xx"); false when the transducer cannot read the text.
  bool Pronounce(const std::string& text, const StringConverter& lower, bool liaison, StructuredTextWord& word,
                 uint64_t bandWidth = kNarrowBandWidth) const;
  bool Decode(const std::string& input, uint64_t bandWidth, StructuredTextWord& word) const;

  WfstNetwork& GetNetwork() { return network_; }
  StringIdTree& GetSymbols() { return symbols_; }

 private:
  WfstNetwork network_;
  StringIdTree symbols_;
};

// The number of UTF-8 characters of the text (a character cut off at the
// end counts as one).
uint64_t GetUtf8CharCount(const std::string& text, const ICharRange& range);
// The byte index reached after stepping over count characters from start.
// std::out_of_range when a step must start at or past the end of the text,
// std::runtime_error when a step passes the end.
uint64_t GetUtf8ByteIdx(const std::string& text, uint64_t count, uint64_t start, const ICharRange& range);

}  // namespace plloquen2

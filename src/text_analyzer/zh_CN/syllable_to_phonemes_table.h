#pragma once

// Stored table from a toneless pinyin syllable to its phonemes. Each
// syllable's phonemes are kept as one text joined by ","; the syllable's
// id in the tree picks that text through the list index.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream/streamable.h"
#include "foundation/table/streamable_string_list.h"
#include "foundation/table/string_id_tree.h"

namespace plloquen2 {

class SyllableToPhonemesTable : public IStreamReadable, public IStreamWritable {
 public:
  SyllableToPhonemesTable() = default;

  // The phonemes of the syllable (exact bytes), cut at every single ",".
  // False with an empty list for an unknown syllable or an empty stored
  // list.
  bool Get(std::string_view syllable, std::vector<std::string>& phonemes) const;

  // Adds a syllable with its phoneme list text (data tools and tests).
  // std::invalid_argument "SyllableToPhonemesTable::Add() ..." for an empty
  // or repeated syllable.
  void Add(std::string_view syllable, std::string_view phonemes);

  uint64_t GetSize() const { return syllables_.GetSize(); }
  void Clear();

  // Stream form: syllable tree, phoneme lists, entry count N (u64), N list
  // index entries (u64); see docs/formats.md. StreamException when the
  // list index has not one entry per syllable id (an empty table may hold
  // none) or points past the phoneme lists. A failed read leaves the table
  // empty and passes the exception on.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;

 private:
  void Validate() const;

  StringIdTree syllables_;
  StreamableStringList phonemeLists_;
  std::vector<uint64_t> listIndex_;
};

}  // namespace plloquen2

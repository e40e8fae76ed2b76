#pragma once

// The part-of-speech units of one English sentence: one unit per ordinary
// word and one per punctuation symbol that the mark table recognises inside
// a mark word (greedy longest match). The units point into the sentence's
// words and must not outlive them.

#include <memory>
#include <vector>

#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_mapper.h"
#include "text_analyzer/en_US/english_pos_unit.h"

namespace plloquen2 {

class EnglishPosInfo {
 public:
  using UnitList = std::vector<std::unique_ptr<IEnglishPosUnit>>;

  // The mark table (the word-id table) is borrowed.
  explicit EnglishPosInfo(const IStringIdMapper& markTable);
  virtual ~EnglishPosInfo();
  EnglishPosInfo(const EnglishPosInfo&) = delete;
  EnglishPosInfo& operator=(const EnglishPosInfo&) = delete;

  // Replaces the units by those of the sentence; the three tables are
  // borrowed by the units.
  void Build(StructuredText& text, const IStringIdMapper& detailedPosTable, const IStringIdMapper& posTable,
             const IStringIdMapper& wordClassTable);
  void Clear();

  const UnitList& GetUnits() const { return units_; }

 private:
  const IStringIdMapper* markTable_;
  UnitList units_;
};

}  // namespace plloquen2

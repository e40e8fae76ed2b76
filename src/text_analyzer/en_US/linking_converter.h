#pragma once

// Linking between English words: rules name a left word, a right word
// (or any word) and a conversion table of phoneme pairs (last phoneme of
// the left word, first phoneme of the right word) with their replacements;
// an empty replacement removes the phoneme.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_mapper.h"

namespace plloquen2 {

class PhonemeConverter {
 public:
  virtual ~PhonemeConverter() = default;
  // "left,right:newLeft,newRight;..." ("<null>" in any letter case for an
  // empty name); false for a malformed entry, an empty left or right
  // phoneme or a repeated pair.
  bool Parse(const std::string& text);
  // Applies the table at the boundary between the two words; true when the
  // phoneme pair was in the table (also when nothing could change).
  bool Convert(StructuredTextWord& left, bool leftChangeable, StructuredTextWord& right, bool rightChangeable) const;

 private:
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> table_;
};

class ConversionRule {
 public:
  ConversionRule(uint64_t leftId, uint64_t rightId) : leftId_(leftId), rightId_(rightId) {}
  virtual ~ConversionRule() = default;
  uint64_t GetLeftId() const { return leftId_; }
  uint64_t GetRightId() const { return rightId_; }
  PhonemeConverter& GetConverter() { return converter_; }
  const PhonemeConverter& GetConverter() const { return converter_; }

 private:
  uint64_t leftId_;  // 0: any word
  uint64_t rightId_;
  PhonemeConverter converter_;
};

class LinkingConverter {
 public:
  LinkingConverter() = default;
  virtual ~LinkingConverter() = default;

  // Replaces the rules from "LINKING_RULES" ("left,right:tableKey;...",
  // "*" for any word); word names not yet in the table are added to it.
  // False for any invalid text (rules loaded before it stay).
  bool Load(const Configuration& configuration, IStringIdMapper& wordIds);
  // Always true.
  bool Apply(StructuredText& text) const;
  void Clear() { rules_.clear(); }
  size_t GetRuleCount() const { return rules_.size(); }

 private:
  std::vector<std::unique_ptr<ConversionRule>> rules_;
};

}  // namespace plloquen2

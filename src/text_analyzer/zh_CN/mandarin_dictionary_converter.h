#pragma once

// Compiles the user's Mandarin words into the pronunciation transducer.
// Every candidate of every headword becomes one path from the entry hook
// (the transducer's last state, S - 1) to the exit hook (S - 2): it reads
// the headword's characters and writes the candidate's syllables, its
// "<pos:...>" tag and "<length:C>", with the candidate's cost on the first
// arc. The compiled transducer links the hooks to its word start, so the
// decoder weighs these paths against the system's words.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/table/string_id_mapper.h"
#include "foundation/table/wfst_network.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/utf8_char_range.h"
#include "math/wfst/wfst_text_builder.h"

namespace plloquen2 {

class MandarinDictionaryConverter {
 public:
  static constexpr size_t kPriorityCount = 5;
  static constexpr int kDefaultPriority = 3;
  // The cost of priority p is entry p - 1.
  static constexpr std::array<double, kPriorityCount> kDefaultCosts = {5.0, 3.0, 0.5, 0.0, -100.0};

  // Every reference is borrowed and must outlive the converter.
  MandarinDictionaryConverter(WfstNetwork& transducer, IStringIdMapper& characterSymbols,
                              IStringIdMapper& pronunciationSymbols);
  virtual ~MandarinDictionaryConverter() = default;

  // Resets the costs, then reads "TABLE_FROM_PRIORITY_TO_COST" (rows
  // "priority:cost" separated by ","); priorities outside 1..5 are ignored.
  // False for a malformed or repeated row; std::invalid_argument /
  // std::out_of_range for a number that cannot be read.
  bool Load(const Configuration& configuration);

  // Appends the paths of every candidate. False, leaving the transducer
  // unchanged, for a transducer of fewer than two states or a candidate
  // whose pronunciation is not a run of syllables each ending in one tone
  // digit (or whose fields cannot be written as transducer text); the
  // transducer's text loader decides the rest. A "COST" or "PRIORITY" that
  // is not a number throws std::invalid_argument / std::out_of_range.
  bool Convert(const WordDictionary& userDictionary, const IStringIdMapper& characterSymbols);

  const std::array<double, kPriorityCount>& GetCosts() const { return costs_; }

 private:
  bool WriteHeadword(const std::string& headword, const WordDictionary::CandidateList& candidates,
                     WfstTextBuilder& builder, uint64_t entryHook, uint64_t exitHook, uint64_t& nextState) const;
  double CostOf(const WordDictionary::Candidate& candidate) const;

  WfstNetwork& transducer_;
  IStringIdMapper& characterSymbols_;
  IStringIdMapper& pronunciationSymbols_;
  std::array<double, kPriorityCount> costs_ = kDefaultCosts;
  Utf8CharRange charRange_;
};

}  // namespace plloquen2

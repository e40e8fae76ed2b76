#pragma once

// Tags the units of an English sentence with detailed parts of speech: each
// unit offers the tag candidates of its word id (or of its last token, or
// those of the out-of-vocabulary key), and an n-gram model over tag ids
// chooses the best sequence.

#include <cstdint>

#include "foundation/stream/streamable.h"
#include "foundation/table/candidate_table.h"
#include "foundation/table/full_ngrammar.h"
#include "text_analyzer/en_US/english_pos_info.h"

namespace plloquen2 {

class EnglishPosAnalyzer : public IStreamReadable, public IStreamWritable {
 public:
  EnglishPosAnalyzer() = default;

  // Writes "_detailed_pos" through the units; false when a unit has no
  // candidate at all or the decoding gives no complete path (nothing is
  // written then). The tag model's std::logic_error for an id outside its
  // widths passes through.
  bool Analyze(EnglishPosInfo& info) const;

  // Stream form: tag model, candidate table, start symbol id (u64), OOV key
  // (u64). The largest 64-bit value for either id is refused with
  // StreamException, the analyzer cleared.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;
  void Clear();

  // Building (data tools) and tests.
  FullNgrammar& GetTagModel() { return tagModel_; }
  CandidateTable& GetCandidateTable() { return candidates_; }
  void SetStartSymbolId(uint64_t id) { startSymbolId_ = id; }
  void SetOovKey(uint64_t key) { oovKey_ = key; }
  uint64_t GetStartSymbolId() const { return startSymbolId_; }
  uint64_t GetOovKey() const { return oovKey_; }
  const FullNgrammar& GetTagModel() const { return tagModel_; }
  const CandidateTable& GetCandidateTable() const { return candidates_; }

 private:
  FullNgrammar tagModel_;
  CandidateTable candidates_;
  uint64_t startSymbolId_ = 0;
  uint64_t oovKey_ = 0;
};

}  // namespace plloquen2

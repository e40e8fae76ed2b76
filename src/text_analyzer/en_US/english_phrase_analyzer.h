#pragma once

// Places acoustic-phrase breaks in a tagged English sentence: every
// juncture between two units gets a break or a no-break mark, chosen by a
// mark model over the mark sequence together with a context model that
// scores each mark against the parts of speech up to the unit after the
// juncture. The break scale multiplies the context probability of every
// break; 0 switches the analysis off. Breaks are only added, and fixed
// boundaries force their mark.

#include <cstdint>

#include "foundation/stream/streamable.h"
#include "foundation/table/full_ngrammar.h"
#include "text_analyzer/en_US/english_pos_info.h"

namespace plloquen2 {

class EnglishPhraseAnalyzer : public IStreamReadable, public IStreamWritable {
 public:
  EnglishPhraseAnalyzer() = default;

  // false when a decoding step fails, a unit reports an unknown break
  // state or the result has another length; breaks are written only after
  // a complete decoding. The models' std::logic_error for an id outside
  // their widths passes through.
  bool Analyze(EnglishPosInfo& info) const;

  // std::range_error "EnglishPhraseAnalyzer::SetBreakScale() Scale is out
  // of range." for a negative, infinite or NaN scale (the old one stays).
  void SetBreakScale(double scale);
  double GetBreakScale() const { return breakScale_; }

  // Stream form: mark model, context model, start symbol id, break mark id,
  // no-break mark id (u64 each). The scale is not stored and is 1.0 after
  // a load.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;
  void Clear();

  // Building (data tools) and tests.
  FullNgrammar& GetMarkModel() { return markModel_; }
  FullNgrammar& GetContextModel() { return contextModel_; }
  const FullNgrammar& GetMarkModel() const { return markModel_; }
  const FullNgrammar& GetContextModel() const { return contextModel_; }
  void SetStartSymbolId(uint64_t id) { startSymbolId_ = id; }
  void SetBreakMarkId(uint64_t id) { breakMarkId_ = id; }
  void SetNoBreakMarkId(uint64_t id) { noBreakMarkId_ = id; }
  uint64_t GetStartSymbolId() const { return startSymbolId_; }
  uint64_t GetBreakMarkId() const { return breakMarkId_; }
  uint64_t GetNoBreakMarkId() const { return noBreakMarkId_; }

 private:
  FullNgrammar markModel_;
  FullNgrammar contextModel_;
  uint64_t startSymbolId_ = 0;
  uint64_t openingId_ = 0;  // opens the context window before the start symbol; never stored
  uint64_t breakMarkId_ = 0;
  uint64_t noBreakMarkId_ = 0;
  double breakScale_ = 1.0;
};

}  // namespace plloquen2

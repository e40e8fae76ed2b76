/*
 * Decodes one tag per unit with an n-gram model over tag ids: each unit is one decoding step whose
 * alternatives come from the candidate table, and the first hypothesis is written back through the
 * units. Loading replaces the model, the table and the two ids that decoding relies on, and a
 * failed load leaves the analyzer cleared.
 */
#include "text_analyzer/en_US/english_pos_analyzer.h"

#include <limits>
#include <vector>

#include "foundation/status/exceptions.h"
#include "foundation/stream/stream_io.h"
#include "math/ngram/ngram_decoder.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kTooLarge = std::numeric_limits<uint64_t>::max();
constexpr uint64_t kSearchBandWidth = 10000;

void AppendCandidates(const CandidateTable& table, uint64_t key, std::vector<NgramDecoder::Candidate>& list) {
  const uint64_t count = table.GetCandidateCount(key);
  for (uint64_t i = 0; i < count; ++i) list.push_back(table.GetCandidate(key, i));
}

}  // namespace

bool EnglishPosAnalyzer::Analyze(EnglishPosInfo& info) const {
  NgramDecoder decoder(&tagModel_);
  decoder.SetSearchBandWidth(kSearchBandWidth);
  decoder.SetRecombination(true);
  if (!decoder.Step({{startSymbolId_, 0.0}})) return false;

  // Fetched once, since the same fallback list serves every unit that finds nothing of its own.
  std::vector<NgramDecoder::Candidate> oovList;
  AppendCandidates(candidates_, oovKey_, oovList);

  const EnglishPosInfo::UnitList& units = info.GetUnits();
  std::vector<NgramDecoder::Candidate> list;
  for (const auto& unit : units) {
    list.clear();
    const uint64_t key = unit->GetWordId();
    // A unit whose id is the out-of-vocabulary key itself skips this look-up, so that its token id
    // is tried before the general list.
    if (key != oovKey_) AppendCandidates(candidates_, key, list);
    if (list.empty()) {
      const uint64_t tokenKey = unit->GetTokenWordId();
      if (tokenKey != 0) AppendCandidates(candidates_, tokenKey, list);
    }
    if (list.empty()) list = oovList;
    if (!decoder.Step(list)) return false;
  }

  if (decoder.GetHypothesisCount() == 0) return false;
  std::vector<uint64_t> tags;
  decoder.GetResult(tags, 0);
  // The start symbol took the first step, so three units must give four tags, and unit j takes
  // tags[j + 1]. The size is tested before the first write, which keeps a partial result out of
  // the words.
  if (tags.size() != units.size() + 1) return false;
  for (size_t j = 0; j < units.size(); ++j) units[j]->SetDetailedPosId(tags[j + 1]);
  return true;
}

void EnglishPosAnalyzer::FromStream(IInputStream& stream) {
  Clear();
  try {
    tagModel_.FromStream(stream);
    candidates_.FromStream(stream);
    startSymbolId_ = ReadValue<uint64_t>(stream);
    oovKey_ = ReadValue<uint64_t>(stream);
  } catch (...) {
    Clear();
    throw;
  }
  if (startSymbolId_ == kTooLarge) {
    Clear();
    throw StreamException("PosAnalyzer::FromStream() Symbol ID is too large.");
  }
  if (oovKey_ == kTooLarge) {
    Clear();
    throw StreamException("PosAnalyzer::FromStream() OOV ID is too large.");
  }
}

void EnglishPosAnalyzer::ToStream(IOutputStream& stream) const {
  tagModel_.ToStream(stream);
  candidates_.ToStream(stream);
  WriteValue<uint64_t>(stream, startSymbolId_);
  WriteValue<uint64_t>(stream, oovKey_);
}

void EnglishPosAnalyzer::Clear() {
  tagModel_.Clear();
  candidates_.Clear();
  startSymbolId_ = 0;
  oovKey_ = 0;
}

}  // namespace plloquen2

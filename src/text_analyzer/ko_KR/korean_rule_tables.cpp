/*
 * Reads the rule tables and rewrites neighbouring syllable records in place. ApplyRules sweeps the
 * boundaries from left to right, and further passes let one change open the way for another until
 * a pass reports none. ApplyBoundary tries linking first and then two groups of pair tables, in
 * which the earlier table wins. The jamo tables are borrowed, must outlive their use here and are
 * kept by Clear.
 */
#include "text_analyzer/ko_KR/korean_rule_tables.h"

#include <algorithm>
#include <vector>

namespace plloquen2 {
namespace {

// Reads a table when its key holds a value; an absent or empty value is an
// empty table and a success.
template <typename Table, typename Reader>
bool ReadRuleTable(const Configuration& configuration, const char* key, Table& table, Reader reader) {
  if (configuration.Get(key).empty()) return true;
  return reader(configuration, key, table);
}

// The medials before which a new ㄷ or ㅌ initial becomes ㅈ or ㅊ.
bool IsPalatalMedial(JamoCode medial) {
  switch (medial) {
    case 0x3151:  // ㅑ
    case 0x3152:  // ㅒ
    case 0x3155:  // ㅕ
    case 0x3156:  // ㅖ
    case 0x315B:  // ㅛ
    case 0x3160:  // ㅠ
    case jamo::kI: return true;
    default: return false;
  }
}

}  // namespace

bool KoreanRuleTables::Load(const Configuration& configuration) {
  Clear();
  return ReadRuleTable(configuration, "NASALIZATION_RULES", nasalization_, ReadJamoPairRules) &&
         ReadRuleTable(configuration, "LIQUIDIZATION_RULES", liquidization_, ReadJamoPairRules) &&
         ReadRuleTable(configuration, "FORTIFICATION_RULES", fortification_, ReadJamoPairRules) &&
         ReadRuleTable(configuration, "INITIAL_ASPIRATION_RULES", initialAspiration_, ReadJamoPairRules) &&
         ReadRuleTable(configuration, "FINAL_ASPIRATION_RULES", finalAspiration_, ReadJamoPairRules) &&
         ReadRuleTable(configuration, "H_ASSIMILATION_RULES", hAssimilation_, ReadJamoPairRules) &&
         ReadRuleTable(configuration, "DT_PALATALIZATION_RULES", palatalization_, ReadJamoTripleRules);
}

void KoreanRuleTables::Clear() {
  nasalization_.clear();
  liquidization_.clear();
  fortification_.clear();
  initialAspiration_.clear();
  finalAspiration_.clear();
  hAssimilation_.clear();
  palatalization_.clear();
}

void KoreanRuleTables::ApplyRules(HangulSyllableList& records, size_t begin, size_t end, int passes) const {
  if (records.empty() || passes <= 0) return;
  end = std::min(end, records.size());
  if (begin >= end || end - begin < 2) return;
  // A boundary whose final moved into the next syllable takes no pair rule
  // afterwards: the flags hold for the whole call.
  std::vector<bool> done(end - begin - 1, false);
  for (int pass = 0; pass < passes; ++pass) {
    bool changed = false;
    for (size_t k = 0; k + 1 < end - begin; ++k) {
      // An element of vector<bool> cannot bind to a bool reference, so the flag is copied out and
      // back.
      bool boundaryDone = done[k];
      if (ApplyBoundary(records[begin + k], records[begin + k + 1], boundaryDone)) changed = true;
      done[k] = boundaryDone;
    }
    if (!changed) break;
  }
}

bool KoreanRuleTables::ApplyBoundary(HangulSyllable& prev, HangulSyllable& next, bool& done) const {
  // Linking, whatever the boundary's state: a final before a silent ㅇ.
  if (next.initial == jamo::kIeung && !prev.finals.empty() && prev.finals.back() != jamo::kIeung) {
    // The last final moves over: 먹어 becomes 머거, and 닭이 becomes 달기, where the done flag then keeps
    // the pair rules off the new ㄹ and ㄱ. A ㅎ is dropped and the ㅇ stays, so in 많아 the next pass
    // can link the ㄴ, giving 마나; this is why linking ignores done. With a palatalisation entry, 같이
    // becomes 가치.
    const JamoCode last = prev.finals.back();
    prev.finals.pop_back();
    if (last != jamo::kHieuh) {
      const auto palatal = palatalization_.find(JamoTriple{last, jamo::kIeung, next.medial});
      next.initial = palatal != palatalization_.end() ? palatal->second[1] : last;
    }
    done = true;
    return true;
  }
  if (done || prev.finals.empty() || jamoTables_ == nullptr) return false;
  // Aspiration and fortition must see the last component of a double final, so they run before the
  // reduction; the second group works on the component that is kept.
  if (prev.finals.size() == 2) {
    if (ApplyRuleGroup(initialAspiration_, finalAspiration_, fortification_, prev, next)) {
      if (prev.finals.size() == 2) ResolveCluster(prev);
      return true;
    }
    ResolveCluster(prev);
    return ApplyRuleGroup(hAssimilation_, nasalization_, liquidization_, prev, next);
  }
  return ApplyRuleGroup(initialAspiration_, finalAspiration_, fortification_, prev, next) ||
         ApplyRuleGroup(hAssimilation_, nasalization_, liquidization_, prev, next);
}

bool KoreanRuleTables::ApplyRuleGroup(const PairRules& first, const PairRules& second, const PairRules& third,
                                      HangulSyllable& prev, HangulSyllable& next) const {
  if (prev.finals.empty() || jamoTables_ == nullptr) return false;
  // Neutralising lets one entry serve all finals that sound alike. An entry (ㄱ, ㅁ) to (ㅇ, ㅁ) turns
  // 국물 into 궁물.
  const JamoPair key{jamoTables_->Neutralize(prev.finals.back()), next.initial};
  const JamoPair* rule = nullptr;
  for (const PairRules* table : {&first, &second, &third}) {
    const auto found = table->find(key);
    if (found != table->end()) {
      rule = &found->second;
      break;
    }
  }
  if (rule == nullptr) return false;
  // A zero means that the final is absorbed: (ㅎ, ㄱ) to (0, ㅋ) turns 놓고 into 노코.
  if ((*rule)[0] == 0) {
    prev.finals.pop_back();
  } else {
    prev.finals.back() = (*rule)[0];
  }
  next.initial = (*rule)[1];
  // Checked after the rewrite, because the rule itself can produce the ㅌ: 묻히 becomes 무티 and then
  // 무치.
  if (IsPalatalMedial(next.medial)) {
    if (next.initial == jamo::kTikeut)
      next.initial = jamo::kCieuc;
    else if (next.initial == jamo::kThieuth)
      next.initial = jamo::kChieuch;
  }
  return true;
}

// Works from the cluster code, which the rules leave alone, and not from the finals. Without an
// entry the finals stay as they are.
void KoreanRuleTables::ResolveCluster(HangulSyllable& prev) const {
  JamoCode kept = 0;
  if (jamoTables_ != nullptr && jamoTables_->GetKeptComponent(prev.cluster, kept)) prev.finals = {kept};
}

}  // namespace plloquen2

#pragma once

// The sound-change rules of Korean between two syllables said together:
// linking of a final into a following silent ㅇ, aspiration, fortition,
// ㅎ assimilation, nasalisation, liquidisation and ㄷ/ㅌ palatalisation. The
// rules rewrite jamo only; the tables come from the language Configuration.

#include <cstddef>
#include <map>

#include "foundation/config/configuration.h"
#include "text_analyzer/ko_KR/hangul_syllable.h"
#include "text_analyzer/ko_KR/jamo_table_readers.h"
#include "text_analyzer/ko_KR/korean_jamo_tables.h"

namespace plloquen2 {

class KoreanRuleTables {
 public:
  using PairRules = std::map<JamoPair, JamoPair>;
  using TripleRules = std::map<JamoTriple, JamoPair>;

  // Empties the tables and reads them; an absent or empty key leaves its
  // table empty, a malformed one returns false (the tables read before it
  // stay filled).
  bool Load(const Configuration& configuration);
  void Clear();

  // The jamo tables whose neutralisation and cluster entries the rules use;
  // without them no pair rule applies.
  void SetJamoTables(const KoreanJamoTables* tables) { jamoTables_ = tables; }

  // Rewrites records [begin, end) with at most passes passes.
  void ApplyRules(HangulSyllableList& records, size_t begin, size_t end, int passes) const;

  // The first of the three tables that holds (neutralised last final of
  // prev, initial of next) applies to the boundary; false when none does.
  bool ApplyRuleGroup(const PairRules& first, const PairRules& second, const PairRules& third, HangulSyllable& prev,
                      HangulSyllable& next) const;
  // Reduces a decomposed double final to the component said alone.
  void ResolveCluster(HangulSyllable& prev) const;

  const PairRules& GetNasalization() const { return nasalization_; }
  const PairRules& GetLiquidization() const { return liquidization_; }
  const PairRules& GetFortification() const { return fortification_; }
  const PairRules& GetInitialAspiration() const { return initialAspiration_; }
  const PairRules& GetFinalAspiration() const { return finalAspiration_; }
  const PairRules& GetHAssimilation() const { return hAssimilation_; }
  const TripleRules& GetPalatalization() const { return palatalization_; }

 private:
  bool ApplyBoundary(HangulSyllable& prev, HangulSyllable& next, bool& done) const;

  PairRules nasalization_;
  PairRules liquidization_;
  PairRules fortification_;
  PairRules initialAspiration_;
  PairRules finalAspiration_;
  PairRules hAssimilation_;
  TripleRules palatalization_;
  const KoreanJamoTables* jamoTables_ = nullptr;
};

}  // namespace plloquen2

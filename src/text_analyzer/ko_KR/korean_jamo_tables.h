#pragma once

// The jamo tables of the Korean front end: the phoneme text of every
// initial, medial and final jamo, how double finals split and which half is
// said alone, how finals neutralise, and the medials before which an
// initial takes its palatal variant. All of it comes from the language
// Configuration; a malformed table is left empty.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "text_analyzer/ko_KR/jamo_table_readers.h"

namespace plloquen2 {

class KoreanJamoTables {
 public:
  // Reads the seven tables; an absent key leaves its table empty, a
  // malformed one is emptied. Never fails.
  void Load(const Configuration& configuration);
  void Clear();

  // The phoneme text of an initial, with the part after the first "/" when
  // the medial palatalises; false (output unchanged) for an unknown jamo.
  bool GetInitialPhoneme(JamoCode initial, JamoCode medial, std::string& phoneme) const;
  bool GetMedialPhoneme(JamoCode medial, std::string& phoneme) const;
  bool GetFinalPhoneme(JamoCode final, std::string& phoneme) const;
  bool GetClusterComponents(JamoCode cluster, std::vector<JamoCode>& components) const;
  // The component of a double final pronounced when no syllable follows.
  bool GetKeptComponent(JamoCode cluster, JamoCode& component) const;
  // The neutralised final, or the final itself without an entry.
  JamoCode Neutralize(JamoCode final) const;

  bool HasInitialPhonemes() const { return !initialPhonemes_.empty(); }

  const std::map<JamoCode, std::string>& GetInitialPhonemes() const { return initialPhonemes_; }
  const std::map<JamoCode, std::string>& GetMedialPhonemes() const { return medialPhonemes_; }
  const std::map<JamoCode, std::string>& GetFinalPhonemes() const { return finalPhonemes_; }
  const std::map<JamoCode, std::vector<JamoCode>>& GetClusterDecomposition() const { return clusterDecomposition_; }
  const std::map<JamoCode, int32_t>& GetClusterSoloKeep() const { return clusterSoloKeep_; }
  const std::map<JamoCode, JamoCode>& GetFinalNeutralization() const { return finalNeutralization_; }
  const std::set<JamoCode>& GetPalatalizingMedials() const { return palatalizingMedials_; }

 private:
  std::map<JamoCode, std::string> initialPhonemes_;
  std::map<JamoCode, std::string> medialPhonemes_;
  std::map<JamoCode, std::string> finalPhonemes_;
  std::map<JamoCode, std::vector<JamoCode>> clusterDecomposition_;
  std::map<JamoCode, int32_t> clusterSoloKeep_;
  std::map<JamoCode, JamoCode> finalNeutralization_;
  std::set<JamoCode> palatalizingMedials_;
};

}  // namespace plloquen2

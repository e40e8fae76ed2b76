#pragma once

// Completes a user-dictionary entry into every field of a morphological
// dictionary line: context ids from two category detectors, a cost from the
// entry or from the categories' default costs adjusted by the priority,
// defaults for absent word information, the mora count of the
// pronunciation, and a check of the part-of-speech hierarchy.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/streamable.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_category_detector.h"
#include "text_analyzer/ja_JP/word_info/string_prefix_searcher.h"

namespace plloquen2 {

class JapaneseWordInfoComplementer : public IStreamReadable, public IStreamWritable {
 public:
  class Result {
   public:
    virtual ~Result() = default;

    std::string surface;
    std::string pronunciation;
    int64_t leftId = 0;
    int64_t rightId = 0;
    int32_t cost = 0;
    std::string pos;
    std::string posGroup1;
    std::string posGroup2;
    std::string posGroup3;
    std::string ctype;
    std::string cform;
    std::string baseForm;
    std::string read;
    uint64_t accent = 0;
    uint64_t moraCount = 0;
    std::string chain;
  };

  JapaneseWordInfoComplementer();
  ~JapaneseWordInfoComplementer() override = default;
  JapaneseWordInfoComplementer(const JapaneseWordInfoComplementer&) = delete;
  JapaneseWordInfoComplementer& operator=(const JapaneseWordInfoComplementer&) = delete;

  void Clear();

  // Stream form: the Configuration, the mora table, the left and the right
  // detector, then three counted lists (u32 count each): left default-cost
  // indices (u32), right default-cost indices (u32), default costs (i64).
  // StreamException when a detector refuses the configuration or an index
  // points past the default costs.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;

  // True when the result is complete and consistent. std::runtime_error
  // "Left default cost is not loaded." for an entry without "COST" while no
  // default costs are loaded; std::invalid_argument or std::out_of_range
  // for a "COST" that is not a 32-bit decimal integer.
  bool Complement(const std::string& headword, const WordDictionary::Candidate& entry, Result& result) const;
  // The same completion; when it returns false, reason (when given) says
  // which value of the entry was refused, naming its file key. Throws as
  // above.
  bool Complement(const std::string& headword, const WordDictionary::Candidate& entry, Result& result,
                  std::string* reason) const;

  // Builders (the language-data tool and tests) fill the members through these.
  Configuration& GetConfiguration() { return configuration_; }
  StringPrefixSearcher& GetMoraTable() { return moraTable_; }
  JapaneseWordCategoryDetector& GetLeftDetector() { return leftDetector_; }
  JapaneseWordCategoryDetector& GetRightDetector() { return rightDetector_; }
  std::vector<uint32_t>& GetLeftDefaultCostIndices() { return leftCostIndices_; }
  std::vector<uint32_t>& GetRightDefaultCostIndices() { return rightCostIndices_; }
  std::vector<int64_t>& GetDefaultCosts() { return defaultCosts_; }

 private:
  std::string RemoveVowelReduction(const std::string& text) const;
  bool ComputeCost(const WordDictionary::Candidate& entry, int64_t leftId, int64_t rightId, int32_t& cost,
                   std::string* reason) const;

  Configuration configuration_;
  StringPrefixSearcher moraTable_;
  JapaneseWordCategoryDetector leftDetector_;
  JapaneseWordCategoryDetector rightDetector_;
  std::vector<uint32_t> leftCostIndices_;
  std::vector<uint32_t> rightCostIndices_;
  std::vector<int64_t> defaultCosts_;
  std::string vowelReduction_;
  std::unique_ptr<Utf8CharRange> charRange_;
};

}  // namespace plloquen2

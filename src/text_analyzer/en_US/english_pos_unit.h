#pragma once

// One part-of-speech unit of an English sentence: an ordinary word or one
// punctuation symbol found inside a mark word. The tagging steps read the
// unit's keys through it and write their results back into the word's
// attributes "_detailed_pos", "pos" and "_word_class".

#include <cstdint>
#include <string>

namespace plloquen2 {

class IEnglishPosUnit {
 public:
  virtual ~IEnglishPosUnit() = default;
  virtual std::string GetText() const = 0;
  // The key into the tag-candidate table.
  virtual uint64_t GetWordId() const = 0;
  // The fallback key, 0 for none.
  virtual uint64_t GetTokenWordId() const = 0;
  // The setters write only while the matching getter gives 0, so a value
  // the table knows is never overwritten.
  virtual void SetDetailedPosId(uint64_t id) = 0;
  virtual uint64_t GetDetailedPosId() const = 0;
  virtual void SetPosId(uint64_t id) = 0;
  virtual uint64_t GetPosId() const = 0;
  virtual void SetWordClassId(uint64_t id) = 0;
  virtual uint64_t GetWordClassId() const = 0;
  // Makes the unit's word end an acoustic phrase.
  virtual void SetPhraseBreak() = 0;
  // 0 when the word's acoustic-phrase boundary is free; else 1 when the
  // word ends its acoustic phrase, 2 when it does not.
  virtual uint8_t GetPhraseBreakState() const = 0;
};

}  // namespace plloquen2

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stream/streamable.h"
#include "label/label_pattern_pool.h"

namespace plloquen2 {

// Indices of patterns in a pool; matches when any of its patterns matches,
// never when it is empty.
class LabelPatternList : public IStreamable {
 public:
  explicit LabelPatternList(LabelPatternPool& pool) : pool_(&pool) {}

  // Adds the text to the pool and keeps its index; false when the pool refuses it.
  bool AddPattern(std::string_view text);
  bool Match(const FixedLengthStringList& fields) const;
  void Clear() {
    indices_.clear();
    Compile();
  }
  const std::vector<int>& GetIndices() const { return indices_; }

  // Binary form: u32 count, then the u32 pattern indices. Reading refuses an
  // index the pool does not hold and leaves the list unchanged on failure.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;

 private:
  // How Match decides, worked out whenever the indices change. Most
  // questions of a voice are a set of texts of one field ("the current
  // phoneme is a, i, u, e or o"): those compare that one field with the
  // texts instead of walking every pattern, by the field's stored form: a
  // text whose code stores no bytes (a phoneme letter, "xx", a number of
  // two digits) is one code of a set, any other its code and bytes. The
  // pool's patterns do not change once added, so the form stays right.
  enum class Form : uint8_t { kNever, kAlways, kOneField, kPatterns };
  void Compile();

  LabelPatternPool* pool_;
  std::vector<int> indices_;
  Form form_ = Form::kNever;
  uint32_t field_ = 0;
  std::vector<std::string> texts_;  // kOneField: the texts the field may hold
  // kOneField: the codes of the texts whose codes store no bytes, a bit a
  // code, and the stored forms of the others (a text too long for a field
  // never matches).
  std::array<uint64_t, 4> codes_{};
  std::vector<FixedLengthStringList::StoredField> stored_;
};

}  // namespace plloquen2

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/text/settable_string_list.h"

namespace plloquen2 {

// The context fields of one label entry. Every field holds at most
// kMaxFieldLength bytes. The texts lie one after the other in one block,
// each field pointing at its own, so that a label of many entries takes the
// room of its texts rather than of full-length slots.
class FixedLengthStringList : public ISettableStringList {
 public:
  static constexpr size_t kMaxFieldLength = 32;

  FixedLengthStringList() = default;
  explicit FixedLengthStringList(size_t count) { Reset(count); }

  size_t GetSize() const { return lengths_.size(); }
  // The view stays valid until the list is next changed.
  std::string_view Get(size_t index) const;

  void Reset(size_t count) override;
  // Makes room for texts of this many bytes in all, so that setting them
  // grows the block once.
  void Reserve(size_t textBytes) { chars_.reserve(textBytes); }
  // Throws std::out_of_range for an index past the list and std::length_error
  // for a text longer than kMaxFieldLength.
  void Set(size_t index, std::string_view text) override;
  // Makes the list the count texts, in one block sized once (the same list
  // as Reset(count) followed by Set of every text in order). Throws
  // std::length_error for a text longer than kMaxFieldLength (list
  // unchanged).
  void Assign(const std::string_view* texts, size_t count);

  bool operator==(const FixedLengthStringList& other) const;

  // Bytes the block of texts takes (current texts and any replaced ones not
  // yet dropped).
  size_t GetTextBytes() const { return chars_.size(); }

 private:
  // Rewrites the block with the current texts only, in field order.
  void Compact();

  std::vector<char> chars_;
  std::vector<uint32_t> offsets_;
  std::vector<uint8_t> lengths_;
  // Bytes of the block that current texts use; the rest was left by texts
  // that were replaced by longer ones.
  size_t used_ = 0;
};

}  // namespace plloquen2

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/text/settable_string_list.h"

namespace plloquen2 {

// The context fields of one label entry. Every field holds at most
// kMaxFieldLength bytes. A list is one block: a code byte per field, then
// the offset of every kGroupFields-th field's text, then the texts one after
// the other in field order, with no gaps. A field's code is the length of
// its text, except for the texts most fields of a label hold, which take no
// room besides their code: "xx" (the field does not apply) and any one ASCII
// character (a digit, a flag, a class letter). A field's text lies after
// those of its group before it, so a label of many entries takes little more
// than a byte a field and one allocation an entry. The offsets take 2 bytes
// while the texts of a list this long can never lie past 64 KiB (a list of
// up to kNarrowFieldLimit fields), else 4.
class FixedLengthStringList : public ISettableStringList {
 public:
  static constexpr size_t kMaxFieldLength = 32;
  static constexpr size_t kNarrowFieldLimit = 1000;
  static constexpr size_t kGroupFields = 8;

  FixedLengthStringList() = default;
  explicit FixedLengthStringList(size_t count) { Reset(count); }

  size_t GetSize() const { return count_; }
  // The view stays valid until the list is next changed.
  std::string_view Get(size_t index) const {
    if (index >= count_) ThrowOutOfRange("Get");
    const auto code = static_cast<uint8_t>(block_[index]);
    if (code & kCharacterCode) return std::string_view(kCharacters.data() + (code & 0x7f), 1);
    if (code == kXxCode) return std::string_view("xx", 2);
    return std::string_view(block_.data() + TextsStart() + OffsetOf(index), code);
  }

  void Reset(size_t count) override;
  // Makes room for texts of at most this many bytes in all, so that setting
  // them grows the block once.
  void Reserve(size_t textBytes) { block_.reserve(TextsStart() + textBytes); }
  // Throws std::out_of_range for an index past the list and std::length_error
  // for a text longer than kMaxFieldLength.
  void Set(size_t index, std::string_view text) override;
  // Makes the list the count texts, in one block sized once (the same list
  // as Reset(count) followed by Set of every text in order). Throws
  // std::length_error for a text longer than kMaxFieldLength (list
  // unchanged).
  void Assign(const std::string_view* texts, size_t count);

  bool operator==(const FixedLengthStringList& other) const;

  // Bytes the texts take besides their codes.
  size_t GetTextBytes() const { return block_.size() - TextsStart(); }

 private:
  // Codes past the lengths: kCharacterCode | c is the one character c (below
  // 128), kXxCode is "xx".
  static constexpr uint8_t kCharacterCode = 0x80;
  static constexpr uint8_t kXxCode = 0x7f;
  // Every ASCII character in order, the texts of the one-character codes.
  static constexpr std::array<char, 128> kCharacters = [] {
    std::array<char, 128> characters{};
    for (size_t c = 0; c < characters.size(); ++c) characters[c] = static_cast<char>(c);
    return characters;
  }();
  static uint8_t CodeOf(std::string_view text) {
    if (text.size() == 1 && static_cast<uint8_t>(text[0]) < 0x80) {
      return static_cast<uint8_t>(kCharacterCode | static_cast<uint8_t>(text[0]));
    }
    if (text == "xx") return kXxCode;
    return static_cast<uint8_t>(text.size());
  }
  // Bytes of the texts area a field of this code takes.
  static size_t StoredLength(uint8_t code) { return code <= kMaxFieldLength ? code : 0; }

  [[noreturn]] static void ThrowOutOfRange(const char* operation);
  size_t OffsetWidth() const { return count_ > kNarrowFieldLimit ? 4 : 2; }
  size_t Groups() const { return (count_ + kGroupFields - 1) / kGroupFields; }
  size_t TextsStart() const { return count_ + Groups() * OffsetWidth(); }
  size_t GroupOffset(size_t group) const {
    const char* at = block_.data() + count_ + group * OffsetWidth();
    if (count_ > kNarrowFieldLimit) {
      uint32_t wide;
      std::memcpy(&wide, at, sizeof wide);
      return wide;
    }
    uint16_t narrow;
    std::memcpy(&narrow, at, sizeof narrow);
    return narrow;
  }
  size_t OffsetOf(size_t index) const {
    const size_t group = index / kGroupFields;
    size_t offset = GroupOffset(group);
    for (size_t i = group * kGroupFields; i < index; ++i) offset += StoredLength(static_cast<uint8_t>(block_[i]));
    return offset;
  }
  void SetGroupOffset(size_t group, size_t offset);

  std::vector<char> block_;
  uint32_t count_ = 0;
};

}  // namespace plloquen2

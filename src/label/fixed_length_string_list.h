#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace plloquen2 {

namespace detail {
// The texts of the decimal numbers 10 to 65535 without leading zeros: those
// of two digits, then of three, four and five, in order of value, so that a
// number's digits lie at a place worked out from its value
// (FixedLengthStringList's number codes).
inline constexpr size_t kFieldNumberTextsSize = 90 * 2 + 900 * 3 + 9000 * 4 + 55536 * 5;
extern const std::array<char, kFieldNumberTextsSize> kFieldNumberTexts;
}  // namespace detail

// The context fields of one label entry. Every field holds at most
// kMaxFieldLength bytes. A list is one block: the field count, a code byte
// per field, then the offset of every kGroupFields-th field's stored bytes,
// then the stored bytes one field after the other in field order, with no
// gaps. A field's code is the length of its text, except for the texts most
// fields of a label hold, which take little or no room besides their code:
// "xx" (the field does not apply), any one ASCII character (a digit, a flag,
// a class letter), a two-digit number (no bytes besides the code) and a
// number of three to five digits up to 65535 (its value in two bytes); a
// number's text is written without leading zeros, and a text that only
// looks like one ("01", "65536") keeps its bytes. A field's bytes lie after
// those of its group before it, so a label of many entries takes little more
// than a byte a field and one allocation an entry (the list itself is a
// pointer and two sizes, with no table of virtual functions). The offsets
// take 1 byte while the fields store at most 255 bytes in all (a label
// entry's usually do), else 2 while the texts of a list this long can never
// lie past 64 KiB (a list of up to kNarrowFieldLimit fields), else 4; the
// field count's word says which.
class FixedLengthStringList {
 public:
  static constexpr size_t kMaxFieldLength = 32;
  static constexpr size_t kNarrowFieldLimit = 1000;
  static constexpr size_t kGroupFields = 8;

  FixedLengthStringList() = default;
  explicit FixedLengthStringList(size_t count) { Reset(count); }
  FixedLengthStringList(const FixedLengthStringList& other) { CopyFrom(other); }
  FixedLengthStringList& operator=(const FixedLengthStringList& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  FixedLengthStringList(FixedLengthStringList&& other) noexcept { *this = std::move(other); }
  FixedLengthStringList& operator=(FixedLengthStringList&& other) noexcept {
    block_ = std::move(other.block_);
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.size_ = 0;
    other.capacity_ = 0;
    return *this;
  }
  ~FixedLengthStringList() = default;

  size_t GetSize() const { return GetLayout().count; }
  // The view stays valid until the list is next changed.
  std::string_view Get(size_t index) const {
    const Layout layout = GetLayout();
    if (index >= layout.count) ThrowOutOfRange("Get");
    const auto code = static_cast<uint8_t>(Codes()[index]);
    return TextOfCode(code, StoresBytes(code) ? Texts(layout) + OffsetOf(index, layout) : nullptr);
  }

  // Makes the list hold count empty texts.
  void Reset(size_t count);
  // Makes room for texts of at most this many bytes in all, so that setting
  // them grows the block once.
  void Reserve(size_t textBytes);
  // Throws std::out_of_range for an index past the list and std::length_error
  // for a text longer than kMaxFieldLength.
  void Set(size_t index, std::string_view text);
  // Makes the list the count texts, in one block sized once (the same list
  // as Reset(count) followed by Set of every text in order). Throws
  // std::length_error for a text longer than kMaxFieldLength (list
  // unchanged).
  void Assign(const std::string_view* texts, size_t count);

  // A field's text in the form a list stores it: its code and the bytes
  // kept besides the code (what Assign stores for the text). A writer that
  // sets a field once and writes it into many lists works its form out once.
  struct StoredField {
    uint8_t code = 0;
    uint8_t length = 0;
    std::array<char, kMaxFieldLength> bytes;
  };
  // The stored form of a text. Throws std::length_error for a text longer
  // than kMaxFieldLength.
  static void Store(std::string_view text, StoredField& field);
  // The stored form of the decimal text of value (its digits as
  // std::to_string writes them), without writing the text first.
  static void StoreNumber(uint64_t value, StoredField& field);
  // The text of a stored form; the view stays valid while the field does.
  static std::string_view TextOf(const StoredField& field) { return TextOfCode(field.code, field.bytes.data()); }
  // Makes the list the count fields in their stored forms, in one block
  // sized once: the same list as Assign of their texts.
  void Assign(const StoredField* const* fields, size_t count);
  // The same with the fields' codes apart: field i has the code codes[i],
  // and takes its stored bytes from fields[i], which must then have that
  // code; a field of a code that stores no bytes ("xx", one character, a
  // number of two digits) needs no stored form. Throws std::logic_error
  // when a code that stores bytes is not that of its stored form.
  void Assign(const uint8_t* codes, const StoredField* fields, size_t count);
  // Whether a code stores bytes besides itself.
  static bool StoresBytes(uint8_t code) { return StoredLength(code) != 0; }
  // The code of field index, -1 past the end: fields of equal texts have
  // equal codes, and a code that stores no bytes is its text.
  int GetCode(size_t index) const {
    if (index >= GetLayout().count) return -1;
    return static_cast<uint8_t>(Codes()[index]);
  }
  // Whether field index holds the text of one of the count stored forms
  // (false past the end): a text has one stored form, so its code and bytes
  // are compared. The field's bytes are found once for all the forms, and
  // compared in place (a field's bytes are a few).
  bool HoldsAny(size_t index, const StoredField* fields, size_t count) const {
    const Layout layout = GetLayout();
    if (index >= layout.count) return false;
    const auto code = static_cast<uint8_t>(Codes()[index]);
    const char* const bytes = Texts(layout) + OffsetOf(index, layout);
    for (size_t f = 0; f < count; ++f) {
      const StoredField& field = fields[f];
      if (field.code != code) continue;
      size_t c = 0;
      while (c < field.length && bytes[c] == field.bytes[c]) ++c;
      if (c == field.length) return true;
    }
    return false;
  }

  bool operator==(const FixedLengthStringList& other) const;

  // Bytes the fields store besides their codes.
  size_t GetTextBytes() const { return size_ == 0 ? 0 : size_ - TextsStart(GetLayout()); }

 private:
  // Codes past the lengths: kCharacterCode | c is the one character c (below
  // 128), kXxCode is "xx", kTwoDigitCode + n - 10 the number n of two
  // digits, and the three codes from kThreeDigitCode on a number of three,
  // four and five digits whose value the field stores.
  static constexpr uint8_t kCharacterCode = 0x80;
  static constexpr uint8_t kXxCode = 0x7f;
  static constexpr uint8_t kTwoDigitCode = kMaxFieldLength + 1;
  static constexpr uint8_t kThreeDigitCode = kTwoDigitCode + 90;
  static constexpr uint8_t kFiveDigitCode = kThreeDigitCode + 2;
  static_assert(kFiveDigitCode < kXxCode, "the number codes lie below the code of xx");
  // Every ASCII character in order, the texts of the one-character codes.
  static constexpr std::array<char, 128> kCharacters = [] {
    std::array<char, 128> characters{};
    for (size_t c = 0; c < characters.size(); ++c) characters[c] = static_cast<char>(c);
    return characters;
  }();
  // The first word of a block: the field count, and in its top bits the
  // width of the group offsets (1, 2 or 4 bytes as 0, 1 or 2).
  using CountType = uint32_t;
  static constexpr unsigned kWidthShift = 30;
  struct Layout {
    size_t count = 0;
    size_t width = 1;
  };
  // The offset width of count fields that store this many bytes in all.
  static size_t OffsetWidth(size_t count, size_t storedBytes) {
    if (storedBytes <= 0xff) return 1;
    return count > kNarrowFieldLimit ? 4 : 2;
  }

  // The code of a text, and the value a number code stores.
  static uint8_t CodeOf(std::string_view text, uint16_t& value);
  // Bytes of the stored area a field of this code takes.
  static constexpr size_t StoredLength(uint8_t code) {
    if (code <= kMaxFieldLength) return code;
    return code >= kThreeDigitCode && code <= kFiveDigitCode ? sizeof(uint16_t) : 0;
  }
  static std::string_view NumberText(uint8_t code, uint16_t value);
  // The text of a field of this code whose stored bytes lie at bytes (read
  // only for a code that stores bytes).
  static std::string_view TextOfCode(uint8_t code, const char* bytes) {
    if (code & kCharacterCode) return std::string_view(kCharacters.data() + (code & 0x7f), 1);
    if (code <= kMaxFieldLength) return std::string_view(bytes, code);
    if (code == kXxCode) return std::string_view("xx", 2);
    if (code < kThreeDigitCode) return std::string_view(detail::kFieldNumberTexts.data() + (code - kTwoDigitCode) * 2, 2);
    uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return NumberText(code, value);
  }

  [[noreturn]] static void ThrowOutOfRange(const char* operation);
  static size_t Groups(size_t count) { return (count + kGroupFields - 1) / kGroupFields; }
  static size_t TextsStart(const Layout& layout) {
    return sizeof(CountType) + layout.count + Groups(layout.count) * layout.width;
  }

  Layout GetLayout() const {
    if (size_ == 0) return {};
    CountType word;
    std::memcpy(&word, block_.get(), sizeof word);
    return {word & ((CountType{1} << kWidthShift) - 1), size_t{1} << (word >> kWidthShift)};
  }
  // Writes the first word of the block.
  void SetLayout(const Layout& layout);
  // Makes the list's block for count fields that store bytes in all (none
  // for no fields; nothing the list held is kept), its first word written,
  // and gives its layout. std::length_error for too many fields (list
  // unchanged).
  Layout Lay(size_t count, size_t bytes);
  // Makes the list count fields that store bytes in all, in one block sized
  // once: put(i, at) writes field i's stored bytes at at and gives its code.
  template <typename Put>
  void Build(size_t count, size_t bytes, Put put);
  const char* Codes() const { return block_.get() + sizeof(CountType); }
  const char* Texts(const Layout& layout) const { return block_.get() + TextsStart(layout); }
  size_t GroupOffset(size_t group, const Layout& layout) const {
    const char* at = Codes() + layout.count + group * layout.width;
    if (layout.width == 1) return static_cast<uint8_t>(*at);
    if (layout.width == 4) {
      uint32_t wide;
      std::memcpy(&wide, at, sizeof wide);
      return wide;
    }
    uint16_t narrow;
    std::memcpy(&narrow, at, sizeof narrow);
    return narrow;
  }
  size_t OffsetOf(size_t index, const Layout& layout) const {
    const size_t group = index / kGroupFields;
    size_t offset = GroupOffset(group, layout);
    const char* codes = Codes();
    for (size_t i = group * kGroupFields; i < index; ++i) offset += StoredLength(static_cast<uint8_t>(codes[i]));
    return offset;
  }
  void SetGroupOffset(size_t group, size_t offset, const Layout& layout);
  // A block of this many bytes (the first min(size, bytes) kept), with room
  // for at least capacity.
  void Resize(size_t bytes, size_t capacity);
  void CopyFrom(const FixedLengthStringList& other);

  // The block, of size_ bytes in a place of capacity_; none for a list of
  // no fields.
  std::unique_ptr<char[]> block_;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace plloquen2

#include "label/fixed_length_string_list.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace plloquen2 {

namespace {

// The first number of each digit count from two digits on, and the end of
// the five-digit numbers a field's two bytes hold.
constexpr size_t kFirstNumber[] = {10, 100, 1000, 10000, 65536};

// Where the numbers of this many digits begin in the number texts.
constexpr size_t NumberTextsStart(size_t digits) {
  size_t start = 0;
  for (size_t d = 2; d < digits; ++d) start += (kFirstNumber[d - 1] - kFirstNumber[d - 2]) * d;
  return start;
}
static_assert(NumberTextsStart(6) == detail::kFieldNumberTextsSize, "every number of two to five digits has its text");

constexpr std::array<char, detail::kFieldNumberTextsSize> MakeNumberTexts() {
  std::array<char, detail::kFieldNumberTextsSize> texts{};
  size_t at = 0;
  for (size_t digits = 2; digits <= 5; ++digits) {
    for (size_t n = kFirstNumber[digits - 2]; n < kFirstNumber[digits - 1]; ++n) {
      size_t rest = n;
      for (size_t d = digits; d-- > 0;) {
        texts[at + d] = static_cast<char>('0' + rest % 10);
        rest /= 10;
      }
      at += digits;
    }
  }
  return texts;
}

}  // namespace

namespace detail {
constexpr std::array<char, kFieldNumberTextsSize> kFieldNumberTexts = MakeNumberTexts();
}  // namespace detail

void FixedLengthStringList::ThrowOutOfRange(const char* operation) {
  throw std::out_of_range(std::string("FixedLengthStringList::") + operation + "() Index is out of range.");
}

uint8_t FixedLengthStringList::CodeOf(std::string_view text, uint16_t& value) {
  const size_t size = text.size();
  if (size == 1 && static_cast<uint8_t>(text[0]) < 0x80) {
    return static_cast<uint8_t>(kCharacterCode | static_cast<uint8_t>(text[0]));
  }
  if (size == 2 && text[0] == 'x' && text[1] == 'x') return kXxCode;
  // A number of two to five digits without a leading zero, up to 65535.
  if (size >= 2 && size <= 5 && text[0] >= '1' && text[0] <= '9') {
    size_t number = 0;
    size_t i = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) number = number * 10 + static_cast<size_t>(text[i] - '0');
    if (i == size && number < kFirstNumber[4]) {
      if (size == 2) return static_cast<uint8_t>(kTwoDigitCode + number - kFirstNumber[0]);
      value = static_cast<uint16_t>(number);
      return static_cast<uint8_t>(kThreeDigitCode + size - 3);
    }
  }
  return static_cast<uint8_t>(size);
}

std::string_view FixedLengthStringList::NumberText(uint8_t code, uint16_t value) {
  const size_t digits = code - kThreeDigitCode + 3;
  const size_t at = NumberTextsStart(digits) + (value - kFirstNumber[digits - 2]) * digits;
  return std::string_view(detail::kFieldNumberTexts.data() + at, digits);
}

void FixedLengthStringList::SetGroupOffset(size_t group, size_t offset, const Layout& layout) {
  char* at = block_.get() + sizeof(CountType) + layout.count + group * layout.width;
  if (layout.width == 1) {
    *at = static_cast<char>(offset);
  } else if (layout.width == 4) {
    const uint32_t wide = static_cast<uint32_t>(offset);
    std::memcpy(at, &wide, sizeof wide);
  } else {
    const uint16_t narrow = static_cast<uint16_t>(offset);
    std::memcpy(at, &narrow, sizeof narrow);
  }
}

void FixedLengthStringList::SetLayout(const Layout& layout) {
  const CountType widthCode = layout.width == 1 ? 0 : layout.width == 2 ? 1 : 2;
  const CountType word = static_cast<CountType>(layout.count) | widthCode << kWidthShift;
  std::memcpy(block_.get(), &word, sizeof word);
}

void FixedLengthStringList::Resize(size_t bytes, size_t capacity) {
  capacity = std::max(capacity, bytes);
  if (capacity > capacity_ || capacity == 0) {
    std::unique_ptr<char[]> made = capacity == 0 ? nullptr : std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0 && made) std::memcpy(made.get(), block_.get(), std::min<size_t>(size_, bytes));
    block_ = std::move(made);
    capacity_ = static_cast<uint32_t>(capacity);
  }
  size_ = static_cast<uint32_t>(bytes);
}

void FixedLengthStringList::CopyFrom(const FixedLengthStringList& other) {
  if (capacity_ < other.size_ || other.size_ == 0) {
    block_ = other.size_ == 0 ? nullptr : std::make_unique_for_overwrite<char[]>(other.size_);
    capacity_ = other.size_;
  }
  if (other.size_ != 0) std::memcpy(block_.get(), other.block_.get(), other.size_);
  size_ = other.size_;
}

void FixedLengthStringList::Reset(size_t count) {
  const Layout layout = Lay(count, 0);
  if (count != 0) std::memset(block_.get() + sizeof(CountType), 0, TextsStart(layout) - sizeof(CountType));
}

void FixedLengthStringList::Reserve(size_t textBytes) {
  if (size_ != 0) Resize(size_, TextsStart(GetLayout()) + textBytes);
}

void FixedLengthStringList::Set(size_t index, std::string_view text) {
  const Layout layout = GetLayout();
  if (index >= layout.count) ThrowOutOfRange("Set");
  if (text.size() > kMaxFieldLength) {
    throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
  }
  // A copy: the text may be a view of this list's own block, which may move
  // below.
  StoredField stored;
  Store(text, stored);
  const uint8_t code = stored.code;
  const size_t length = stored.length;
  const size_t old = StoredLength(static_cast<uint8_t>(Codes()[index]));
  if (OffsetWidth(layout.count, GetTextBytes() + length - old) > layout.width) {
    // The offsets no longer fit their width: the list is laid out again.
    std::vector<std::string_view> texts(layout.count);
    for (size_t i = 0; i < layout.count; ++i) texts[i] = i == index ? text : Get(i);
    Assign(texts.data(), texts.size());
    return;
  }
  const size_t at = TextsStart(layout) + OffsetOf(index, layout);
  // The bytes after this field's move by the change of length, and so do
  // the offsets of the groups after this one's.
  if (length != old) {
    const size_t size = size_;
    const size_t grown = size + length - old;
    if (length > old) Resize(grown, grown > capacity_ ? std::max<size_t>(grown, size_t{capacity_} * 3 / 2) : 0);
    char* block = block_.get();
    std::memmove(block + at + length, block + at + old, size - at - old);
    if (length < old) size_ = static_cast<uint32_t>(grown);
  }
  if (length != 0) std::memcpy(block_.get() + at, stored.bytes.data(), length);
  block_[sizeof(CountType) + index] = static_cast<char>(code);
  if (length != old) {
    for (size_t group = index / kGroupFields + 1; group < Groups(layout.count); ++group) {
      SetGroupOffset(group, GroupOffset(group, layout) + length - old, layout);
    }
  }
}

FixedLengthStringList::Layout FixedLengthStringList::Lay(size_t count, size_t bytes) {
  if (count > std::numeric_limits<uint32_t>::max() / (kMaxFieldLength * 4)) {
    throw std::length_error("FixedLengthStringList::Reset() Too many fields.");
  }
  size_ = 0;
  if (count == 0) {
    block_.reset();
    capacity_ = 0;
    return {};
  }
  const Layout layout{count, OffsetWidth(count, bytes)};
  const size_t start = TextsStart(layout);
  Resize(start + bytes, start + bytes);
  SetLayout(layout);
  return layout;
}

template <typename Put>
void FixedLengthStringList::Build(size_t count, size_t bytes, Put put) {
  // Built aside: what put reads may be this list.
  FixedLengthStringList made;
  const Layout layout = made.Lay(count, bytes);
  if (count != 0) {
    char* const codes = made.block_.get() + sizeof(CountType);
    char* const first = made.block_.get() + TextsStart(layout);
    char* text = first;
    for (size_t i = 0; i < count; ++i) {
      if (i % kGroupFields == 0) made.SetGroupOffset(i / kGroupFields, static_cast<size_t>(text - first), layout);
      const uint8_t code = put(i, text);
      codes[i] = static_cast<char>(code);
      text += StoredLength(code);
    }
  }
  *this = std::move(made);
}

void FixedLengthStringList::Assign(const std::string_view* texts, size_t count) {
  size_t bytes = 0;
  uint16_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    if (texts[i].size() > kMaxFieldLength) {
      throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
    }
    bytes += StoredLength(CodeOf(texts[i], value));
  }
  Build(count, bytes, [&](size_t i, char* text) {
    StoredField stored;
    Store(texts[i], stored);
    // Field texts are a few bytes: a plain loop beats a call.
    for (size_t c = 0; c < stored.length; ++c) text[c] = stored.bytes[c];
    return stored.code;
  });
}

void FixedLengthStringList::Store(std::string_view text, StoredField& field) {
  if (text.size() > kMaxFieldLength) {
    throw std::length_error("FixedLengthStringList::Store() Text is longer than 32 characters.");
  }
  uint16_t value = 0;
  field.code = CodeOf(text, value);
  field.length = static_cast<uint8_t>(StoredLength(field.code));
  if (field.code <= kMaxFieldLength) {
    for (size_t c = 0; c < field.length; ++c) field.bytes[c] = text[c];
  } else if (field.length != 0) {
    std::memcpy(field.bytes.data(), &value, sizeof value);
  }
}

void FixedLengthStringList::StoreNumber(uint64_t value, StoredField& field) {
  if (value < 10) {
    field.code = static_cast<uint8_t>(kCharacterCode | static_cast<uint8_t>('0' + value));
    field.length = 0;
  } else if (value < kFirstNumber[1]) {
    field.code = static_cast<uint8_t>(kTwoDigitCode + value - kFirstNumber[0]);
    field.length = 0;
  } else if (value < kFirstNumber[4]) {
    const size_t digits = value < kFirstNumber[2] ? 3 : value < kFirstNumber[3] ? 4 : 5;
    field.code = static_cast<uint8_t>(kThreeDigitCode + digits - 3);
    field.length = sizeof(uint16_t);
    const uint16_t stored = static_cast<uint16_t>(value);
    std::memcpy(field.bytes.data(), &stored, sizeof stored);
  } else {
    // Too large for a number code: its digits, as a text.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Store(std::string_view(digits, static_cast<size_t>(end - digits)), field);
  }
}

void FixedLengthStringList::Assign(const uint8_t* codes, const StoredField* fields, size_t count) {
  // The stored length of every code, looked up rather than branched on:
  // the fields of a label entry mix the codes unpredictably.
  static constexpr std::array<uint8_t, 256> kStoredLengths = [] {
    std::array<uint8_t, 256> lengths{};
    for (size_t code = 0; code < lengths.size(); ++code) {
      lengths[code] = static_cast<uint8_t>(StoredLength(static_cast<uint8_t>(code)));
    }
    return lengths;
  }();
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i) bytes += kStoredLengths[codes[i]];
  FixedLengthStringList made;
  const Layout layout = made.Lay(count, bytes);
  if (count != 0) {
    char* const block = made.block_.get();
    std::memcpy(block + sizeof(CountType), codes, count);
    char* const first = block + TextsStart(layout);
    char* text = first;
    char* const offsets = block + sizeof(CountType) + count;
    for (size_t group = 0; group * kGroupFields < count; ++group) {
      if (layout.width == 1) {
        offsets[group] = static_cast<char>(text - first);
      } else {
        made.SetGroupOffset(group, static_cast<size_t>(text - first), layout);
      }
      const size_t end = std::min(count, (group + 1) * kGroupFields);
      for (size_t i = group * kGroupFields; i < end; ++i) {
        const size_t length = kStoredLengths[codes[i]];
        if (length == 0) continue;
        if (fields[i].code != codes[i]) {
          throw std::logic_error("FixedLengthStringList::Assign() A code that stores bytes has no stored form.");
        }
        const char* from = fields[i].bytes.data();
        for (size_t c = 0; c < length; ++c) text[c] = from[c];
        text += length;
      }
    }
  }
  *this = std::move(made);
}

void FixedLengthStringList::Assign(const StoredField* const* fields, size_t count) {
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i) bytes += fields[i]->length;
  Build(count, bytes, [&](size_t i, char* text) {
    const StoredField& field = *fields[i];
    for (size_t c = 0; c < field.length; ++c) text[c] = field.bytes[c];
    return field.code;
  });
}

// The stored bytes lie in field order without gaps and a text has one code
// and stored form, so lists of equal texts and offset width have equal
// blocks; a list that grew past narrow offsets and shrank back keeps its
// wider ones, and is compared field by field.
bool FixedLengthStringList::operator==(const FixedLengthStringList& other) const {
  if (size_ == other.size_ && (size_ == 0 || std::memcmp(block_.get(), other.block_.get(), size_) == 0)) return true;
  const Layout mine = GetLayout();
  const Layout theirs = other.GetLayout();
  if (mine.count != theirs.count || mine.width == theirs.width) return false;
  for (size_t i = 0; i < mine.count; ++i) {
    if (Get(i) != other.Get(i)) return false;
  }
  return true;
}

}  // namespace plloquen2

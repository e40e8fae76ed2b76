#include "label/fixed_length_string_list.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

namespace plloquen2 {

void FixedLengthStringList::ThrowOutOfRange(const char* operation) {
  throw std::out_of_range(std::string("FixedLengthStringList::") + operation + "() Index is out of range.");
}

void FixedLengthStringList::SetOffset(size_t index, size_t offset) {
  char* at = block_.data() + count_ + index * OffsetWidth();
  if (count_ > kNarrowFieldLimit) {
    const uint32_t wide = static_cast<uint32_t>(offset);
    std::memcpy(at, &wide, sizeof wide);
  } else {
    const uint16_t narrow = static_cast<uint16_t>(offset);
    std::memcpy(at, &narrow, sizeof narrow);
  }
}

void FixedLengthStringList::Reset(size_t count) {
  if (count > std::numeric_limits<uint32_t>::max() / (kMaxFieldLength * 4)) {
    throw std::length_error("FixedLengthStringList::Reset() Too many fields.");
  }
  count_ = static_cast<uint32_t>(count);
  block_.assign(TextsStart(), 0);
  used_ = 0;
}

void FixedLengthStringList::Set(size_t index, std::string_view text) {
  if (index >= count_) ThrowOutOfRange("Set");
  if (text.size() > kMaxFieldLength) {
    throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
  }
  // The text may be a view of this list's own block, which may move below.
  std::array<char, kMaxFieldLength> copy;
  const size_t length = text.size();
  if (length != 0) std::memcpy(copy.data(), text.data(), length);
  const size_t old = static_cast<uint8_t>(block_[index]);
  used_ -= static_cast<uint32_t>(old);
  if (length <= old) {
    // A text no longer than the one it replaces takes its place.
    if (length != 0) std::memcpy(block_.data() + TextsStart() + OffsetOf(index), copy.data(), length);
  } else {
    block_[index] = 0;
    // Replaced texts are dropped once they outweigh the current ones.
    if (GetTextBytes() - used_ > used_ + 2 * kMaxFieldLength) Compact();
    SetOffset(index, GetTextBytes());
    block_.insert(block_.end(), copy.data(), copy.data() + length);
  }
  block_[index] = static_cast<char>(static_cast<uint8_t>(length));
  used_ += static_cast<uint32_t>(length);
}

void FixedLengthStringList::Assign(const std::string_view* texts, size_t count) {
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i) {
    if (texts[i].size() > kMaxFieldLength) {
      throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
    }
    bytes += texts[i].size();
  }
  if (count > std::numeric_limits<uint32_t>::max() / (kMaxFieldLength * 4)) {
    throw std::length_error("FixedLengthStringList::Reset() Too many fields.");
  }
  // Built aside: the texts may be views of this list.
  FixedLengthStringList made;
  made.count_ = static_cast<uint32_t>(count);
  const size_t start = made.TextsStart();
  made.block_.resize(start + bytes);
  char* const block = made.block_.data();
  char* text = block + start;
  const bool narrow = count <= kNarrowFieldLimit;
  for (size_t i = 0; i < count; ++i) {
    const size_t length = texts[i].size();
    block[i] = static_cast<char>(static_cast<uint8_t>(length));
    const size_t offset = length != 0 ? static_cast<size_t>(text - (block + start)) : 0;
    if (narrow) {
      const uint16_t value = static_cast<uint16_t>(offset);
      std::memcpy(block + count + 2 * i, &value, sizeof value);
    } else {
      const uint32_t value = static_cast<uint32_t>(offset);
      std::memcpy(block + count + 4 * i, &value, sizeof value);
    }
    // Field texts are a few bytes: a plain loop beats a call.
    const char* from = texts[i].data();
    for (size_t c = 0; c < length; ++c) text[c] = from[c];
    text += length;
  }
  made.used_ = static_cast<uint32_t>(bytes);
  *this = std::move(made);
}

void FixedLengthStringList::Compact() {
  const size_t start = TextsStart();
  std::vector<char> packed;
  packed.reserve(start + used_ + kMaxFieldLength);
  packed.insert(packed.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(start));
  for (size_t i = 0; i < count_; ++i) {
    const size_t length = static_cast<uint8_t>(block_[i]);
    const char* text = block_.data() + start + OffsetOf(i);
    const size_t offset = packed.size() - start;
    packed.insert(packed.end(), text, text + length);
    const size_t width = OffsetWidth();
    char* at = packed.data() + count_ + i * width;
    if (width == 4) {
      const uint32_t wide = static_cast<uint32_t>(offset);
      std::memcpy(at, &wide, sizeof wide);
    } else {
      const uint16_t narrow = static_cast<uint16_t>(offset);
      std::memcpy(at, &narrow, sizeof narrow);
    }
  }
  block_.swap(packed);
}

bool FixedLengthStringList::operator==(const FixedLengthStringList& other) const {
  if (count_ != other.count_) return false;
  if (count_ == 0) return true;
  if (std::memcmp(block_.data(), other.block_.data(), count_) != 0) return false;
  const size_t start = TextsStart();
  for (size_t i = 0; i < count_; ++i) {
    const size_t length = static_cast<uint8_t>(block_[i]);
    if (length != 0 && std::memcmp(block_.data() + start + OffsetOf(i), other.block_.data() + start + other.OffsetOf(i),
                                   length) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace plloquen2

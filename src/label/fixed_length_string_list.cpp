#include "label/fixed_length_string_list.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

namespace plloquen2 {

void FixedLengthStringList::ThrowOutOfRange(const char* operation) {
  throw std::out_of_range(std::string("FixedLengthStringList::") + operation + "() Index is out of range.");
}

void FixedLengthStringList::SetGroupOffset(size_t group, size_t offset) {
  char* at = block_.data() + count_ + group * OffsetWidth();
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
}

void FixedLengthStringList::Set(size_t index, std::string_view text) {
  if (index >= count_) ThrowOutOfRange("Set");
  if (text.size() > kMaxFieldLength) {
    throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
  }
  // The text may be a view of this list's own block, which may move below.
  std::array<char, kMaxFieldLength> copy;
  const uint8_t code = CodeOf(text);
  const size_t length = StoredLength(code);
  if (length != 0) std::memcpy(copy.data(), text.data(), length);
  const size_t old = StoredLength(static_cast<uint8_t>(block_[index]));
  const size_t at = TextsStart() + OffsetOf(index);
  const auto place = block_.begin() + static_cast<std::ptrdiff_t>(at);
  // The texts after this one move by the change of length, and so do the
  // offsets of the groups after this one's.
  if (length > old) {
    block_.insert(place + static_cast<std::ptrdiff_t>(old), length - old, 0);
  } else if (length < old) {
    block_.erase(place + static_cast<std::ptrdiff_t>(length), place + static_cast<std::ptrdiff_t>(old));
  }
  if (length != 0) std::memcpy(block_.data() + at, copy.data(), length);
  block_[index] = static_cast<char>(code);
  if (length != old) {
    for (size_t group = index / kGroupFields + 1; group < Groups(); ++group) {
      SetGroupOffset(group, GroupOffset(group) + length - old);
    }
  }
}

void FixedLengthStringList::Assign(const std::string_view* texts, size_t count) {
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i) {
    if (texts[i].size() > kMaxFieldLength) {
      throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
    }
    bytes += StoredLength(CodeOf(texts[i]));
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
  for (size_t i = 0; i < count; ++i) {
    const uint8_t code = CodeOf(texts[i]);
    const size_t length = StoredLength(code);
    if (i % kGroupFields == 0) made.SetGroupOffset(i / kGroupFields, static_cast<size_t>(text - (block + start)));
    block[i] = static_cast<char>(code);
    // Field texts are a few bytes: a plain loop beats a call.
    const char* from = texts[i].data();
    for (size_t c = 0; c < length; ++c) text[c] = from[c];
    text += length;
  }
  *this = std::move(made);
}

// The texts lie in field order without gaps and a text has one code, so
// equal lists have equal blocks.
bool FixedLengthStringList::operator==(const FixedLengthStringList& other) const {
  return count_ == other.count_ && block_ == other.block_;
}

}  // namespace plloquen2

#include "label/fixed_length_string_list.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace plloquen2 {

std::string_view FixedLengthStringList::Get(size_t index) const {
  if (index >= lengths_.size()) throw std::out_of_range("FixedLengthStringList::Get() Index is out of range.");
  return std::string_view(chars_.data() + offsets_[index], lengths_[index]);
}

void FixedLengthStringList::Reset(size_t count) {
  chars_.clear();
  offsets_.assign(count, 0);
  lengths_.assign(count, 0);
  used_ = 0;
}

void FixedLengthStringList::Set(size_t index, std::string_view text) {
  if (index >= lengths_.size()) throw std::out_of_range("FixedLengthStringList::Set() Index is out of range.");
  if (text.size() > kMaxFieldLength) {
    throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
  }
  // The text may be a view of this list's own block, which may move below.
  std::array<char, kMaxFieldLength> copy;
  const size_t length = text.size();
  if (length != 0) std::memcpy(copy.data(), text.data(), length);
  used_ -= lengths_[index];
  if (length <= lengths_[index]) {
    // A text no longer than the one it replaces takes its place.
    if (length != 0) std::memcpy(chars_.data() + offsets_[index], copy.data(), length);
  } else {
    lengths_[index] = 0;
    // Replaced texts are dropped once they outweigh the current ones.
    if (chars_.size() - used_ > used_ + 2 * kMaxFieldLength) Compact();
    offsets_[index] = static_cast<uint32_t>(chars_.size());
    chars_.insert(chars_.end(), copy.data(), copy.data() + length);
  }
  lengths_[index] = static_cast<uint8_t>(length);
  used_ += length;
}

void FixedLengthStringList::Assign(const std::string_view* texts, size_t count) {
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i) {
    if (texts[i].size() > kMaxFieldLength) {
      throw std::length_error("FixedLengthStringList::Set() Text is longer than 32 characters.");
    }
    bytes += texts[i].size();
  }
  std::vector<char> chars(bytes);
  offsets_.resize(count);
  lengths_.resize(count);
  size_t offset = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t length = texts[i].size();
    if (length != 0) std::memcpy(chars.data() + offset, texts[i].data(), length);
    offsets_[i] = length != 0 ? static_cast<uint32_t>(offset) : 0;
    lengths_[i] = static_cast<uint8_t>(length);
    offset += length;
  }
  chars_.swap(chars);
  used_ = bytes;
}

void FixedLengthStringList::Compact() {
  std::vector<char> packed;
  packed.reserve(used_);
  for (size_t i = 0; i < lengths_.size(); ++i) {
    const uint32_t offset = static_cast<uint32_t>(packed.size());
    packed.insert(packed.end(), chars_.data() + offsets_[i], chars_.data() + offsets_[i] + lengths_[i]);
    offsets_[i] = offset;
  }
  chars_.swap(packed);
}

bool FixedLengthStringList::operator==(const FixedLengthStringList& other) const {
  if (lengths_ != other.lengths_) return false;
  for (size_t i = 0; i < lengths_.size(); ++i) {
    if (lengths_[i] != 0 &&
        std::memcmp(chars_.data() + offsets_[i], other.chars_.data() + other.offsets_[i], lengths_[i]) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace plloquen2

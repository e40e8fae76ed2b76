/*
 * Reads a binary lexicon image, checks its layout, and looks up keys in its double-array trie.
 * ReadImage or MapImage takes the size from the header and obtains the bytes; the constructor then
 * splits them into trie units, tokens and feature texts, used in place. Both lookups walk the trie
 * from unit 0 and pass a hit to ValueToMatch, which turns the stored value into a token range.
 * Images held in memory are scanned once at construction, mapped ones as lookups reach their
 * tokens. Broken data ends in a StreamException.
 */
#include "text_analyzer/ja_JP/mecab/binary_dictionary.h"

#include <bit>
#include <cstring>

#include "foundation/status/exceptions.h"
#include "foundation/stream/stream_io.h"

namespace plloquen2::mecab {

static_assert(std::endian::native == std::endian::little, "the dictionary images are read in place as little-endian");

namespace {

// The index counts 32-bit words, so 6 reads bytes 24 to 27. memcpy makes any alignment of data
// acceptable. The caller must ensure that the word lies inside the buffer.
uint32_t WordAt(const char* data, size_t index) {
  uint32_t value;
  std::memcpy(&value, data + index * 4, 4);
  return value;
}

[[noreturn]] void Broken(const char* operation, const std::string& name, const std::string& reason) {
  throw StreamException(std::string(operation) + " Dictionary " + name + " is broken: " + reason);
}

}  // namespace

std::shared_ptr<const EntryBytes> BinaryDictionary::ReadImage(IRandomAccessInputStream& stream, const std::string& name) {
  const uint64_t start = stream.GetPosition();
  char header[kHeaderSize];
  try {
    ReadBlock(stream, header, sizeof(header));
  } catch (const StreamException&) {
    Broken("BinaryDictionary::ReadImage()", name, "shorter than its header");
  }
  // The first word holds the image size XORed with kMagicMask, so one field gives both signature
  // and length. A foreign file may still pass here; the constructor compares the size exactly.
  const uint64_t size = WordAt(header, 0) ^ kMagicMask;
  if (size < kHeaderSize) Broken("BinaryDictionary::ReadImage()", name, "wrong magic number");
  // The size counts the header too, so the read has to restart at the beginning of the image.
  if (SeekAbsolute(stream, start) != start) throw StreamException("BinaryDictionary::ReadImage() cannot seek back in " + name);
  return ReadEntryBytes(stream, size, name);
}

// Leaves the stream at the start of the image; the header already read is handed on with the path.
std::shared_ptr<const EntryBytes> BinaryDictionary::MapImage(const std::string& path, IRandomAccessInputStream& stream,
                                                             const std::string& name) {
  const uint64_t start = stream.GetPosition();
  char header[kHeaderSize];
  try {
    ReadBlock(stream, header, sizeof(header));
  } catch (const StreamException&) {
    Broken("BinaryDictionary::MapImage()", name, "shorter than its header");
  }
  if (SeekAbsolute(stream, start) != start)
    throw StreamException("BinaryDictionary::MapImage() cannot seek back in " + name);
  const uint64_t size = WordAt(header, 0) ^ kMagicMask;
  if (size < kHeaderSize) Broken("BinaryDictionary::MapImage()", name, "wrong magic number");
  return MapEntryBytes(path, header, kHeaderSize, size, "BinaryDictionary::MapImage()", name);
}

BinaryDictionary::BinaryDictionary(std::shared_ptr<const EntryBytes> image, const std::string& name) : image_(std::move(image)) {
  const char* data = image_->Data();
  const size_t size = image_->Size();
  if (size < kHeaderSize) Broken("BinaryDictionary::BinaryDictionary()", name, "shorter than its header");
  if ((WordAt(data, 0) ^ kMagicMask) != size) Broken("BinaryDictionary::BinaryDictionary()", name, "wrong magic number or size");
  if (WordAt(data, 1) != kVersion) Broken("BinaryDictionary::BinaryDictionary()", name, "unsupported version " + std::to_string(WordAt(data, 1)));
  type_ = WordAt(data, 2);
  tokenCount_ = WordAt(data, 3);
  leftSize_ = WordAt(data, 4);
  rightSize_ = WordAt(data, 5);
  // The section sizes are widened to 64 bits so that their sum below cannot wrap round and match
  // the file size by accident.
  const uint64_t trieSize = WordAt(data, 6);
  const uint64_t tokenSize = WordAt(data, 7);
  const uint64_t featureSize = WordAt(data, 8);
  if (type_ > kUnknown) Broken("BinaryDictionary::BinaryDictionary()", name, "unknown dictionary type");
  if (trieSize % sizeof(Unit) != 0 || trieSize == 0) Broken("BinaryDictionary::BinaryDictionary()", name, "trie size is not a whole number of units");
  if (tokenSize != static_cast<uint64_t>(tokenCount_) * sizeof(Token)) Broken("BinaryDictionary::BinaryDictionary()", name, "token table size disagrees with the token count");
  if (kHeaderSize + trieSize + tokenSize + featureSize != size) Broken("BinaryDictionary::BinaryDictionary()", name, "section sizes disagree with the file size");
  // With a zero as the very last byte, any offset below featureSize_ starts a text that ends
  // inside the image.
  if (featureSize == 0 || data[size - 1] != '\0') Broken("BinaryDictionary::BinaryDictionary()", name, "feature texts are not terminated");
  const char* charset = data + 40;
  // strnlen because a name filling all 32 bytes has no terminator.
  charset_.assign(charset, strnlen(charset, 32));

  // These pointers refer into image_, which must live as long as they are used.
  units_ = reinterpret_cast<const Unit*>(data + kHeaderSize);
  unitCount_ = static_cast<size_t>(trieSize / sizeof(Unit));
  tokens_ = reinterpret_cast<const Token*>(data + kHeaderSize + trieSize);
  features_ = data + kHeaderSize + trieSize + tokenSize;
  featureSize_ = static_cast<size_t>(featureSize);

  name_ = name;
  checkOnUse_ = image_->IsMapped();
  // The scans below would touch the whole token table and trie. Without them maxLcAttr_ and
  // maxRcAttr_ keep their initial values.
  if (checkOnUse_) return;
  for (size_t i = 0; i < tokenCount_; ++i) {
    const Token& token = tokens_[i];
    if (token.feature >= featureSize_) Broken("BinaryDictionary::BinaryDictionary()", name, "feature offset out of range in token " + std::to_string(i));
    if (token.lcAttr > maxLcAttr_) maxLcAttr_ = token.lcAttr;
    if (token.rcAttr > maxRcAttr_) maxRcAttr_ = token.rcAttr;
  }
  // Every value the trie can yield must name a token range inside the table.
  // A value sits in a unit whose check equals its own index (the unit reached
  // by the terminating transition) and whose base is negative.
  for (size_t p = 0; p < unitCount_; ++p) {
    const Unit& unit = units_[p];
    if (unit.base < 0 && unit.check == p) {
      // The value packs the first token above the low 8 bits and the count in them: base -515
      // gives 514, thus first 2 and count 2. Widening before the negation keeps the smallest
      // int32_t from overflowing.
      const uint32_t value = static_cast<uint32_t>(-(static_cast<int64_t>(unit.base)) - 1);
      const uint64_t first = value >> 8;
      const uint64_t count = value & 0xffu;
      if (first + count > tokenCount_) Broken("BinaryDictionary::BinaryDictionary()", name, "trie value out of range at unit " + std::to_string(p));
    }
  }
}

void BinaryDictionary::CheckTokens(uint64_t first, uint64_t count) const {
  if (first + count > tokenCount_) Broken("BinaryDictionary::CommonPrefixSearch()", name_, "trie value out of range");
  for (uint64_t i = first; i < first + count; ++i) {
    const Token& token = tokens_[i];
    if (token.feature >= featureSize_) {
      Broken("BinaryDictionary::CommonPrefixSearch()", name_,
             "feature offset out of range in token " + std::to_string(i));
    }
    // The bounds are crossed: rcAttr is an index on the left side of the connection matrix, lcAttr
    // on its right side.
    if (token.rcAttr >= leftSize_ || token.lcAttr >= rightSize_) {
      Broken("BinaryDictionary::CommonPrefixSearch()", name_, "context id out of range in token " + std::to_string(i));
    }
  }
}

// Failure shows only as an exception from CheckTokens, before out is written. The token and
// feature pointers are not copies and need the dictionary's image to stay alive.
bool BinaryDictionary::ValueToMatch(int32_t base, size_t length, LexiconMatch* out) const {
  const uint32_t value = static_cast<uint32_t>(-(static_cast<int64_t>(base)) - 1);
  if (checkOnUse_) CheckTokens(value >> 8, value & 0xffu);
  out->length = length;
  out->tokens = tokens_ + (value >> 8);
  out->tokenCount = value & 0xffu;
  out->features = features_;
  return true;
}

// Stores matches from shortest to longest. Those beyond capacity are dropped, and the result never
// exceeds capacity.
size_t BinaryDictionary::CommonPrefixSearch(const char* key, size_t length, LexiconMatch* out, size_t capacity) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(key);
  const Unit* units = units_;
  const size_t count = unitCount_;
  uint32_t b = static_cast<uint32_t>(units[0].base);
  size_t found = 0;
  for (size_t i = 0; i < length; ++i) {
    // A negative base becomes a huge unsigned number here, so this also stops the walk at a value
    // unit.
    if (b >= count) return found;
    const int32_t n = units[b].base;
    if (units[b].check == b && n < 0) {
      if (found < capacity) ValueToMatch(n, i, &out[found]);
      ++found;
    }
    // Slot b itself is the end-of-key transition, hence the 1 added to the byte: from b = 100, 'a'
    // (97) leads to unit 198, whose check must be 100.
    const uint64_t p = static_cast<uint64_t>(b) + bytes[i] + 1;
    if (p >= count || units[p].check != b) return found;
    b = static_cast<uint32_t>(units[p].base);
  }
  // The loop tests a node before consuming the next byte, so a match of the whole key is found
  // only here.
  if (b < count) {
    const int32_t n = units[b].base;
    if (units[b].check == b && n < 0) {
      if (found < capacity) ValueToMatch(n, length, &out[found]);
      ++found;
    }
  }
  return found < capacity ? found : capacity;
}

// The key must be zero-terminated. When false is returned, out is unchanged.
bool BinaryDictionary::ExactMatch(const char* key, LexiconMatch* out) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(key);
  const size_t length = std::strlen(key);
  uint32_t b = static_cast<uint32_t>(units_[0].base);
  for (size_t i = 0; i < length; ++i) {
    const uint64_t p = static_cast<uint64_t>(b) + bytes[i] + 1;
    if (p >= unitCount_ || units_[p].check != b) return false;
    b = static_cast<uint32_t>(units_[p].base);
  }
  if (b >= unitCount_) return false;
  const int32_t n = units_[b].base;
  // The key's path may exist merely as a prefix of longer entries; only a value unit at b makes it
  // an entry.
  if (units_[b].check != b || n >= 0) return false;
  return ValueToMatch(n, length, out);
}

}  // namespace plloquen2::mecab

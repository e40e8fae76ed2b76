#pragma once

// A compiled word dictionary ("sys.dic", "unk.dic"): a header, a double-array
// trie over the surface texts, the token table and the feature texts.
//
// Header (little-endian 32-bit words): magic (file size XOR 0xef718f77),
// version (102), type (0 system, 1 user, 2 unknown-word), token count, left
// and right context sizes, byte sizes of the trie, the tokens and the
// features, a reserved word; then 32 bytes of charset name. The trie is an
// array of (int32 base, uint32 check) units; a key's value v gives
// v >> 8 as its first token and v & 0xff as its token count.

#include <cstdint>
#include <memory>
#include <string>

#include "text_analyzer/ja_JP/mecab/entry_bytes.h"
#include "text_analyzer/ja_JP/mecab/lexicon.h"

namespace plloquen2::mecab {

class BinaryDictionary : public ILexicon {
 public:
  static constexpr uint32_t kMagicMask = 0xef718f77u;
  static constexpr uint32_t kVersion = 102;
  static constexpr size_t kHeaderSize = 10 * 4 + 32;

  enum Type : uint32_t { kSystem = 0, kUser = 1, kUnknown = 2 };

  // Validates the image; throws StreamException naming the entry and the
  // fault (size, magic, version, a section or an index out of range). An
  // image read into memory is validated whole. A mapped image is validated
  // in its header and sections at once and in its tokens as lookups reach
  // them, so that loading touches only the pages a lookup needs; a broken
  // token then throws from the lookup instead.
  BinaryDictionary(std::shared_ptr<const EntryBytes> image, const std::string& name);

  // Reads the image of an entry: the header first, then exactly the size the
  // header's magic gives.
  static std::shared_ptr<const EntryBytes> ReadImage(IRandomAccessInputStream& stream, const std::string& name);
  // The image of an entry that is the whole of the file at path, mapped
  // instead of read: the header is read from the stream and checked as by
  // ReadImage. Null when the file cannot be mapped (the caller reads it).
  static std::shared_ptr<const EntryBytes> MapImage(const std::string& path, IRandomAccessInputStream& stream,
                                                    const std::string& name);

  size_t CommonPrefixSearch(const char* key, size_t length, LexiconMatch* out, size_t capacity) const override;
  // The entry with exactly this NUL-terminated key; false when absent.
  bool ExactMatch(const char* key, LexiconMatch* out) const;

  uint32_t GetType() const { return type_; }
  uint32_t GetLeftSize() const { return leftSize_; }
  uint32_t GetRightSize() const { return rightSize_; }
  size_t GetTokenCount() const { return tokenCount_; }
  const Token* GetTokens() const { return tokens_; }
  const char* GetFeatures() const { return features_; }
  const std::string& GetCharset() const { return charset_; }
  // Context ids of every token lie below these bounds (checked against the
  // connection matrix by the model). A mapped image checks its tokens as
  // they are looked up instead (right ids below the left size, left ids
  // below the right size of its header) and reports 0 here.
  uint32_t GetMaxLeftId() const { return maxLcAttr_; }
  uint32_t GetMaxRightId() const { return maxRcAttr_; }

 private:
  struct Unit {
    int32_t base;
    uint32_t check;
  };

  bool ValueToMatch(int32_t base, size_t length, LexiconMatch* out) const;
  // Throws when a token of a trie value lies outside the table or names a
  // feature text or context id out of range (mapped images only).
  void CheckTokens(uint64_t first, uint64_t count) const;

  std::shared_ptr<const EntryBytes> image_;
  uint32_t type_ = 0;
  uint32_t leftSize_ = 0;
  uint32_t rightSize_ = 0;
  const Unit* units_ = nullptr;
  size_t unitCount_ = 0;
  const Token* tokens_ = nullptr;
  size_t tokenCount_ = 0;
  const char* features_ = nullptr;
  size_t featureSize_ = 0;
  std::string charset_;
  uint32_t maxLcAttr_ = 0;
  uint32_t maxRcAttr_ = 0;
  bool checkOnUse_ = false;
  std::string name_;
};

}  // namespace plloquen2::mecab

#pragma once

// Connection costs ("matrix.bin"): uint16 left size L, uint16 right size R,
// then L × R int16 costs. The cost of joining a left morpheme to a right one
// is the entry at (left's right context id) + L × (right's left context id).

#include <cstdint>
#include <memory>
#include <string>

#include "text_analyzer/ja_JP/mecab/entry_bytes.h"

namespace plloquen2::mecab {

class Connector {
 public:
  explicit Connector(std::shared_ptr<const EntryBytes> image, const std::string& name);

  static std::shared_ptr<const EntryBytes> ReadImage(IRandomAccessInputStream& stream, const std::string& name);
  // The image of an entry that is the whole of the file at path, mapped
  // instead of read (a sentence reaches a few of the matrix's pages): the
  // sizes are read from the stream and checked as by ReadImage. Null when
  // the file cannot be mapped or does not begin as the stream does (the
  // caller reads it).
  static std::shared_ptr<const EntryBytes> MapImage(const std::string& path, IRandomAccessInputStream& stream,
                                                    const std::string& name);

  uint32_t GetLeftSize() const { return leftSize_; }
  uint32_t GetRightSize() const { return rightSize_; }

  int Cost(uint32_t leftRcAttr, uint32_t rightLcAttr) const { return matrix_[leftRcAttr + leftSize_ * rightLcAttr]; }

 private:
  std::shared_ptr<const EntryBytes> image_;
  const int16_t* matrix_ = nullptr;
  uint32_t leftSize_ = 0;
  uint32_t rightSize_ = 0;
};

}  // namespace plloquen2::mecab

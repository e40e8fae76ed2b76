#pragma once

// A whole file mapped read-only into memory. The pages are read from the
// file when first touched, so the resident memory follows the parts used,
// and every process mapping the same file shares them. Open failures keep
// the system's error text.

#include <cstddef>
#include <memory>
#include <string>

namespace plloquen2 {

class MappedFile {
 public:
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The mapping of a regular file, or null with error set ("<path>: <system
  // reason>"). Pages are read on demand, without read-ahead beyond them.
  static std::shared_ptr<const MappedFile> Open(const std::string& path, std::string& error);

  const char* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  MappedFile(const char* data, size_t size) : data_(data), size_(size) {}

  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace plloquen2

#pragma once

// Reading the analyzer's data entries from engine streams into memory: one
// block per entry, allocated only after the size has been checked against the
// bytes the stream still holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/stream/stream_interfaces.h"

namespace plloquen2::mecab {

// An immutable block of bytes holding one data entry: read into memory, or a
// region of a mapped file that the block keeps mapped.
class EntryBytes {
 public:
  EntryBytes(std::unique_ptr<char[]> data, size_t size) : owned_(std::move(data)), data_(owned_.get()), size_(size) {}
  EntryBytes(std::shared_ptr<const void> mapping, const char* data, size_t size)
      : mapping_(std::move(mapping)), data_(data), size_(size) {}
  const char* Data() const { return data_; }
  size_t Size() const { return size_; }
  // True for a region of a mapped file, whose pages are read when touched.
  bool IsMapped() const { return mapping_ != nullptr; }

 private:
  std::unique_ptr<char[]> owned_;
  std::shared_ptr<const void> mapping_;
  const char* data_;
  size_t size_;
};

// Bytes between the stream's position and its end; the position is kept.
uint64_t RemainingBytes(IRandomAccessInputStream& stream);

// Reads exactly size bytes from the stream's position. Throws StreamException
// naming the entry when the stream holds fewer.
std::shared_ptr<const EntryBytes> ReadEntryBytes(IRandomAccessInputStream& stream, uint64_t size, const std::string& name);

// Maps the first size bytes of the file at path, which holds the entry the
// stream reads, so that only the pages a lookup reaches are read. Null when
// the file cannot be mapped or does not begin with the entry's header (the
// caller then reads the entry); throws StreamException naming operation and
// entry when the file is shorter than size.
std::shared_ptr<const EntryBytes> MapEntryBytes(const std::string& path, const char* header, size_t headerSize,
                                                uint64_t size, const std::string& operation, const std::string& name);

// Reads from the position to the end of the stream (for the text entries,
// whose length only their end gives), at most maxSize bytes.
std::shared_ptr<const EntryBytes> ReadEntryToEnd(IRandomAccessInputStream& stream, uint64_t maxSize, const std::string& name);

// Seeks to an absolute position, also past the 32-bit offsets of the stream
// interface; returns the position the stream reports.
uint64_t SeekAbsolute(IRandomAccessInputStream& stream, uint64_t position);

}  // namespace plloquen2::mecab

#pragma once

// Stream checks shared by the English component tests: write, read, write
// gives the same bytes, and a truncated stream throws StreamException.

#include <gtest/gtest.h>

#include <string>

#include "foundation/status/exceptions.h"
#include "foundation/stream/memory_stream.h"

namespace plloquen2::test {

template <typename T>
std::string StreamBytes(const T& object) {
  MemoryStream stream;
  object.ToStream(stream);
  return stream.ToBytes();
}

template <typename T>
void ExpectRoundTripAndTruncationErrors(const T& object) {
  const std::string bytes = StreamBytes(object);
  T copy;
  MemoryStream in(bytes.data(), bytes.size());
  copy.FromStream(in);
  EXPECT_EQ(in.GetPosition(), bytes.size()) << "the reader stops at the end of its own form";
  EXPECT_EQ(StreamBytes(copy), bytes);
  // Every cut is refused; long forms are cut at up to 64 places spread over them.
  const size_t step = bytes.size() > 64 ? bytes.size() / 64 : 1;
  for (size_t length = 0; length < bytes.size(); length += step) {
    T truncated;
    MemoryStream cut(bytes.data(), length);
    EXPECT_THROW(truncated.FromStream(cut), StreamException) << "cut at " << length << " of " << bytes.size();
  }
}

}  // namespace plloquen2::test

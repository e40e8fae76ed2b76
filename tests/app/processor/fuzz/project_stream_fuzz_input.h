#pragma once

// One input of the project-stream fuzz target: the validated reader either
// refuses the bytes or gives a tree whose own stream it accepts again and
// reads back as the same tree. Anything else stops the process.

#include <cstdint>
#include <cstdlib>

#include "processor/project_stream.h"

namespace loquen::test {

using LoquenProcessorImpl::isValidTreeStream;
using LoquenProcessorImpl::readTreeStream;

// The first check the bytes fail; null when they pass them all.
inline const char* checkProjectStreamInput(const std::uint8_t* data, std::size_t size) {
  const auto tree = readTreeStream(data, size);
  if (tree.has_value() != isValidTreeStream(data, size)) return "the reader and the validator disagree";
  if (!tree) return nullptr;
  juce::MemoryOutputStream out;
  tree->writeToStream(out);
  const auto again = readTreeStream(out.getData(), out.getDataSize());
  if (!again) return "the stream of an accepted tree is refused";
  if (!again->isEquivalentTo(*tree)) return "the stream of an accepted tree reads back differently";
  return nullptr;
}

inline void runProjectStreamFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (checkProjectStreamInput(data, size) != nullptr) std::abort();
}

}  // namespace loquen::test

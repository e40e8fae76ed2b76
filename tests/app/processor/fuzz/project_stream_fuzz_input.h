#pragma once

// One input of the project-stream fuzz target: the validated reader either
// refuses the bytes or gives a tree whose own stream it accepts again and
// reads back as the same tree. Anything else stops the process.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "processor/project_stream.h"

namespace loquen::test {

using LoquenProcessorImpl::isValidTreeStream;
using LoquenProcessorImpl::readTreeStream;

// The same value, of the same kind: doubles bit for bit (a NaN read back is
// the same NaN, which juce::var's own comparison says it is not).
inline bool sameValue(const juce::var& a, const juce::var& b) {
  if (a.isDouble() || b.isDouble()) {
    if (!a.isDouble() || !b.isDouble()) return false;
    const double x = a, y = b;
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.isArray() || b.isArray()) {
    const auto* x = a.getArray();
    const auto* y = b.getArray();
    if (x == nullptr || y == nullptr || x->size() != y->size()) return false;
    for (int i = 0; i < x->size(); ++i)
      if (!sameValue(x->getReference(i), y->getReference(i))) return false;
    return true;
  }
  return a.isInt() == b.isInt() && a.isInt64() == b.isInt64() && a.isBool() == b.isBool() &&
         a.isString() == b.isString() && a.isBinaryData() == b.isBinaryData() && a.isVoid() == b.isVoid() &&
         a.isUndefined() == b.isUndefined() && a == b;
}

// The same tree: types, properties in order with the same values, children.
inline bool sameTree(const juce::ValueTree& a, const juce::ValueTree& b) {
  if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties() ||
      a.getNumChildren() != b.getNumChildren())
    return false;
  for (int i = 0; i < a.getNumProperties(); ++i) {
    const juce::Identifier name = a.getPropertyName(i);
    if (b.getPropertyName(i) != name || !sameValue(a[name], b[name])) return false;
  }
  for (int i = 0; i < a.getNumChildren(); ++i)
    if (!sameTree(a.getChild(i), b.getChild(i))) return false;
  return true;
}

// The first check the bytes fail; null when they pass them all.
inline const char* checkProjectStreamInput(const std::uint8_t* data, std::size_t size) {
  const auto tree = readTreeStream(data, size);
  if (tree.has_value() != isValidTreeStream(data, size)) return "the reader and the validator disagree";
  if (!tree) return nullptr;
  juce::MemoryOutputStream out;
  tree->writeToStream(out);
  const auto again = readTreeStream(out.getData(), out.getDataSize());
  if (!again) return "the stream of an accepted tree is refused";
  if (!sameTree(*again, *tree)) return "the stream of an accepted tree reads back differently";
  return nullptr;
}

inline void runProjectStreamFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (checkProjectStreamInput(data, size) != nullptr) std::abort();
}

}  // namespace loquen::test

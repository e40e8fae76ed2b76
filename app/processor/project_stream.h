#pragma once

// Reading and writing of project trees as JUCE ValueTree streams, with a
// bounded check of the bytes before JUCE's reader sees them, and the
// temporary sibling files through which every output file is written.

#include <juce_data_structures/juce_data_structures.h>
#include "common/temporary_sibling_file.h"

#include <functional>
#include <optional>

namespace loquen::LoquenProcessorImpl {

// Whether the path names a regular file (a FIFO or device would block
// or never end when read).
bool isRegularFile(const juce::File& file);

// Deepest nesting of nodes (and of array values) a project stream may have.
inline constexpr int kMaxStreamDepth = 64;

// Whether `size` bytes are exactly one ValueTree stream of a valid tree:
// every count fits in the bytes left, nesting is at most kMaxStreamDepth,
// every value has a known type and size, no name is empty and nothing
// follows the root.
bool isValidTreeStream(const void* data, size_t size);

// The tree of `size` bytes when isValidTreeStream holds; none otherwise.
std::optional<juce::ValueTree> readTreeStream(const void* data, size_t size);

// Writes `target` through a temporary sibling: `write` fills the stream;
// the write, the flush and the move over the target are checked, and the
// temporary (and then the folder) is synced to the disk before and after the
// move, so a power loss keeps the old file or the new one. Temporaries of
// the same tag that an earlier, killed write left in the folder are removed
// first. On failure the answer is false, `reason` (when given) says why, the
// temporary is removed and the target is left as it was.
bool writeFileThroughTemporary(const juce::File& target, const juce::String& tag,
                               const std::function<bool(juce::OutputStream&)>& write, juce::String* reason = nullptr);

}  // namespace loquen::LoquenProcessorImpl

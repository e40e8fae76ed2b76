#pragma once

// Files that hold credentials are readable and writable by their owner only.

#include <juce_core/juce_core.h>

namespace loquen {

// Sets the file's mode to 0600; false when that fails.
bool restrictToOwner(const juce::File& file);

}  // namespace loquen

#pragma once

// The project path the program was started with: the first token of the
// command line, where double-quoted runs count as one token, with one pair
// of enclosing quotes removed.

#include <juce_core/juce_core.h>

namespace loquen::LoquenApplicationImpl {

juce::String parseProjectPathFromCommandLine(const juce::String& commandLine);

}  // namespace loquen::LoquenApplicationImpl

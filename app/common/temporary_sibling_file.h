#pragma once

// The name of a temporary file beside a target, for writers that fill a
// temporary and then move it over the target (project files, WAV files).

#include <juce_core/juce_core.h>

namespace loquen::LoquenProcessorImpl {

// A path next to `target` named "~plq-" + 8 lower-case hex digits + "-" +
// tag + ".tmp" that does not exist yet (nothing is created).
juce::File createTemporarySiblingFile(const juce::File& target, const juce::String& tag);

}  // namespace loquen::LoquenProcessorImpl

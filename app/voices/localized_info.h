#pragma once

// One language's texts for a speaker or a special-symbol set.

#include <juce_core/juce_core.h>

namespace loquen {

struct LocalizedInfo {
  juce::String language;  // a locale name such as "ja_JP"
  juce::String name;
  juce::String description;
};

}  // namespace loquen

#pragma once

// The application's name and version as it reports them (crash reports, the
// update check, the version dialog).

#include <juce_core/juce_core.h>

namespace loquen::ApplicationInfo {

inline const juce::String name{"Kavenor Loqua Editor"};
inline const juce::String version{"1.3.10.0"};

// The crash reports' release name: name "@" version.
inline juce::String releaseName() { return name + "@" + version; }

}  // namespace loquen::ApplicationInfo

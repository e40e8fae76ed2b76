#pragma once

// The fixtures that tests/fixtures/rdx/make_rdx.py writes at build time and
// the expectations it writes beside them (expected.json).

#include <juce_core/juce_core.h>

#include <cmath>
#include <string>

namespace loquen::test {

inline juce::File rdxFixtureDir() { return juce::File(PLLOQUEN2_RDX_FIXTURE_DIR); }

inline juce::File rdxFixture(const juce::String& name) { return rdxFixtureDir().getChildFile(name); }

// expected.json, read once.
inline const juce::var& rdxExpectations() {
  static const juce::var parsed = juce::JSON::parse(rdxFixture("expected.json"));
  return parsed;
}

// A JSON number, or null for "unset".
inline bool isNull(const juce::var& value) { return value.isVoid() || value.isUndefined(); }

inline std::string utf8(const juce::var& value) { return value.toString().toStdString(); }

}  // namespace loquen::test

#pragma once

// The application look-and-feel for GUI tests: counts alert sounds instead
// of beeping, and can give every colour id a distinct colour so that pixel
// probes tell the ids apart.

#include "ui/loquen_look_and_feel.h"

namespace loquen::test {

class TestLookAndFeel : public LoquenLookAndFeel {
 public:
  void playAlertSound() override { ++alertSounds; }

  // Sets each id to its own opaque colour (0xff000000 | the id's hash).
  void useProbeColours(std::initializer_list<int> ids) {
    for (int id : ids) setColour(id, probeColour(id));
  }
  static juce::Colour probeColour(int id) {
    return juce::Colour(0xff000000u | (static_cast<juce::uint32>(id) * 2654435761u >> 8));
  }

  int alertSounds = 0;
};

}  // namespace loquen::test

#pragma once

// The play cursor over the track strips: a line at the play position, and
// the two time-selection markers; while playing it scrolls the panel so that
// the play position stays in view (a jump when it leaves on the left, seven
// eighths of the width when it passes there). It takes no clicks.

#include "panels/timeline/timeline_component.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace loquen {
class TrackPanel;
}

namespace loquen::TrackPanelImpl {

class TimelineCursor : public TimelineComponent, private juce::Timer {
 public:
  static constexpr int timerMs = 20;
  static constexpr int markerColourId = 1097;

  explicit TimelineCursor(TimelineScaleSliderAndScrollBar* owner);
  ~TimelineCursor() override;

  // The play-head record: the processor's inside a track panel, else none.
  virtual juce::AudioPlayHead::PositionInfo getPositionInfo() const;

  void setScrollOffset(int offset) noexcept { scrollOffset = offset; }
  int getScrollOffset() const noexcept { return scrollOffset; }
  juce::Colour getLineColour() const noexcept { return lineColour; }

  void paint(juce::Graphics& g) override;
  // One step of the follow-the-play-position rule (the timer's work).
  void timerCallback() override;

 private:
  TrackPanel* getPanel() const;

  const juce::Colour lineColour{juce::Colours::white};
  int scrollOffset = 0;
};

}  // namespace loquen::TrackPanelImpl

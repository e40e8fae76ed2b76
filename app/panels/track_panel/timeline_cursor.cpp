/*
 * Draws the play line and the time-selection markers and scrolls the timeline's owner to follow
 * playback. The timer reads the play position, moves the owner's visible start if needed and
 * repaints; paint then reads the position afresh. Both subtract scrollOffset from timeToX to get
 * an x within this component.
 */
#include "panels/track_panel/timeline_cursor.h"

#include "data/ticks.h"
#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/track_panel.h"
#include "processor/loquen_processor.h"

#include <cmath>

namespace loquen::TrackPanelImpl {

namespace {
juce::int64 secondsToTicksRounded(double seconds) {
  // Halves round up for negative values too: -2.5 ticks gives -2, where std::round would give -3.
  return static_cast<juce::int64>(std::floor(seconds * static_cast<double>(kTicksPerSecond) + 0.5));
}
}  // namespace

TimelineCursor::TimelineCursor(TimelineScaleSliderAndScrollBar* owner) : TimelineComponent(owner) {
  setInterceptsMouseClicks(false, false);
  startTimer(timerMs);
}

TimelineCursor::~TimelineCursor() { stopTimer(); }

TrackPanel* TimelineCursor::getPanel() const { return findParentComponentOfClass<TrackPanel>(); }

juce::AudioPlayHead::PositionInfo TimelineCursor::getPositionInfo() const {
  if (auto* panel = getPanel()) return panel->getEditor()->getProcessor().getPositionInfo();
  return {};
}

void TimelineCursor::paint(juce::Graphics& g) {
  if (auto* panel = getPanel()) {
    if (const auto selection = panel->getTimeSelection()) {
      g.setColour(findColour(markerColourId));
      // The end is exclusive, so its marker sits one pixel earlier: a selection from x 100 to 200
      // is marked at 100 and 199.
      for (const int x : {timeToX(selection->getStart()) - scrollOffset, timeToX(selection->getEnd()) - scrollOffset - 1})
        if (x >= 0 && x < getWidth()) g.fillRect(x, 0, 1, getHeight());
    }
  }
  const auto info = getPositionInfo();
  if (const auto seconds = info.getTimeInSeconds()) {
    const auto t = secondsToTicksRounded(*seconds);
    const auto visible = getVisibleTimeRange();
    if (visible.getStart() <= t && t < visible.getEnd()) {
      g.setColour(lineColour);
      g.fillRect(timeToX(t) - scrollOffset, 0, 1, getHeight());
    }
  }
}

void TimelineCursor::timerCallback() {
  const auto info = getPositionInfo();
  const auto seconds = info.getTimeInSeconds();
  auto* owner = getTimelineOwner();
  if (info.getIsPlaying() && seconds && owner != nullptr) {
    const auto t = secondsToTicksRounded(*seconds);
    const int x = timeToX(t) - scrollOffset;
    if (x < 0) {
      owner->setVisibleTimeStart(t, juce::sendNotificationAsync);
    } else if (x > getWidth() * 7 / 8) {
      const int d = std::max(0, getWidth() * 7 / 8);
      const auto range = xRangeToTime({0, d});
      // At width 800 the limit is 700: once x reaches 701, the start becomes t less the time that
      // 700 pixels span, which puts the line back at about 700.
      owner->setVisibleTimeStart(t - range.getLength(), juce::sendNotificationAsync);
    }
  }
  repaint();
}

}  // namespace loquen::TrackPanelImpl

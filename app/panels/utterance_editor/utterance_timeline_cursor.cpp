/*
 * Draws the play position as a line one pixel wide and scrolls the time axis after it during
 * playback. The timer drives both: each tick asks the subclass for the position, moves the owner's
 * visible range if needed and repaints.
 */
#include "panels/utterance_editor/utterance_timeline_cursor.h"

#include "common/tick_time.h"
#include "editor/loquen_processor_editor.h"
#include "panels/timeline/virtual_timeline_viewport.h"

namespace loquen::UtteranceEditorImpl {

namespace {

// The play time in ticks of a position that has one.
std::optional<juce::int64> timeOf(const std::optional<juce::AudioPlayHead::PositionInfo>& position) {
  if (!position) return std::nullopt;
  const auto seconds = position->getTimeInSeconds();
  if (!seconds) return std::nullopt;
  return secondsToTicks(*seconds);
}

}  // namespace

TimelineCursorBase::TimelineCursorBase(TimelineScaleSliderAndScrollBar* timeOwner) : TimelineComponent(timeOwner) {
  // The cursor lies over other content, so clicks must pass through it.
  setInterceptsMouseClicks(false, false);
  startTimer(timerIntervalMs);
}

TimelineCursorBase::~TimelineCursorBase() { stopTimer(); }

void TimelineCursorBase::paint(juce::Graphics& g) {
  const auto time = timeOf(getPlayPosition());
  if (!time) return;
  const auto visible = getVisibleTimeRange();
  // The range is half open: a time equal to its end is not drawn.
  if (*time < visible.getStart() || *time >= visible.getEnd()) return;
  g.setColour(juce::Colours::white);
  g.fillRect(timeToX(*time), 0, 1, getHeight());
}

// Prefers the width of an enclosing viewport, as the cursor's own may differ from the part on
// view.
int TimelineCursorBase::getFollowWidth() const {
  if (auto* timeline = findParentComponentOfClass<VirtualTimelineViewport>()) return timeline->getWidth();
  if (auto* viewport = findParentComponentOfClass<juce::Viewport>()) return viewport->getWidth();
  return getWidth();
}

void TimelineCursorBase::timerCallback() {
  const auto position = getPlayPosition();
  const auto time = timeOf(position);
  auto* owner = getTimelineOwner();
  // Follows only while playing, so a stopped cursor does not pull the view back when the user
  // scrolls away.
  if (time && position->getIsPlaying() && owner != nullptr) {
    // With 0 to 800 visible, a time of 701 scrolls and 700 does not; a time before the start
    // becomes the new start.
    const auto visible = getVisibleTimeRange();
    const juce::int64 start = visible.getStart(), end = visible.getEnd();
    if (*time < start) {
      owner->setVisibleTimeStart(*time, juce::sendNotificationAsync);
    } else if ((end - start) * 7 / 8 < *time - start) {
      const int width = getFollowWidth();
      // Seven eighths of the width as time, which puts the cursor back at that mark: 700 of 800
      // pixels. With no width the span is 0 and the view starts at the cursor.
      const juce::int64 span = width > 0 ? xRangeToTime({0, width * 7 / 8}).getLength() : 0;
      owner->setVisibleTimeStart(*time - span, juce::sendNotificationAsync);
    }
  }
  repaint();
}

UtteranceTimelineCursor::UtteranceTimelineCursor(LoquenProcessorEditor* editor,
                                                 TimelineScaleSliderAndScrollBar* timeOwner)
    : TimelineCursorBase(timeOwner), LoquenComponentCommonImpl(editor) {}

// Empty without an editor or a player position; the base then neither draws nor scrolls.
std::optional<juce::AudioPlayHead::PositionInfo> UtteranceTimelineCursor::getPlayPosition() {
  if (editor == nullptr) return std::nullopt;
  const auto position = editor->getSentencePlayer().getPosition();
  if (!position.hasValue()) return std::nullopt;
  return *position;
}

}  // namespace loquen::UtteranceEditorImpl

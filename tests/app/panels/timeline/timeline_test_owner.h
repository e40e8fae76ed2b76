/*
 * Keeps a time scale, time ranges and a selection in plain public fields, so a test can set state
 * directly and read back what the timeline code asked for. The constructor converts pixels per
 * second to pixels per tick once, and later writes to `scale` must use that unit. Nothing here
 * repaints; dependent components are refreshed through the hooks a test installs.
 */
#pragma once

// Owners for the timeline tests: a time scale with a visible range (the
// owner interface), and a panel that adds the time-selection hooks (a
// selection, an end time, a play position, the tool and the band colour)
// and records what the ruler and the layer ask of it.

#include "common/tick_time.h"
#include "panels/timeline/time_selection_owner.h"
#include "panels/timeline/timeline_scale_slider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace loquen::test {

inline constexpr juce::int64 kHourTicks = 3600 * kTicksPerSecond;
// The track panel's highest zoom.
inline constexpr double kHighestPixelsPerSecond = 10000.0;

inline double perSecond(double pixelsPerSecond) { return pixelsPerSecond / static_cast<double>(kTicksPerSecond); }
// Rounds to the nearest tick, so a fraction such as 3599.01 s does not land one tick low through
// floating-point error.
inline juce::int64 seconds(double s) { return static_cast<juce::int64>(std::llround(s * kTicksPerSecond)); }

class TestTimelineScale : public TimelineScaleSliderAndScrollBar {
 public:
  explicit TestTimelineScale(double pixelsPerSecond = 100.0) : scale(perSecond(pixelsPerSecond)) {}

  double getScale() const override { return scale; }
  // Only records the wheel step; `scale` stays as it is unless `onZoom` changes it.
  void forwardWheelToScaleSlider(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override {
    ++zoomSteps;
    lastZoomMods = event.mods;
    lastZoomWheel = wheel;
    if (onZoom) onZoom(wheel);
  }
  TickRange getTotalTimeRange() const override { return total; }
  TickRange getVisibleTimeRange() const override { return visible; }
  // Ignores the notification type but counts each call, which lets a test prove that a quiet move
  // left the owner alone.
  void setVisibleTimeRange(juce::int64 start, juce::int64 length, juce::NotificationType) override {
    visible = {start, start + length};
    ++visibleRangeCalls;
  }

  double scale;
  TickRange total{0, kHourTicks};
  TickRange visible;
  int visibleRangeCalls = 0;
  int zoomSteps = 0;
  juce::ModifierKeys lastZoomMods;
  juce::MouseWheelDetails lastZoomWheel{};
  std::function<void(const juce::MouseWheelDetails&)> onZoom;
};

class TestTimelinePanel : public juce::Component, public TestTimelineScale {
 public:
  using TestTimelineScale::TestTimelineScale;

  std::optional<TickRange> getTimeSelection() const { return selection; }
  void setTimeSelection(TickRange range, bool keepPlayPosition) {
    // Logged before the empty check, so an empty range still appears here although it leaves no
    // selection.
    selectionCalls.push_back({range, keepPlayPosition});
    if (range.isEmpty())
      selection.reset();
    else
      selection = range;
    // Written directly, not through setPlayPositionInSeconds, so `playPositionCalls` holds
    // explicit requests only.
    if (!keepPlayPosition && !range.isEmpty()) playPosition = range.getStart();
    // Runs last so that the hook sees the new selection and play position together.
    if (onSelectionChanged) onSelectionChanged();
  }
  void clearTimeSelection() {
    ++clearCalls;
    selection.reset();
    if (onSelectionChanged) onSelectionChanged();
  }
  juce::int64 getTimeSelectionEndTime() const { return endTime; }
  juce::int64 getPlayPositionTicks() const { return playPosition; }
  void setPlayPositionInSeconds(double s) {
    playPositionCalls.push_back(s);
    playPosition = secondsToTicks(s);
  }
  bool isTimeSelectionToolActive() const { return toolActive; }
  std::optional<int> getTimeSelectionColourId() const { return colourId; }

  struct SelectionCall {
    TickRange range;
    bool keepPlayPosition;
  };

  std::optional<TickRange> selection;
  // Independent of `total`; a test that shortens one must set the other too.
  juce::int64 endTime = kHourTicks;
  juce::int64 playPosition = 0;
  bool toolActive = false;
  std::optional<int> colourId;
  std::vector<SelectionCall> selectionCalls;
  std::vector<double> playPositionCalls;
  int clearCalls = 0;
  std::function<void()> onSelectionChanged;
};

static_assert(TimeSelectionOwner<TestTimelinePanel>);

}  // namespace loquen::test

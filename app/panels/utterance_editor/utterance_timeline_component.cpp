/*
 * Keeps a row in step with its sentence and reports the time under the pointer. Monitor callbacks
 * rebuild and repaint the row, while pointer events go through timeAtX to the status bar.
 */
#include "panels/utterance_editor/utterance_timeline_component.h"

#include <cmath>

#include "panels/timeline/timeline_time_format.h"
#include "ui/editor_status_bar.h"

namespace loquen::UtteranceEditorImpl {

namespace {
using StatusContainer = LoquenProcessorEditorImpl::EditorBase::StatusBar::Container;
}

UtteranceTimelineComponent::UtteranceTimelineComponent(LoquenProcessorEditor* editor,
                                                       TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceComponentImpl(editor), TimelineComponentImpl(timeOwner) {
  // Paired with the removal in the destructor, so the monitor does not keep a pointer to a
  // destroyed row.
  utteranceMonitor.addListener(this);
}

UtteranceTimelineComponent::~UtteranceTimelineComponent() { utteranceMonitor.removeListener(this); }

juce::int64 UtteranceTimelineComponent::timeAtX(float x) const {
  const double offset = static_cast<double>(getXOffset()) + static_cast<double>(getTimelineOffset());
  // Takes off the inset and scroll offset, then divides by pixels per tick and rounds: x = 150
  // with an offset of 50 and a scale of 0.5 gives tick 200.
  const double time = std::floor((static_cast<double>(x) - offset) / getDivisorScale() + 0.5);
  // Casting a double outside the 64-bit range is undefined, so such values go to the nearest
  // limit. The negated test also catches NaN, which gives INT64_MAX.
  if (!(time >= -9.2233720368547758e18 && time < 9.2233720368547758e18)) return time < 0 ? INT64_MIN : INT64_MAX;
  return static_cast<juce::int64>(time);
}

void UtteranceTimelineComponent::showTimeInStatusBar(std::optional<juce::Point<float>> position) {
  auto* container = findParentComponentOfClass<StatusContainer>();
  if (container == nullptr) return;
  // Without a position the empty text clears the label.
  container->showStatus(true, 0, position ? formatTimelineTime(timeAtX(position->x)) : juce::String());
}

void UtteranceTimelineComponent::mouseMove(const juce::MouseEvent& event) {
  showTimeInStatusBar(event.getEventRelativeTo(this).position);
}

void UtteranceTimelineComponent::mouseEnter(const juce::MouseEvent& event) {
  showTimeInStatusBar(event.getEventRelativeTo(this).position);
}

void UtteranceTimelineComponent::mouseDrag(const juce::MouseEvent& event) {
  showTimeInStatusBar(event.getEventRelativeTo(this).position);
}

void UtteranceTimelineComponent::mouseExit(const juce::MouseEvent&) { showTimeInStatusBar(std::nullopt); }

void UtteranceTimelineComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  handleMouseWheel(*this, event, wheel);
}

void UtteranceTimelineComponent::utteranceAnalysedDataChanged(const Utterance&) {
  rebuild();
  repaint();
}

void UtteranceTimelineComponent::utteranceTimeseriesChanged(const Utterance&, CurveKind kind) {
  // Only the timing curve changes the layout; other curves leave the row as it is.
  if (kind != CurveKind::kTiming) return;
  rebuild();
  repaint();
}

}  // namespace loquen::UtteranceEditorImpl

/*
 * Ties a value axis to one curve of the sentence: the constructor sets up both axes and listens to
 * the utterance monitor, and a matching change runs the subclass's rebuild before the repaint.
 * getVisibleValueRange turns the value owner's scroll position into values.
 */
#include "panels/utterance_editor/utterance_value_timeline_component.h"

#include <algorithm>

namespace loquen::UtteranceEditorImpl {

UtteranceValueTimelineComponent::UtteranceValueTimelineComponent(LoquenProcessorEditor* editor, CurveKind kind,
                                                                 juce::Range<double> valueRange,
                                                                 TimelineScaleSliderAndScrollBar* timeOwner,
                                                                 TimelineVerticalScaleSliderAndScrollBar* valueOwner)
    : UtteranceComponentImpl(editor),
      ValueTimelineComponentImplBase(timeOwner, valueRange.getStart(), valueRange.getEnd(), valueOwner),
      curveKind(kind) {
  utteranceMonitor.addListener(this);
}

UtteranceValueTimelineComponent::~UtteranceValueTimelineComponent() { utteranceMonitor.removeListener(this); }

std::pair<double, double> UtteranceValueTimelineComponent::getVisibleValueRange() const {
  const auto axis = getValueRange();
  const double low = axis.getStart(), high = axis.getEnd();
  const double scale = getScale();
  auto* owner = getValueOwner();
  // The negated test also turns away a NaN scale, before the divisions below.
  if (owner == nullptr || !(scale > 0.0)) return {low, high};
  const auto scroll = owner->getScrollRange();
  const double e = scroll.getStart() / scale;
  const double d = std::max(scroll.getEnd() / scale, e);
  const double span = d - e;
  if (high - low <= span) return {low, high};
  // The window keeps its span and is shifted to fit the axis. With an axis of 0 to 100, scale 2
  // and a scroll range of 150 to 250, e is 75 and span 50, so g becomes min(50, 75) = 50 and the
  // result is 50 to 100.
  const double g = low > e ? low : std::min(high - span, e);
  return {g, std::max(g + span, g)};
}

void UtteranceValueTimelineComponent::mouseWheelMove(const juce::MouseEvent& event,
                                                     const juce::MouseWheelDetails& wheel) {
  handleMouseWheel(*this, event, wheel);
}

void UtteranceValueTimelineComponent::utteranceTimeseriesChanged(const Utterance&, CurveKind kind) {
  if (kind != curveKind && kind != CurveKind::kTiming) return;
  rebuild();
  repaint();
}

}  // namespace loquen::UtteranceEditorImpl

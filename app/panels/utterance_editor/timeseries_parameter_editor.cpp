/*
 * Keeps a tall curve surface, its viewport and a vertical slider shared with other rows in step. A
 * zoom change arrives in verticalScaleChanged, which rescales and resizes the surface, moves the
 * view and then writes the result back to the scroll bar. Scrolling runs both ways: the bar moves
 * the view in verticalScrollBarMoved, and a moved view reports through viewportVisibleAreaChanged.
 * Both end in syncVerticalScrollBar, which writes only differences, so the exchange settles
 * instead of looping.
 */
#include "panels/utterance_editor/timeseries_parameter_editor.h"

#include <cmath>

namespace loquen::UtteranceEditorImpl {

TimeseriesParameterEditor::TimeseriesParameterEditor(LoquenProcessorEditor* editor, CurveKind kind,
                                                     juce::Range<double> valueRange,
                                                     TimelineScaleSliderAndScrollBar* timeOwner,
                                                     TimelineVerticalScaleSliderAndScrollBar* verticalOwner,
                                                     double largestScale)
    : UtteranceTimelineComponent(editor, timeOwner),
      slider(verticalOwner),
      surface(editor, kind, valueRange, timeOwner, verticalOwner),
      maxScale(largestScale) {
  // No scroll bars of its own; the wheel still scrolls it vertically.
  viewport.setScrollBarsShown(false, false, true, false);
  // The false leaves ownership here: the surface is a member, so the viewport must not delete it.
  viewport.setViewedComponent(&surface, false);
  addAndMakeVisible(viewport);
  viewport.addListener(this);
}

TimeseriesParameterEditor::~TimeseriesParameterEditor() {
  viewport.removeListener(this);
  viewport.setViewedComponent(nullptr, false);
}

void TimeseriesParameterEditor::targetClipChanged(const Clip& clip) {
  UtteranceTimelineComponent::targetClipChanged(clip);
  rebuild();
  surface.targetClipChanged(clip);
}

void TimeseriesParameterEditor::setFixedXOffset(int offset) {
  UtteranceTimelineComponent::setFixedXOffset(offset);
  surface.setXOffset(offset);
}

void TimeseriesParameterEditor::setTimeOffset(juce::int64 offset) {
  UtteranceTimelineComponent::setTimeOffset(offset);
  surface.setTimelineOffsetValue(offset);
}

void TimeseriesParameterEditor::timeAxisChanged() {
  UtteranceTimelineComponent::timeAxisChanged();
  surface.resized();
  surface.repaint();
}

// ---- the vertical axis ----

double TimeseriesParameterEditor::valueAt(double y) const { return surface.yToValue(y); }

int TimeseriesParameterEditor::yOfValue(double value) const { return surface.valueToY(value); }

// The smallest scale is the one at which the whole range just fills the view: volume spans 15
// units, so a 300 pixel view gives 20 pixels per unit, with 100 as the maximum. In a view so tall
// that the minimum passes maxScale, both ends become the minimum and there is nothing to zoom. An
// empty value range gives a minimum of 0.
juce::Range<double> TimeseriesParameterEditor::getScaleLimits() const {
  const auto range = surface.getValueRange();
  const double span = range.getEnd() - range.getStart();
  const double minimum = span > 0.0 ? viewport.getHeight() / span : 0.0;
  const double maximum = maxScale > 0.0 && maxScale > minimum ? maxScale : minimum;
  return {minimum, maximum};
}

void TimeseriesParameterEditor::sizeSurface() {
  const auto range = surface.getValueRange();
  const int height = static_cast<int>(std::ceil((range.getEnd() - range.getStart()) * surface.getValueScale()));
  const juce::Rectangle<int> bounds(surface.getX(), surface.getY(), viewport.getWidth(), std::max(height, 0));
  // setBounds does not call resized() when the bounds are unchanged, so that case calls it
  // directly.
  if (surface.getBounds() == bounds)
    surface.resized();
  else
    surface.setBounds(bounds);
}

void TimeseriesParameterEditor::resized() {
  // The value at the bottom of the view, read before the viewport's new size
  // moves the scroll bar.
  const double bottomValue = valueAt(static_cast<double>(static_cast<float>(getScrollRange().getEnd())));
  viewport.setBounds(getLocalBounds());
  // The limits depend on the viewport's height, so they are taken after its new bounds are set.
  const juce::Range<double> limits = getScaleLimits();
  setScaleRange(limits);
  setVerticalScale(juce::jlimit(limits.getStart(), limits.getEnd(), getVerticalScale()), juce::sendNotificationAsync);
  // While the row is hidden, getVerticalScale answers with the surface's own scale, so this
  // changes nothing. The clamp to the new limits then waits for the resized() that
  // visibilityChanged runs on showing.
  surface.setValueScale(getVerticalScale());
  sizeSurface();
  // The view's top is the bottom value's y less the view height: a y of 500 in a 300 pixel view
  // puts the top at 200.
  viewport.setViewPosition(0, yOfValue(bottomValue) - viewport.getHeight());
  syncVerticalScrollBar();
}

void TimeseriesParameterEditor::visibilityChanged() {
  // Loads this row's state into the shared slider, which may still hold another row's. Limits go
  // in before the values they bound. savedScrollRange is restored before resized() runs, because
  // resized() reads the scroll range to find the value to keep at the bottom.
  if (isVisible() && slider != nullptr) {
    slider->setScaleRange(getScaleLimits());
    slider->setVerticalScale(surface.getValueScale(), juce::sendNotificationAsync);
    slider->setScrollRangeLimits({0.0, static_cast<double>(std::max(surface.getHeight(), 0))},
                                 juce::sendNotificationAsync);
    slider->setScrollRange(savedScrollRange, juce::sendNotificationAsync);
  }
  resized();
}

void TimeseriesParameterEditor::verticalScaleChanged() {
  const juce::Range<double> scroll = getScrollRange();
  // Must be read before the surface takes the new scale, since valueAt converts with the scale the
  // surface has now.
  const double centre = (valueAt(scroll.getStart()) + valueAt(scroll.getEnd())) / 2.0;
  surface.setValueScale(getVerticalScale());
  sizeSurface();
  viewport.setViewPosition(0, yOfValue(centre) - viewport.getHeight() / 2);
  syncVerticalScrollBar();
}

void TimeseriesParameterEditor::verticalScrollBarMoved() {
  // The view moves in whole pixels: a bar start of 120.7 gives 120, and the sync below then sets
  // the bar to where the view really is.
  const int y = static_cast<int>(std::floor(getScrollRange().getStart()));
  if (y != viewport.getViewPositionY()) viewport.setViewPosition(0, y);
  syncVerticalScrollBar();
}

void TimeseriesParameterEditor::syncVerticalScrollBar() {
  const juce::Range<double> limits(0.0, static_cast<double>(std::max(surface.getHeight(), 0)));
  // The limits follow the surface's height and are set first, so that the new range is applied
  // against the new height.
  if (getScrollRangeLimits() != limits) setScrollRangeLimits(limits, juce::sendNotificationAsync);
  const juce::Rectangle<int> area = viewport.getViewArea();
  const juce::Range<double> current(area.getY(), std::max(area.getBottom(), area.getY()));
  if (getScrollRange() != current) setScrollRange(current, juce::sendNotificationAsync);
}

void TimeseriesParameterEditor::viewportVisibleAreaChanged(const juce::Rectangle<int>&) { syncVerticalScrollBar(); }

// ---- the slider operations ----

void TimeseriesParameterEditor::setScaleRange(juce::Range<double> range) {
  if (usesSlider()) slider->setScaleRange(range);
}

juce::Range<double> TimeseriesParameterEditor::getScaleRange() const {
  const double scale = surface.getValueScale();
  if (usesSlider() && maxScale > 0.0) {
    const juce::Range<double> range = slider->getScaleRange();
    // An empty range, such as the {0, 0} the sentence editor sets on tabs without a value axis, is
    // not a usable answer, so the current scale is returned as both ends.
    if (range.getStart() != range.getEnd()) return range;
  }
  return {scale, scale};
}

void TimeseriesParameterEditor::setVerticalScale(double scale, juce::NotificationType notification) {
  if (usesSlider()) slider->setVerticalScale(scale, notification);
}

double TimeseriesParameterEditor::getVerticalScale() const {
  return usesSlider() ? slider->getVerticalScale() : surface.getValueScale();
}

void TimeseriesParameterEditor::setScrollRangeLimits(juce::Range<double> range, juce::NotificationType notification) {
  if (usesSlider()) slider->setScrollRangeLimits(range, notification);
}

juce::Range<double> TimeseriesParameterEditor::getScrollRangeLimits() const {
  return usesSlider() ? slider->getScrollRangeLimits() : juce::Range<double>();
}

void TimeseriesParameterEditor::setScrollRange(juce::Range<double> range, juce::NotificationType notification) {
  if (!usesSlider()) return;
  slider->setScrollRange(range, notification);
  // Stores what the slider holds after the call rather than the argument, so a range the slider
  // adjusted is the one restored when the row is next shown.
  savedScrollRange = slider->getScrollRange();
}

void TimeseriesParameterEditor::setScrollRangeStart(double start, juce::NotificationType notification) {
  if (!usesSlider()) return;
  slider->setScrollRangeStart(start, notification);
  savedScrollRange = slider->getScrollRange();
}

juce::Range<double> TimeseriesParameterEditor::getScrollRange() const {
  return usesSlider() ? slider->getScrollRange() : juce::Range<double>();
}

}  // namespace loquen::UtteranceEditorImpl

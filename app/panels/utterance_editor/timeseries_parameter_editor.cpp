#include "panels/utterance_editor/timeseries_parameter_editor.h"

#include <cmath>

#include "data/utterance.h"

namespace loquen::UtteranceEditorImpl {

namespace {
constexpr int baseCurveColourId = 1117;
}

TimeseriesParameterEditorBase::EditorComponent::EditorComponent(LoquenProcessorEditor* editor, CurveKind kind,
                                                                juce::Range<double> valueRange,
                                                                TimelineScaleSliderAndScrollBar* timeOwner,
                                                                TimelineVerticalScaleSliderAndScrollBar* slider)
    : UtteranceValueTimelineComponent(editor, kind, valueRange, timeOwner, slider) {
  setWantsKeyboardFocus(true);
}

void TimeseriesParameterEditorBase::EditorComponent::setTool(int id) {
  if (id == 1 || id == 3 || id == 4 || id == 5) toolId = id;
}

void TimeseriesParameterEditorBase::EditorComponent::setToolId(int id) {
  toolId = id;
  setTool(id);
}

void TimeseriesParameterEditorBase::EditorComponent::paint(juce::Graphics& g) {
  const Utterance utterance = getTargetUtterance();
  if (!utterance.getTree().isValid() || getValueRange().isEmpty()) return;
  const auto curve = utterance.getPhonemeTimingSeconds(getCurveKind());
  juce::Path path;
  bool drawing = false;
  for (size_t i = 0; i < curve.size(); ++i) {
    if (std::isnan(curve[i])) {
      drawing = false;
      continue;
    }
    const auto x = static_cast<float>(timeToX(static_cast<juce::int64>(i) * kFrameTicks + kHalfFrameTicks));
    const auto y = static_cast<float>(valueToY(curve[i]));
    if (drawing)
      path.lineTo(x, y);
    else
      path.startNewSubPath(x, y);
    drawing = true;
  }
  g.setColour(findColour(baseCurveColourId, true));
  g.strokePath(path, juce::PathStrokeType(1.0f));
}

TimeseriesParameterEditor::TimeseriesParameterEditor(LoquenProcessorEditor* editor, CurveKind kind,
                                                     juce::Range<double> valueRange,
                                                     TimelineScaleSliderAndScrollBar* timeOwner,
                                                     TimelineVerticalScaleSliderAndScrollBar* verticalOwner,
                                                     double largestScale)
    : UtteranceTimelineComponent(editor, timeOwner),
      slider(verticalOwner),
      surface(editor, kind, valueRange, timeOwner, verticalOwner),
      maxScale(largestScale) {
  viewport.setScrollBarsShown(false, false, true, false);
  viewport.setViewedComponent(&surface, false);
  addAndMakeVisible(viewport);
}

TimeseriesParameterEditor::~TimeseriesParameterEditor() = default;

void TimeseriesParameterEditor::targetClipChanged(const Clip& clip) {
  UtteranceTimelineComponent::targetClipChanged(clip);
  surface.targetClipChanged(clip);
  rebuild();
}

juce::Range<double> TimeseriesParameterEditor::getScaleLimits() const {
  const auto range = surface.getValueRange();
  const double minimum = range.getLength() > 0.0 ? viewport.getHeight() / range.getLength() : 0.0;
  const double maximum = maxScale > 0.0 && maxScale > minimum ? maxScale : minimum;
  return {minimum, maximum};
}

void TimeseriesParameterEditor::sizeSurface() {
  const double height = std::ceil(surface.getValueRange().getLength() * surface.getValueScale());
  surface.setBounds(surface.getX(), surface.getY(), viewport.getWidth(), static_cast<int>(height));
}

void TimeseriesParameterEditor::resized() {
  viewport.setBounds(getLocalBounds());
  const auto limits = getScaleLimits();
  setScaleRange(limits);
  setVerticalScale(juce::jlimit(limits.getStart(), limits.getEnd(), getVerticalScale()), juce::sendNotificationAsync);
  surface.setValueScale(juce::jlimit(limits.getStart(), limits.getEnd(), getVerticalScale()));
  sizeSurface();
  syncVerticalScrollBar();
}

void TimeseriesParameterEditor::visibilityChanged() {
  if (isVisible() && slider != nullptr) {
    slider->setScaleRange(getScaleLimits());
    slider->setVerticalScale(surface.getValueScale(), juce::sendNotificationAsync);
    slider->setScrollRangeLimits({0.0, std::max(0.0, static_cast<double>(surface.getHeight()))},
                                 juce::sendNotificationAsync);
    slider->setScrollRange(savedScrollRange, juce::sendNotificationAsync);
    resized();
  }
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
  surface.repaint();
}

void TimeseriesParameterEditor::verticalScaleChanged() {
  const auto scroll = getScrollRange();
  const double centre = (surface.yToValue(scroll.getStart()) + surface.yToValue(scroll.getEnd())) / 2.0;
  const auto limits = getScaleLimits();
  surface.setValueScale(juce::jlimit(limits.getStart(), limits.getEnd(), getVerticalScale()));
  sizeSurface();
  viewport.setViewPosition(0, surface.valueToY(centre) - viewport.getHeight() / 2);
  syncVerticalScrollBar();
}

void TimeseriesParameterEditor::verticalScrollBarMoved() {
  const int y = static_cast<int>(std::floor(getScrollRange().getStart()));
  if (y != viewport.getViewPositionY()) viewport.setViewPosition(0, y);
  syncVerticalScrollBar();
}

void TimeseriesParameterEditor::syncVerticalScrollBar() {
  const juce::Range<double> limits(0.0, std::max(0.0, static_cast<double>(surface.getHeight())));
  if (limits != getScrollRangeLimits()) setScrollRangeLimits(limits, juce::sendNotificationAsync);
  const double y = viewport.getViewPositionY();
  const juce::Range<double> current(y, std::max(y + viewport.getViewHeight(), y));
  if (current != getScrollRange()) setScrollRange(current, juce::sendNotificationAsync);
}

void TimeseriesParameterEditor::setScaleRange(juce::Range<double> range) {
  if (usesSlider()) slider->setScaleRange(range);
}

juce::Range<double> TimeseriesParameterEditor::getScaleRange() const {
  if (usesSlider() && maxScale > 0.0) {
    const auto range = slider->getScaleRange();
    if (range.getStart() != range.getEnd()) return range;
  }
  return {surface.getValueScale(), surface.getValueScale()};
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

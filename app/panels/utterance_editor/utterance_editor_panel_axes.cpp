/*
 * Keeps the panel's two axes in step across three units: the horizontal bar counts seconds,
 * callers pass ticks, and the viewport counts pixels, with the horizontal scale as pixels per
 * tick. A change of the horizontal slider runs updateHorizontalExtent, which resizes the content,
 * then the bar, then moves the view; a move of the bar only moves the view. The vertical slider
 * and bar keep their own values and tell the sentence editor to read them again. Wheel events over
 * either bar end up in a wheel target, the bar itself or the scale sliders, depending on Ctrl,
 * Shift and the wheel setting.
 */
#include "panels/utterance_editor/utterance_editor_panel.h"

#include <cmath>

#include "editor/loquen_processor_editor.h"

namespace loquen {

namespace {

constexpr double ticksPerSecond = 27'000'000.0;

// Halves round up, also below zero: 2.5 ticks become 3 and -2.5 become -2.
juce::int64 secondsToTicksRounded(double seconds) {
  return static_cast<juce::int64>(std::floor(seconds * ticksPerSecond + 0.5));
}

// Works on a by-value copy, so the wheel's other fields, such as its smooth and inertial flags,
// stay as they came.
juce::MouseWheelDetails withDeltas(juce::MouseWheelDetails wheel, float dx, float dy) {
  wheel.deltaX = dx;
  wheel.deltaY = dy;
  return wheel;
}

juce::MouseEvent withoutCtrl(const juce::MouseEvent& event) {
  return copyMouseEvent(event, event.mods.withoutFlags(juce::ModifierKeys::ctrlModifier), event.position);
}

// The plain scroll-bar wheel: ten single steps a unit (at least one step),
// backwards for a positive delta.
void scrollByWheel(juce::ScrollBar& bar, float delta) {
  // Zero has to leave here, because the minimum below would turn it into a full step.
  if (delta == 0.0f) return;
  double increment = 10.0 * delta;
  // A delta of 0.05 gives 0.5 and is raised to one whole step, so a slow, smooth wheel still moves
  // the bar; 0.3 gives 3 steps and stays.
  if (std::abs(increment) < 1.0) increment = increment < 0.0 ? -1.0 : 1.0;
  bar.setCurrentRangeStart(bar.getCurrentRangeStart() - increment * bar.getSingleStepSize(),
                           juce::sendNotificationAsync);
}

// The larger of the two deltas as a horizontal one (the vertical negated
// when `negateVertical`).
juce::MouseWheelDetails foldToHorizontal(const juce::MouseWheelDetails& wheel, bool negateVertical) {
  const float dx = wheel.deltaX, dy = wheel.deltaY;
  // On a tie the vertical delta wins. Deltas of 0.2 and -0.5 fold to -0.5, or to 0.5 when negated.
  return withDeltas(wheel, std::abs(dx) > std::abs(dy) ? dx : (negateVertical ? -dy : dy), 0.0f);
}

// A Ctrl wheel split into its two zooms.
void zoomBothAxes(UtteranceEditorPanel& panel, const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  // After a fold deltaY is zero, so only the time axis zooms; an unfolded diagonal wheel moves
  // both sliders.
  const auto plain = withoutCtrl(event);
  if (wheel.deltaX != 0.0f) panel.forwardWheelToScaleSlider(plain, withDeltas(wheel, wheel.deltaX, 0.0f));
  if (wheel.deltaY != 0.0f) panel.scaleSliderMouseWheelMove(plain, withDeltas(wheel, 0.0f, wheel.deltaY));
}

// The setting, read anew at every event; false without a main editor.
bool readVerticalWheelSetting(UtteranceEditorPanel& panel) {
  auto* editor = panel.getEditor();
  return editor != nullptr && editor->isVerticalWheelOnHorizontalScrollbar();
}

}  // namespace

// ---- Horizontal axis ----

double UtteranceEditorPanel::getScale() const {
  // The fallback of 1 keeps the result positive, which lets callers divide by it without a check.
  const double value = horizontalScaleSlider.getValue();
  return value > 0.0 ? value : 1.0;
}

void UtteranceEditorPanel::forwardWheelToScaleSlider(const juce::MouseEvent& event,
                                                     const juce::MouseWheelDetails& wheel) {
  horizontalScaleSlider.mouseWheelMove(event.getEventRelativeTo(&horizontalScaleSlider), wheel);
}

// The bar's limits in ticks. Both ends are rounded separately, and the end is held at or after the
// start.
TickRange UtteranceEditorPanel::getTotalTimeRange() const {
  const auto limits = horizontalScrollBar.getRangeLimit();
  const auto start = secondsToTicksRounded(limits.getStart());
  return {start, std::max(start, secondsToTicksRounded(limits.getEnd()))};
}

TickRange UtteranceEditorPanel::getVisibleTimeRange() const {
  const auto range = horizontalScrollBar.getCurrentRange();
  const auto start = secondsToTicksRounded(range.getStart());
  return {start, std::max(start, secondsToTicksRounded(range.getEnd()))};
}

void UtteranceEditorPanel::setVisibleTimeRange(juce::int64 start, juce::int64 length,
                                               juce::NotificationType notification) {
  const double s = static_cast<double>(start) / ticksPerSecond;
  // A negative length collapses to an empty range at start. A start of 54,000,000 with a length of
  // 27,000,000 sets the bar to 2.0 to 3.0 seconds.
  const double e = static_cast<double>(std::max(start, start + length)) / ticksPerSecond;
  horizontalScrollBar.setCurrentRange(s, e - s, notification);
}

// Moves the start only; the bar keeps the length of its visible range.
void UtteranceEditorPanel::setVisibleTimeStart(juce::int64 start, juce::NotificationType notification) {
  horizontalScrollBar.setCurrentRangeStart(static_cast<double>(start) / ticksPerSecond, notification);
}

// Has to run after a change of scale, target sentence or duration. The steps build on each other:
// content width, bar limits, bar range, and last the view position read back from the bar.
void UtteranceEditorPanel::updateHorizontalExtent() {
  const double k = getScale();
  if (!(k > 0.0)) return;
  const Utterance bound = getTargetUtterance();
  const double duration = bound.getTree().isValid() ? static_cast<double>(bound.getDuration()) : 0.0;
  const int inset = sentenceEditor.getRuler().getXOffset();
  const int viewWidth = viewport.getWidth();
  // Leaves a quarter of the view free after the sentence and never goes below the view's own
  // width. A sentence of 1000 pixels in a view of 800 with an inset of 50 gives 1000 + 200 + 50 =
  // 1250; an empty one gives 250, raised to 800.
  const auto width = std::max<juce::int64>(
      viewWidth, static_cast<juce::int64>(std::ceil(duration * k + 0.25 * viewWidth)) + inset);
  const juce::int64 height = viewport.getHeight();
  const auto before = viewport.getAdapter().getVirtualBounds();
  viewport.setContentSize(width, height);
  // The scale can change while the size does not, for instance when a short sentence leaves the
  // width at the view's, so the sentence editor is told directly.
  if (before.getWidth() == width && before.getHeight() == height) sentenceEditor.visibleAreaChanged();

  const double p = k * ticksPerSecond;
  // The inset takes up pixels but no time, so it is left out: 1250 pixels less 50, at 100 pixels a
  // second, make 12 seconds.
  const juce::Range<double> limits(0.0, std::max(0.0, static_cast<double>(width - inset) / p));
  // The limits come before the range, because the bar fits a new range into the limits it has at
  // that moment.
  if (limits != horizontalScrollBar.getRangeLimit()) horizontalScrollBar.setRangeLimits(limits, juce::sendNotificationAsync);
  // Read after the limits are set, as a shorter limit may already have pulled the start back.
  const double start = horizontalScrollBar.getCurrentRangeStart();
  horizontalScrollBar.setCurrentRange(start, viewWidth / p, juce::sendNotificationAsync);
  // Takes the start from the bar again rather than from the local value, so that the view follows
  // what the bar accepted.
  viewport.setViewPosition(static_cast<juce::int64>(std::floor(static_cast<double>(getVisibleTimeRange().getStart()) * k)),
                           0);
}

// ---- Vertical axis ----

void UtteranceEditorPanel::setScaleRange(juce::Range<double> range) {
  // An empty range means a fixed vertical scale: the slider is hidden and keeps its former range,
  // which getScaleRange then ignores.
  if (range.getStart() == range.getEnd()) {
    verticalScaleSlider.setVisible(false);
    return;
  }
  verticalScaleSlider.setVisible(true);
  verticalScaleSlider.setRange(range.getStart(), range.getEnd(), 0.0);
}

juce::Range<double> UtteranceEditorPanel::getScaleRange() const {
  const double minimum = verticalScaleSlider.getMinimum(), maximum = verticalScaleSlider.getMaximum();
  // With the slider hidden both ends are the current scale, so a caller sees an empty range,
  // matching what setScaleRange treats as fixed.
  if (verticalScaleSlider.isVisible() && minimum != maximum) return {minimum, std::max(maximum, minimum)};
  return {getVerticalScale(), getVerticalScale()};
}

void UtteranceEditorPanel::setVerticalScale(double scale, juce::NotificationType notification) {
  // The member holds the scale for the time the slider is hidden; getVerticalScale reads the
  // slider only while it is visible.
  verticalScale = scale;
  verticalScaleSlider.setValue(scale, notification);
}

double UtteranceEditorPanel::getVerticalScale() const {
  const double value = verticalScaleSlider.isVisible() ? verticalScaleSlider.getValue() : verticalScale;
  return value > 0.0 ? value : 1.0;
}

void UtteranceEditorPanel::scaleSliderMouseWheelMove(const juce::MouseEvent& event,
                                                     const juce::MouseWheelDetails& wheel) {
  verticalScaleSlider.mouseWheelMove(event.getEventRelativeTo(&verticalScaleSlider), wheel);
}

void UtteranceEditorPanel::setScrollRangeLimits(juce::Range<double> range, juce::NotificationType notification) {
  // An empty range leaves nothing to scroll, so the bar disappears, though its limits are still
  // updated below.
  verticalScrollBar.setVisible(!range.isEmpty());
  if (range != verticalScrollBar.getRangeLimit()) verticalScrollBar.setRangeLimits(range, notification);
}

juce::Range<double> UtteranceEditorPanel::getScrollRangeLimits() const { return verticalScrollBar.getRangeLimit(); }

void UtteranceEditorPanel::setScrollRange(juce::Range<double> range, juce::NotificationType notification) {
  verticalScrollBar.setCurrentRange(range, notification);
}

void UtteranceEditorPanel::setScrollRangeStart(double start, juce::NotificationType notification) {
  verticalScrollBar.setCurrentRangeStart(start, notification);
}

juce::Range<double> UtteranceEditorPanel::getScrollRange() const { return verticalScrollBar.getCurrentRange(); }

// ---- Scroll bars and sliders ----

void UtteranceEditorPanel::sliderValueChanged(juce::Slider* slider) {
  if (slider == &horizontalScaleSlider)
    updateHorizontalExtent();
  else if (slider == &verticalScaleSlider)
    sentenceEditor.verticalScaleChanged();
}

void UtteranceEditorPanel::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) {
  if (bar == &horizontalScrollBar) {
    const double k = getScale();
    const auto end = getTotalTimeRange().getEnd();
    const double visibleTicks = viewport.getWidth() / k;
    auto start = secondsToTicksRounded(newRangeStart);
    // Keeps the view from running past the end of the time range. With an end of 1200 ticks and
    // 800 visible, a start of 500 becomes 400; if more is visible than exists, the start is 0.
    if (static_cast<double>(start) + visibleTicks > static_cast<double>(end)) {
      start = std::max<juce::int64>(0, static_cast<juce::int64>(std::floor(static_cast<double>(end) - visibleTicks + 0.5)));
      // Sent without notification, as the view is moved right below and a second call of this
      // method would add nothing.
      setVisibleTimeStart(start, juce::dontSendNotification);
    }
    viewport.setViewPosition(static_cast<juce::int64>(std::floor(static_cast<double>(start) * k)), 0);
    repaint();
  } else if (bar == &verticalScrollBar) {
    sentenceEditor.verticalScrollChanged();
  }
}

void UtteranceEditorPanel::HorizontalScrollBar::mouseWheelMove(const juce::MouseEvent& event,
                                                               const juce::MouseWheelDetails& original) {
  // Outside a panel there is nothing to zoom or redirect to, so the stock scroll bar behaviour
  // applies.
  auto* panel = findParentComponentOfClass<UtteranceEditorPanel>();
  if (panel == nullptr) {
    juce::ScrollBar::mouseWheelMove(event, original);
    return;
  }
  const bool fold = readVerticalWheelSetting(*panel);
  auto wheel = original;
  if (!event.mods.isCtrlDown()) {
    if (fold) wheel = foldToHorizontal(wheel, false);
    // A wheel target takes precedence over the bar and receives the wheel after the fold.
    if (auto* target = panel->getUtteranceEditor().getWheelTarget()) {
      target->mouseWheelMove(event.getEventRelativeTo(target), wheel);
      return;
    }
    // Only the horizontal delta counts here, so a purely vertical wheel moves this bar only when
    // the setting has folded it.
    scrollByWheel(*this, wheel.deltaX);
    return;
  }
  // For zooming the vertical delta is negated in the fold, unlike for scrolling above.
  if (fold || event.mods.isShiftDown()) wheel = foldToHorizontal(wheel, true);
  // While the vertical slider is hidden, the horizontal one receives both deltas, so a vertical
  // Ctrl wheel zooms time.
  if (panel->getVerticalScaleSlider().isVisible()) {
    zoomBothAxes(*panel, event, wheel);
  } else if (wheel.deltaX != 0.0f || wheel.deltaY != 0.0f) {
    panel->forwardWheelToScaleSlider(withoutCtrl(event), wheel);
  }
}

void UtteranceEditorPanel::VerticalScrollBar::mouseWheelMove(const juce::MouseEvent& event,
                                                             const juce::MouseWheelDetails& original) {
  auto* panel = findParentComponentOfClass<UtteranceEditorPanel>();
  if (panel == nullptr) {
    juce::ScrollBar::mouseWheelMove(event, original);
    return;
  }
  auto wheel = original;
  if (!event.mods.isCtrlDown()) {
    if (auto* target = panel->getUtteranceEditor().getWheelTarget()) {
      target->mouseWheelMove(event.getEventRelativeTo(target), wheel);
      return;
    }
    scrollByWheel(*this, wheel.deltaY);
    return;
  }
  // Shift turns the vertical delta into a horizontal one, so Ctrl+Shift over this bar zooms time.
  // The wheel setting plays no part here.
  if (event.mods.isShiftDown()) wheel = foldToHorizontal(wheel, true);
  zoomBothAxes(*panel, event, wheel);
}

}  // namespace loquen

#pragma once

// A curve row of the sentence editor: one frame curve of the target
// sentence (alpha, volume, pitch or huskiness) on a drawing surface as tall
// as the whole value range at the current value scale, inside a vertical
// viewport. The value zoom and the value scroll are the panel's vertical
// zoom slider and scroll bar (`slider`), which the row drives only while it
// is shown: its own slider operations pass each call on then, and answer
// from the row otherwise, so a hidden row never disturbs the shared slider.
//
// Layout keeps the value at the bottom edge of the view in place when the
// row is resized, and the value at the centre when the zoom changes.

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/timeline/timeline_vertical_scale_slider.h"
#include "panels/utterance_editor/curve_editor_component.h"
#include "panels/utterance_editor/curve_viewport.h"
#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen::UtteranceEditorImpl {

class TimeseriesParameterEditor : public UtteranceTimelineComponent,
                                  public TimelineVerticalScaleSliderAndScrollBar,
                                  public TimeseriesParameterEditorBase,
                                  public TimeseriesParameterEditorBase::Viewport::Listener {
 public:
  TimeseriesParameterEditor(LoquenProcessorEditor* editor, CurveKind kind, juce::Range<double> valueRange,
                            TimelineScaleSliderAndScrollBar* timeOwner,
                            TimelineVerticalScaleSliderAndScrollBar* slider, double maxScale);
  ~TimeseriesParameterEditor() override;

  void rebuild() override { surface.rebuild(); }
  void targetClipChanged(const Clip& clip) override;
  void resized() override;
  void visibilityChanged() override;

  // The time axis is shared with the surface.
  void setFixedXOffset(int offset) override;
  void setTimeOffset(juce::int64 offset) override;
  void timeAxisChanged() override;

  // The panel's zoom or scroll moved (called while the row is shown).
  void verticalScaleChanged();
  void verticalScrollBarMoved();
  // {the whole range fits the viewport, the largest scale}.
  juce::Range<double> getScaleLimits() const;

  // ---- TimelineVerticalScaleSliderAndScrollBar, passed on to `slider` ----
  void setScaleRange(juce::Range<double> range) override;
  juce::Range<double> getScaleRange() const override;
  void setVerticalScale(double scale, juce::NotificationType notification) override;
  double getVerticalScale() const override;
  void setScrollRangeLimits(juce::Range<double> range, juce::NotificationType notification) override;
  juce::Range<double> getScrollRangeLimits() const override;
  void setScrollRange(juce::Range<double> range, juce::NotificationType notification) override;
  void setScrollRangeStart(double start, juce::NotificationType notification) override;
  juce::Range<double> getScrollRange() const override;

  void viewportVisibleAreaChanged(const juce::Rectangle<int>& area) override;

  EditorComponent& getEditorComponent() noexcept { return surface; }
  Viewport& getViewport() noexcept { return viewport; }
  CurveKind getCurveKind() const noexcept { return surface.getCurveKind(); }

 private:
  bool usesSlider() const { return slider != nullptr && isVisible(); }
  // The surface as tall as the axis at the current scale (resized even when
  // its size stays, so that the tool re-places its box).
  void sizeSurface();
  // The value at a y with the surface's scale (low when degenerate).
  double valueAt(double y) const;
  int yOfValue(double value) const;
  void syncVerticalScrollBar();

  TimelineVerticalScaleSliderAndScrollBar* slider;
  EditorComponent surface;
  Viewport viewport;
  double maxScale;
  juce::Range<double> savedScrollRange;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeseriesParameterEditor)
};

}  // namespace loquen::UtteranceEditorImpl

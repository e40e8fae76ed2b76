#pragma once

// A curve row of the sentence editor: one frame curve of the target
// sentence (alpha, volume, pitch or huskiness) on a drawing surface as tall
// as the whole value range at the current value scale, inside a vertical
// viewport. The value zoom and the value scroll are the panel's vertical
// zoom slider and scroll bar (`slider`), which the row takes over while it
// is the one shown.

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/timeline/timeline_vertical_scale_slider.h"
#include "panels/utterance_editor/utterance_timeline_component.h"
#include "panels/utterance_editor/utterance_value_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class TimeseriesParameterEditorBase {
 public:
  // The vertical viewport of the surface.
  class Viewport : public juce::Viewport {};

  // The drawing surface: the curve on the value axis.
  class EditorComponent : public UtteranceValueTimelineComponent {
   public:
    EditorComponent(LoquenProcessorEditor* editor, CurveKind kind, juce::Range<double> valueRange,
                    TimelineScaleSliderAndScrollBar* timeOwner, TimelineVerticalScaleSliderAndScrollBar* slider);

    void rebuild() override { repaint(); }
    void paint(juce::Graphics& g) override;

    // The tool chosen in the panel (1 selection, 3 draw, 4 line, 5 eraser).
    void setTool(int id);
    void setToolId(int id);
    int getToolId() const noexcept { return toolId; }

   private:
    int toolId = 1;
  };

 protected:
  ~TimeseriesParameterEditorBase() = default;
};

class TimeseriesParameterEditor : public UtteranceTimelineComponent,
                                  public TimelineVerticalScaleSliderAndScrollBar,
                                  public TimeseriesParameterEditorBase {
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
  // {whole range fits the viewport, the largest scale}.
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

  EditorComponent& getEditorComponent() noexcept { return surface; }
  Viewport& getViewport() noexcept { return viewport; }
  CurveKind getCurveKind() const noexcept { return surface.getCurveKind(); }

 private:
  bool usesSlider() const { return slider != nullptr && isVisible(); }
  // Sizes the surface for the current scale.
  void sizeSurface();
  void syncVerticalScrollBar();

  TimelineVerticalScaleSliderAndScrollBar* slider;
  EditorComponent surface;
  Viewport viewport;
  double maxScale;
  juce::Range<double> savedScrollRange;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeseriesParameterEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

#pragma once

// The base of a curve editor's drawing surface: a sentence row with a value
// axis besides the time axis (value `high` at y = 0, growing downwards by
// the value scale in pixels per unit). It rebuilds when its own curve or
// the phoneme durations (which move every frame) change, and its wheel
// zooms both axes around the pointer (ValueTimelineComponentWheelImpl).

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

#include "data/monitors/utterance_monitor.h"
#include "panels/timeline/value_timeline_component_wheel_impl.h"
#include "panels/utterance_editor/utterance_component_impl.h"

namespace loquen {
namespace UtteranceEditorImpl {

class UtteranceValueTimelineComponent
    : public juce::Component,
      public UtteranceComponentImpl<UtteranceValueTimelineComponent>,
      public ValueTimelineComponentImplBase,
      public ValueTimelineComponentWheelImpl<UtteranceValueTimelineComponent, juce::Component>,
      public UtteranceListener {
 public:
  UtteranceValueTimelineComponent(LoquenProcessorEditor* editor, CurveKind kind, juce::Range<double> valueRange,
                                  TimelineScaleSliderAndScrollBar* timeOwner,
                                  TimelineVerticalScaleSliderAndScrollBar* valueOwner);
  ~UtteranceValueTimelineComponent() override;

  // Rebuilds from the target sentence's curve.
  virtual void rebuild() = 0;
  // The value range the value owner's scroll range shows (the whole axis
  // without a value owner).
  virtual std::pair<double, double> getVisibleValueRange() const;

  CurveKind getCurveKind() const noexcept { return curveKind; }

  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  // Its own curve or the durations changed: rebuild and repaint.
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;

 private:
  CurveKind curveKind;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceValueTimelineComponent)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

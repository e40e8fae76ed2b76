#pragma once

// The base of the sentence editor's rows: a component that shows the
// target sentence on the sentence editor's time axis (tick 0 = the
// sentence start) and rebuilds itself when the sentence's analysis or its
// phoneme durations change.
//
// A row overrides rebuild() (build children and layout from the target
// sentence) and resized() (place them; also run when the time axis changes).
// The owner sets the target with setUtterance and then calls rebuild();
// afterwards the row follows its sentence by itself through its monitor.
// Moving the pointer over a row shows the sentence time under it in the
// status bar's position label; Ctrl+wheel zooms the time axis around the
// pointer.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#include "data/monitors/utterance_monitor.h"
#include "panels/timeline/timeline_component_impl.h"
#include "panels/utterance_editor/utterance_component_impl.h"

namespace loquen {
namespace UtteranceEditorImpl {

class UtteranceTimelineComponent
    : public juce::Component,
      public UtteranceComponentImpl<UtteranceTimelineComponent>,
      public TimelineComponentImpl<UtteranceTimelineComponent, juce::Component>,
      public TimelineComponentWheelImpl<UtteranceTimelineComponent, TimelineComponentImplBase, juce::Component>,
      public UtteranceListener {
 public:
  UtteranceTimelineComponent(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~UtteranceTimelineComponent() override;

  // Rebuilds children and layout from the target sentence.
  virtual void rebuild() = 0;
  // Shows the sentence time at a local position in the status bar's
  // position label, or clears the label without a position.
  virtual void showTimeInStatusBar(std::optional<juce::Point<float>> position);

  // The time axis moved or changed its scale: lays the row out again.
  virtual void timeAxisChanged() { relayOutForTimeline(); }
  // The fixed left inset and the scroll offset (minus the view position)
  // of the time axis, in pixels; rows with inner time axes pass them on.
  virtual void setFixedXOffset(int offset) { setXOffset(offset); }
  virtual void setTimeOffset(juce::int64 offset) { setTimelineOffsetValue(offset); }

  // The sentence time at a local x (the scale taken as 1 when not positive).
  juce::int64 timeAtX(float x) const;

  void mouseMove(const juce::MouseEvent& event) override;
  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

  // A new analysis or new durations: rebuild and repaint.
  void utteranceAnalysedDataChanged(const Utterance& utterance) override;
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceTimelineComponent)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

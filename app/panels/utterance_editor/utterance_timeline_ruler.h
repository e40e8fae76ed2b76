#pragma once

// The sentence editor's time ruler: the time marks of the sentence, the
// panel's play range as the selection (drag to choose one, Shift-click to
// extend it) and clicks that move the sentence player.

#include "panels/timeline/time_selection_ruler.h"

namespace loquen::UtteranceEditorImpl {

class UtteranceTimelineRuler : public TimeSelectionRulerBase {
 public:
  UtteranceTimelineRuler(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);

  std::optional<TickRange> getTimeSelection() const override;
  juce::int64 getEndTime() const override;
  void setTimeSelection(TickRange range, bool keepPlayPosition) override;
  juce::int64 getPlayPosition() const override;
  void setPlayPosition(double seconds) override;

  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void paint(juce::Graphics& g) override;
};

}  // namespace loquen::UtteranceEditorImpl

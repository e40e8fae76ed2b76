#pragma once

// The accent row of Japanese sentences: the morae of the analysed sentence
// high or low by their accent, the accent phrases and the pauses.

#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class JaAccentEditor : public UtteranceTimelineComponent {
 public:
  JaAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~JaAccentEditor() override;

  void rebuild() override;
  void resized() override;

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser).
  void setTool(int tool);
  int getTool() const noexcept { return currentTool; }

 private:
  int currentTool = 1;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(JaAccentEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

#pragma once

// The stress row of sentences of other languages than Japanese: the
// syllables of the analysed sentence by their stress, and the pauses.

#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class EnAccentEditor : public UtteranceTimelineComponent {
 public:
  EnAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~EnAccentEditor() override;

  void rebuild() override;
  void resized() override;

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser).
  void setTool(int tool);
  int getTool() const noexcept { return currentTool; }

 private:
  int currentTool = 1;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnAccentEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

#pragma once

// The pronunciation row of Japanese sentences: the words of the analysed
// sentence with their readings.

#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class JaPronEditor : public UtteranceTimelineComponent {
 public:
  JaPronEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~JaPronEditor() override;

  void rebuild() override;
  void resized() override;

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(JaPronEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

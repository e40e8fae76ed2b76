#pragma once

// The pronunciation row of sentences of other languages than Japanese:
// the words of the analysed sentence with their pronunciations.

#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class EnPronEditor : public UtteranceTimelineComponent {
 public:
  EnPronEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~EnPronEditor() override;

  void rebuild() override;
  void resized() override;

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnPronEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

#pragma once

// The duration row of the sentence editor: the phoneme boundaries of the
// target sentence, whose edited durations the user drags. It lies under the
// other main-area rows and owns the bottom strip alone, where the markers of
// the edited durations stand.
//
// The phoneme selection (selectedPhonemes and the select/reset operations)
// is shared with the accent rows, whose eraser strokes over the bottom
// strip select markers and reset their durations.

#include <cstdint>
#include <optional>
#include <set>

#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class DurationEditor : public UtteranceTimelineComponent {
 public:
  // The markers of edited durations: height, and distance of their top edge
  // from the row's bottom.
  static constexpr int markerHeight = 7;
  static constexpr int markerTopFromBottom = 23;

  // A draggable phoneme or syllable boundary of the row.
  class BoundaryBarBase : public juce::Component {
   public:
    virtual bool isSyllableBar() const = 0;
    // The bar index k: the bar at the end of phoneme k + 1.
    virtual size_t getPhonemeIndex() const = 0;
    virtual void clearBoundaryTime() = 0;
    virtual std::optional<int64_t> getBoundaryTime() const = 0;
  };

  struct BoundaryBarLookup {
    bool found = false;
    size_t index = 0;
    bool syllableBar = false;
    BoundaryBarBase* bar = nullptr;
  };

  DurationEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~DurationEditor() override;

  void rebuild() override;
  void resized() override;
  void paint(juce::Graphics& g) override;

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser).
  void setTool(int tool);
  int getTool() const noexcept { return currentTool; }

  // ---- Phoneme selection ----
  std::set<size_t> selectedPhonemes;
  // Empties the selection (repaints when it was not empty).
  void clearSelection();
  // Adds every edited phoneme whose marker contains the point; whether any
  // was added.
  bool selectItemsAt(juce::Point<int> point);
  // Adds every edited phoneme whose marker the segment touches.
  void selectItemsInArea(juce::Line<float> segment);
  // Clears the edited duration of every selected phoneme in one undo step
  // "Reset Phoneme Duration", then empties the selection.
  void resetSelectedPhonemeDurations();
  // The bar `component` is, when it is a boundary bar of this row.
  BoundaryBarLookup findBoundaryBar(const juce::Component* component) const;

  // The duration row among the children of the component that holds `row`
  // (the sentence editor); null when there is none.
  static DurationEditor* findBesides(const juce::Component& row);

 private:
  // Walks the markers of the edited durations and adds those for which
  // `hits(marker)` holds; whether any was added.
  template <class Hit>
  bool selectMarkers(Hit hits);

  int currentTool = 1;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DurationEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

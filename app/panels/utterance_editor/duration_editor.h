#pragma once

// The duration row of the sentence editor: the phonemes of the target
// sentence on the time axis, as cells in a 20-pixel strip along the bottom
// edge, with a small handle at the end of every phoneme and a full-height
// line at the end of every syllable (a mora in Japanese). Dragging a handle
// changes that phoneme's duration (Ctrl keeps the next boundary); dragging a
// syllable line changes the whole syllable's length and lets the synthesis
// share it among the syllable's phonemes. A double-click, the Delete key,
// the context menu and an eraser sweep reset durations to automatic. Every
// change is one named undo step on the sentence's edited durations.
//
// The phoneme selection (selectedPhonemes and the select/reset operations)
// is shared with the accent rows, whose eraser strokes over the bottom
// strip select markers and reset their durations.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "panels/timeline/mouse_event_router.h"
#include "panels/utterance_editor/utterance_timeline_component.h"

namespace loquen {
namespace UtteranceEditorImpl {

class DurationEditor : public UtteranceTimelineComponent,
                       public juce::KeyListener,
                       public juce::Timer,
                       public RoutedMouseTarget {
 public:
  // The markers of edited durations: height, and distance of their top edge
  // from the row's bottom.
  static constexpr int markerHeight = 7;
  static constexpr int markerTopFromBottom = 23;
  static constexpr int stripHeight = 20;
  static constexpr int barWidth = 7;
  static constexpr int holdMilliseconds = 500;
  static constexpr int eraserTool = 5;

  // A draggable phoneme or syllable boundary of the row.
  class BoundaryBarBase : public juce::Component {
   public:
    BoundaryBarBase();

    virtual bool isSyllableBar() const = 0;
    // The bar index k: the bar at the end of phoneme k + 1.
    virtual size_t getPhonemeIndex() const = 0;
    virtual void clearBoundaryTime() = 0;
    virtual std::optional<int64_t> getBoundaryTime() const = 0;

    bool isHighlighted() const noexcept { return highlighted; }
    void setHighlighted(bool shouldBeHighlighted);

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void modifierKeysChanged(const juce::ModifierKeys& mods) override;

    // The bar's time (its boundary, or the time at its centre) in the
    // status bar's position label; cleared when `show` is false.
    void showBoundaryTime(bool show);

   protected:
    bool highlighted = false;

   private:
    void showPointerTime(const juce::MouseEvent& event);
  };

  class SyllableBoundaryBar;

  class PhonemeBoundaryBar : public BoundaryBarBase {
   public:
    bool isSyllableBar() const override { return false; }
    size_t getPhonemeIndex() const override { return barIndex; }
    void clearBoundaryTime() override { boundaryTime.reset(); }
    std::optional<int64_t> getBoundaryTime() const override { return boundaryTime; }
    void paint(juce::Graphics& g) override;

    bool endsSyllable = false;
    size_t barIndex = 0;
    std::optional<int64_t> boundaryTime;
    SyllableBoundaryBar* syllableBar = nullptr;
  };

  class SyllableBoundaryBar : public BoundaryBarBase {
   public:
    bool isSyllableBar() const override { return true; }
    size_t getPhonemeIndex() const override { return phonemeBar != nullptr ? phonemeBar->getPhonemeIndex() : 0; }
    void clearBoundaryTime() override {
      if (phonemeBar != nullptr) phonemeBar->clearBoundaryTime();
    }
    std::optional<int64_t> getBoundaryTime() const override {
      return phonemeBar != nullptr ? phonemeBar->getBoundaryTime() : std::nullopt;
    }
    void paint(juce::Graphics& g) override;

    PhonemeBoundaryBar* phonemeBar = nullptr;
  };

  struct BarDrag {
    juce::WeakReference<juce::Component> bar;
    juce::Point<int> mouseDownPosition;
    size_t barIndex;
  };
  struct PhonemeBarDrag : BarDrag {};
  struct SyllableBarDrag : BarDrag {};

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

  void mouseMove(const juce::MouseEvent& event) override;
  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void mouseDoubleClick(const juce::MouseEvent& event) override;
  void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
  void modifierKeysChanged(const juce::ModifierKeys& mods) override;

  using juce::Component::keyPressed;
  bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
  // The press-and-hold tick: a held button over the row starts the drag
  // without the pointer moving.
  void timerCallback() override;

  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;

  int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int> position, const juce::ModifierKeys& mods) override;

  // The panel's tool (1 selection, 3 draw, 4 line, 5 eraser).
  void setTool(int tool);
  int getTool() const noexcept { return currentTool; }

  // Resets the durations of the bar's scope (its phoneme, or with
  // `wholeSyllable` every phoneme of the syllable it ends) in one step.
  void resetDurations(size_t barIndex, bool wholeSyllable);
  bool canResetDurations(size_t barIndex, bool wholeSyllable) const;
  // "Reset Phoneme Duration", or for a syllable "Reset Mora Duration" with
  // a Japanese voice and "Reset Syllable Duration" otherwise.
  juce::String getResetName(bool wholeSyllable) const;
  void endDrag();
  // Where the cells are drawn for boundary `barIndex` (the preview position
  // inside a syllable being dragged).
  int getBoundaryX(size_t barIndex) const;
  int getFirstPhonemeStartX() const;

  const std::vector<std::unique_ptr<PhonemeBoundaryBar>>& getPhonemeBars() const noexcept { return phonemeBars; }
  const std::vector<std::unique_ptr<SyllableBoundaryBar>>& getSyllableBars() const noexcept { return syllableBars; }
  const std::vector<juce::String>& getPhonemeNames() const noexcept { return phonemeNames; }
  bool isDragging() const noexcept { return drag.has_value(); }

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

  static int centreOf(const juce::Component& bar) { return bar.getX() + bar.getWidth() / 2; }
  bool isErasing(const juce::ModifierKeys& mods) const { return currentTool == eraserTool || mods.isCtrlDown(); }
  void addBar(size_t index, bool endsSyllable, size_t& syllableCount, const juce::String& name);
  void startDrag(const BoundaryBarLookup& lookup, const juce::MouseEvent& event);
  void placeDraggedBar(juce::Component& bar, const juce::MouseEvent& event, juce::Point<int> mouseDownPosition,
                       int low, int high);
  void alignSyllableBar(PhonemeBoundaryBar& bar);
  void moveFollowingBars(size_t barIndex, int shift);
  void dragPhonemeBar(const juce::MouseEvent& event);
  void dragSyllableBar(const juce::MouseEvent& event);
  void commitDrag(const juce::MouseEvent& event);
  void showResetMenu(const BoundaryBarLookup& lookup);
  std::vector<bool> syllableEnds() const;
  const BarDrag* currentDrag() const;

  std::vector<std::unique_ptr<PhonemeBoundaryBar>> phonemeBars;
  std::vector<std::unique_ptr<SyllableBoundaryBar>> syllableBars;
  std::vector<juce::String> phonemeNames;
  std::vector<int> dragStartCentres;
  std::optional<std::variant<PhonemeBarDrag, SyllableBarDrag>> drag;
  int currentTool = 3;
  std::optional<juce::Point<float>> lastSweepPosition;

  JUCE_DECLARE_WEAK_REFERENCEABLE(DurationEditor)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DurationEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen

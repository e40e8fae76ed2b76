#pragma once

// The selection tool of a curve surface (tool id 1, the default). A drag on
// the surface draws a box over a time span and a value span and captures a
// copy of the base curve with it; the box can then be moved, or resized by
// its edges and corners, and at the release the selected part of the curve
// is written into the box's new place, stretched in time and scaled in
// value, and the edited values left at the old place are removed: one
// "Change <curve>" step whose undo and redo bring the box back too. Alt
// while drawing fits the value span to the curve. "Delete" erases the edited
// values in the box, "Select All" boxes the whole curve, Escape and a new
// clip selection drop the box. The arithmetic is curves/curve_selection_math.h.

#include "panels/utterance_editor/curve_edit_tool.h"
#include "panels/utterance_editor/curve_selection_box.h"
#include "panels/utterance_editor/curves/curve_selection_math.h"
#include "panels/utterance_editor/curves/selection_tooltip_clock.h"
#include "editor/selection_listener.h"

namespace loquen::UtteranceEditorImpl {

class TimeseriesParameterEditorBase::EditorComponent::SelectionToolImpl : public EditToolImpl,
                                                                         public juce::SettableTooltipClient,
                                                                         public juce::MouseListener,
                                                                         public juce::ComponentListener,
                                                                         public SelectionListener,
                                                                         public SelectionToolImplBase,
                                                                         public juce::Timer {
 public:
  class SelectForUndoAction;
  class SelectForRedoAction;

  explicit SelectionToolImpl(EditorComponent& surface);
  ~SelectionToolImpl() override;

  // ---- EditToolImpl: events on the surface ----
  void mouseDown(EditorComponent& surface, const juce::MouseEvent& event) override;
  void mouseDrag(EditorComponent& surface, const juce::MouseEvent& event) override;
  void mouseUp(EditorComponent& surface, const juce::MouseEvent& event) override;
  bool keyPressed(EditorComponent& surface, const juce::KeyPress& key) override;
  void componentResized(EditorComponent& surface) override;
  void timeseriesChanged(EditorComponent& surface, const Utterance& sentence, CurveKind kind) override;
  int getType() const override { return selectionToolId; }
  void showValueAt(EditorComponent& surface, juce::Point<float> position) override;

  // ---- juce::MouseListener: events on the box and its border ----
  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseMove(const juce::MouseEvent& event) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  using EditToolImpl::mouseEnter;
  using EditToolImpl::mouseMove;

  // ---- juce::ComponentListener: the box moved or changed size ----
  void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

  // ---- SelectionListener ----
  void selectedTrackChanged(const Track&) override {}
  void selectedClipsChanged(const std::vector<Clip>& clips) override;

  void timerCallback() override;

  // Drops the box and the captured selection.
  void clearSelection();
  void selectAll();
  void deleteSelection();
  // Writes the captured selection into the box's place (the release of a
  // move or resize).
  void commitMove();

  bool isEstablished() const noexcept { return established; }
  bool isTipShown() const noexcept { return tooltipClock.isShown(); }
  bool isBoxShown() const;
  SelectionBoxComponent& getBox() noexcept { return box; }
  TickRange getBoxTimeRange() const noexcept { return boxTimeRange; }
  ValueRange getBoxValueRange() const noexcept { return boxValueRange; }
  const CapturedSelection& getCapturedSelection() const noexcept { return captured; }

  // What a snapshot restores.
  void restoreSelection(const CapturedSelection& selection, TickRange time, ValueRange value);

 private:
  bool isOwnBoxEvent(const juce::MouseEvent& event) const;
  void putBoxOnSurface();
  void placeBox();
  juce::Path createPreviewPath() const;

  EditorComponent& owner;
  CapturedSelection captured;
  TickRange boxTimeRange;
  ValueRange boxValueRange;
  bool established = false;
  SelectionBoxComponent box;
  TickRange pressTimeRange;
  ValueRange pressValueRange;
  juce::Point<int> pressOnSurface, pressInBox;
  bool pressedOnBox = false;
  bool placingBox = false;
  SelectionTooltipClock tooltipClock;
  juce::Point<float> surfacePress;
};

}  // namespace loquen::UtteranceEditorImpl

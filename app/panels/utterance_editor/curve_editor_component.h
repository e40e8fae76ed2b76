#pragma once

// The drawing surface of a curve row: one frame curve of the target
// sentence on the value axis, as tall as the whole axis at the current value
// scale. It paints the base curve (what the synthesizer uses, thin and
// translucent), the synthesised curve (filled below, in the kind's colours)
// and then lets the current tool paint the edited curve and its own marks.
// Mouse and key events go to the tool; Ctrl turns the draw and line tools,
// and the selection tool without a box, into a temporary eraser for one
// gesture. The surface answers "Delete", "Select All", "Freeze Parameter"
// and "Reset Parameter", and a right click offers the last two.
//
// Coordinates: x on the sentence editor's time axis, y = (high − v) × scale.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "panels/timeline/mouse_event_router.h"
#include "panels/utterance_editor/curves/curve_edit_store.h"
#include "panels/utterance_editor/curves/curve_frames.h"
#include "panels/utterance_editor/timeseries_parameter_editor_base.h"
#include "panels/utterance_editor/utterance_value_timeline_component.h"

namespace loquen::UtteranceEditorImpl {

class TimeseriesParameterEditorBase::EditorComponent : public UtteranceValueTimelineComponent,
                                                       public juce::ApplicationCommandTarget,
                                                       public RoutedMouseTarget {
 public:
  class EditToolImpl;
  class DrawingToolmpl;
  class DrawToolImpl;
  class LineToolImpl;
  class EraserToolImpl;
  class SelectionToolImpl;

  // Tool ids of the panel.
  static constexpr int selectionToolId = 1;
  static constexpr int drawToolId = 3;
  static constexpr int lineToolId = 4;
  static constexpr int eraserToolId = 5;

  EditorComponent(LoquenProcessorEditor* editor, CurveKind kind, juce::Range<double> valueRange,
                  TimelineScaleSliderAndScrollBar* timeOwner, TimelineVerticalScaleSliderAndScrollBar* slider);
  ~EditorComponent() override;

  // ---- the row ----
  void rebuild() override { repaint(); }
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;

  // ---- tools ----
  // Replaces the tool (ids 1, 3, 4, 5; another id changes nothing; the same
  // kind of tool stays) and activates it.
  void setTool(int id);
  // The panel's tool: stored and made current.
  void setToolId(int id);
  int getToolId() const noexcept { return toolId; }
  EditToolImpl& getTool() noexcept { return *tool; }
  // The current tool as the selection tool; null for another tool.
  SelectionToolImpl* getSelectionTool() noexcept;

  // ---- what the tools use ----
  int getKind() const noexcept { return toInt(getCurveKind()); }
  LoquenProcessorEditor* getMainEditor() const noexcept { return getEditor(); }
  Utterance getSentence() const { return getTargetUtterance(); }
  // The editor's undo manager and selection; without an editor,
  // `undoTargetWithoutEditor` (none unless set, as tools and tests do).
  CurveUndoTarget getUndoTarget() const;
  CurveUndoTarget undoTargetWithoutEditor;
  // The sentence time at a surface x (the scale taken as 1 when not positive).
  juce::int64 timeAtX(float x) const;
  // The value at a surface y (low on a degenerate axis).
  double valueAtY(float y) const { return yToValue(y); }
  juce::Path createCurvePath(const FrameCurve& values) const;
  void fillBelowCurve(juce::Graphics& g, const juce::Path& curve, juce::Colour colour) const;
  juce::String getValueText(double value) const;
  juce::StringArray getValueTexts(double value) const;
  // The panel the surface lies in; null outside one.
  juce::Component* findPanel() const;
  // The millisecond counter of the selection tool's tooltip timer and the
  // pointer's screen position (tests put in their own).
  std::function<juce::uint32()> millisecondCounter;
  std::function<juce::Point<int>()> pointerPosition;

  // ---- juce::Component ----
  void mouseMove(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;
  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void paint(juce::Graphics& g) override;
  bool keyPressed(const juce::KeyPress& key) override;
  void modifierKeysChanged(const juce::ModifierKeys& mods) override;
  void resized() override;

  // ---- juce::ApplicationCommandTarget ----
  juce::ApplicationCommandTarget* getNextCommandTarget() override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
  bool perform(const InvocationInfo& info) override;

  // ---- RoutedMouseTarget ----
  int getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) override;
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int> position, const juce::ModifierKeys& mods) override;

 private:
  void applyModifierTool(const juce::ModifierKeys& mods);
  void updateMouseCursor(const juce::ModifierKeys& mods);
  // Ctrl turns the tool into the eraser for this gesture.
  bool wantsTemporaryEraser(const juce::ModifierKeys& mods);
  void showContextMenu();
  bool freezeParameter();
  bool resetParameter();

  int toolId = selectionToolId;
  std::unique_ptr<EditToolImpl> tool;

  JUCE_DECLARE_WEAK_REFERENCEABLE(EditorComponent)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorComponent)
};

}  // namespace loquen::UtteranceEditorImpl

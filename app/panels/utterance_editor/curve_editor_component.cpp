/*
 * Runs the drawing surface of one curve: it paints the layers, converts between pixels and
 * sentence time, and forwards input to the current tool. Two pieces of state matter: `toolId` is
 * the tool the panel chose, while `tool` is the object in use, which may be an eraser for the
 * length of a Ctrl gesture. A press picks the tool from the modifiers, drags go to that tool, and
 * the release brings back the one named by `toolId`. Moving the pointer changes only the cursor,
 * to show what a press would do.
 */
#include "panels/utterance_editor/curve_editor_component.h"

#include <cmath>

#include "editor/loquen_processor_editor.h"
#include "panels/utterance_editor/curve_drawing_tools.h"
#include "panels/utterance_editor/curve_selection_tool.h"
#include "panels/utterance_editor/curves/curve_kind_table.h"
#include "panels/utterance_editor/curves/curve_path.h"
#include "panels/utterance_editor/curves/curve_value_text.h"
#include "panels/utterance_editor/curve_panel_access.h"
#include "settings/loquen_config.h"
#include "ui/editor_status_bar.h"

namespace loquen::UtteranceEditorImpl {

namespace {

using Surface = TimeseriesParameterEditorBase::EditorComponent;
using StatusContainer = LoquenProcessorEditorImpl::EditorBase::StatusBar::Container;

const juce::PathStrokeType thinStroke(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
const juce::PathStrokeType wideStroke(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

// Builds a tool without activating it. The null for an unknown id is kept out of `tool` by the id
// check in setTool().
std::unique_ptr<Surface::EditToolImpl> makeTool(Surface& surface, int id) {
  switch (id) {
    case Surface::selectionToolId:
      return std::make_unique<Surface::SelectionToolImpl>(surface);
    case Surface::drawToolId:
      return std::make_unique<Surface::DrawToolImpl>();
    case Surface::lineToolId:
      return std::make_unique<Surface::LineToolImpl>();
    case Surface::eraserToolId:
      return std::make_unique<Surface::EraserToolImpl>();
    default:
      return nullptr;
  }
}

}  // namespace

Surface::EditorComponent(LoquenProcessorEditor* editor, CurveKind kind, juce::Range<double> valueRange,
                         TimelineScaleSliderAndScrollBar* timeOwner, TimelineVerticalScaleSliderAndScrollBar* slider)
    : UtteranceValueTimelineComponent(editor, kind, valueRange, timeOwner, slider) {
  setWantsKeyboardFocus(true);
  tool = makeTool(*this, selectionToolId);
}

Surface::~EditorComponent() {
  // The selection tool's box is a child of the surface.
  tool.reset();
}

// ---- tools ----

void Surface::setTool(int id) {
  // Unknown ids stop here, so `tool` stays non-null after construction; paint and the mouse
  // handlers use it without a check.
  if (id != selectionToolId && id != drawToolId && id != lineToolId && id != eraserToolId) return;
  // Keeping a tool of the same kind also keeps its state. Without this, each press and release
  // would rebuild the selection tool and lose its box.
  if (tool != nullptr && tool->getType() == id) return;
  // The old tool is destroyed before the new one is built, so two tools never share the surface. A
  // tool's constructor must therefore not call getTool().
  tool.reset();
  tool = makeTool(*this, id);
  tool->activate(*this);
}

void Surface::setToolId(int id) {
  toolId = id;
  setTool(id);
}

Surface::SelectionToolImpl* Surface::getSelectionTool() noexcept {
  return tool != nullptr && tool->getType() == selectionToolId ? static_cast<SelectionToolImpl*>(tool.get())
                                                                : nullptr;
}

// Decides from `toolId`, not from the object in use, except that the selection tool is asked for
// its box. A box with extent in either time or value blocks the eraser, which leaves Ctrl free for
// the selection tool.
bool Surface::wantsTemporaryEraser(const juce::ModifierKeys& mods) {
  if (!mods.isCtrlDown()) return false;
  if (toolId == drawToolId || toolId == lineToolId) return true;
  if (toolId != selectionToolId) return false;
  SelectionToolImpl* selection = getSelectionTool();
  return selection != nullptr && selection->getBoxTimeRange().isEmpty() && selection->getBoxValueRange().isEmpty();
}

void Surface::applyModifierTool(const juce::ModifierKeys& mods) {
  setTool(wantsTemporaryEraser(mods) ? eraserToolId : toolId);
}

void Surface::updateMouseCursor(const juce::ModifierKeys& mods) {
  auto* mainEditor = getEditor();
  // With the eraser chosen as the panel's tool, the cursor is left alone.
  if (toolId != selectionToolId && toolId != drawToolId && toolId != lineToolId) return;
  if (mainEditor == nullptr) return;
  const EditorCursors& cursors = mainEditor->getEditingCursors();
  if (wantsTemporaryEraser(mods))
    setMouseCursor(cursors.eraser);
  else if (toolId == drawToolId)
    setMouseCursor(cursors.pen);
  else if (toolId == lineToolId)
    setMouseCursor(cursors.line);
  else
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

// ---- what the tools use ----

CurveUndoTarget Surface::getUndoTarget() const {
  auto* mainEditor = getEditor();
  if (mainEditor == nullptr) return undoTargetWithoutEditor;
  return {&mainEditor->getUndoManager(), mainEditor};
}

// Inverts the time axis and rounds to the nearest whole time, halves upwards: with an offset of 10
// and a scale of 0.5, x = 13.25 gives 6.5 and so 7.
juce::int64 Surface::timeAtX(float x) const {
  const double offset = static_cast<double>(getXOffset()) + static_cast<double>(getTimelineOffset());
  const double time = std::floor((static_cast<double>(x) - offset) / getDivisorScale() + 0.5);
  // Casting an out-of-range double to an integer is undefined, so such times are clamped. The
  // negated test also catches NaN, which ends up at the upper limit. Half the integer range leaves
  // room to add or subtract two results without overflow.
  if (!(time > -9.2e18 && time < 9.2e18)) return time < 0 ? std::numeric_limits<juce::int64>::min() / 2
                                                          : std::numeric_limits<juce::int64>::max() / 2;
  return static_cast<juce::int64>(time);
}

juce::Path Surface::createCurvePath(const FrameCurve& values) const {
  return UtteranceEditorImpl::createCurvePath(values, *this);
}

// Fades from the curve's highest point down to the bottom edge: alpha 64 at the top, 48 halfway
// and 0 at the bottom, or 32, 24 and 0 when the colour mode isn't 0.
void Surface::fillBelowCurve(juce::Graphics& g, const juce::Path& curve, juce::Colour colour) const {
  const int h = getHeight();
  if (h <= 0) return;
  const juce::Path shape = createFillBelowPath(curve, static_cast<float>(h));
  bool dim = false;
  if (auto* mainEditor = getEditor())
    if (auto* settings = mainEditor->getSettings()) dim = settings->getColorMode() != 0;
  const float top = curve.getBounds().getY();
  juce::ColourGradient gradient(colour.withAlpha(static_cast<juce::uint8>(dim ? 32 : 64)), 0.0f, top,
                                juce::Colours::transparentBlack, 0.0f, static_cast<float>(h), false);
  gradient.addColour(0.5, colour.withAlpha(static_cast<juce::uint8>(dim ? 24 : 48)));
  g.setGradientFill(gradient);
  g.fillPath(shape);
}

juce::String Surface::getValueText(double value) const { return UtteranceEditorImpl::getValueText(getKind(), value); }

juce::StringArray Surface::getValueTexts(double value) const {
  return UtteranceEditorImpl::getValueTexts(getKind(), value);
}

juce::Component* Surface::findPanel() const { return CurvePanelAccess::findPanel(*this); }

// ---- painting ----

void Surface::paint(juce::Graphics& g) {
  const Utterance sentence = getSentence();
  const LockedDataNode<Utterance> locked(sentence);
  // An axis without extent can't place any value, so nothing is drawn.
  if (!sentenceExists(sentence) || getValueRange().getStart() == getValueRange().getEnd()) return;
  const int kind = getKind();
  const juce::Path base = createCurvePath(readBaseCurve(sentence, kind));
  // The cast selects the overload that takes alpha as 0 to 255; the float one expects 0 to 1.
  g.setColour(findColour(kOtherCurveColourId, true).withAlpha(static_cast<juce::uint8>(128)));
  g.strokePath(base, thinStroke);
  const juce::Path synthesised = createCurvePath(readSynthesisedCurve(sentence, kind));
  if (hasLineSegment(synthesised)) {
    fillBelowCurve(g, synthesised, findColour(getCurveFillColourId(kind), true));
    g.setColour(findColour(getCurveLineColourId(kind), true));
    g.strokePath(synthesised, wideStroke);
  }
  // Comes last, so the edited curve and the tool's marks lie over the other two curves.
  tool->paint(*this, g);
}

// ---- mouse and keys ----

void Surface::mouseMove(const juce::MouseEvent& event) {
  updateMouseCursor(event.mods);
  tool->mouseMove(*this, event);
}

void Surface::mouseExit(const juce::MouseEvent&) {
  if (auto* container = findParentComponentOfClass<StatusContainer>()) container->showStatus(true, 0, {});
}

void Surface::mouseDown(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) return;
  // The tool is chosen once per gesture, so pressing or releasing Ctrl during a drag doesn't swap
  // it.
  applyModifierTool(event.mods);
  tool->mouseDown(*this, event);
}

void Surface::mouseDrag(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) return;
  tool->mouseDrag(*this, event);
}

void Surface::mouseUp(const juce::MouseEvent& event) {
  // JUCE still reports the released button in a mouse-up event. The press and drags of a right
  // click were ignored, so the tool must not see its release either.
  if (event.mods.isRightButtonDown()) {
    showContextMenu();
    return;
  }
  tool->mouseUp(*this, event);
  // Ends a temporary eraser; does nothing when the panel's tool is already current.
  setTool(toolId);
}

bool Surface::keyPressed(const juce::KeyPress& key) { return tool->keyPressed(*this, key); }

void Surface::modifierKeysChanged(const juce::ModifierKeys&) {
  // No mouse event comes when only a key changes, so a fake move makes mouseMove() update the
  // cursor for Ctrl.
  juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
}

void Surface::resized() { tool->componentResized(*this); }

void Surface::utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) {
  // Changes of other kinds are passed on too, so a tool that cares about one kind must compare it
  // itself.
  tool->timeseriesChanged(*this, utterance, kind);
  repaint();
}

// ---- the mouse router ----

int Surface::getMouseRouting(juce::Point<int> position, const juce::ModifierKeys& mods) {
  if (CurvePanelAccess::isTimeSelectionToolOn(*this)) return notInterested;
  // Shift gives up the mouse only over the bare surface; over a child, such as the selection box,
  // the surface still takes it.
  if (mods.isShiftDown() && getComponentAt(position) == this) return notInterested;
  return takeMouse;
}

juce::MouseCursor Surface::getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) {
  return juce::MouseCursor::NormalCursor;
}

}  // namespace loquen::UtteranceEditorImpl

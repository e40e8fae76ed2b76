/*
 * Turns a mouse gesture on a curve surface into frame values and stores them at the release. The
 * press fills the buffer, each drag writes a segment into it, and the release merges it with the
 * stored curve and clears it. Until then the stored curve is untouched and paint shows the buffer.
 * The three tools share this code and differ by kind: the eraser starts from a copy of the edited
 * curve, the other two from a buffer of gaps.
 */
#include "panels/utterance_editor/curve_drawing_tools.h"

#include <limits>

#include "editor/loquen_processor_editor.h"
#include "panels/utterance_editor/curves/curve_path.h"
#include "panels/utterance_editor/curves/curve_strokes.h"

namespace loquen::UtteranceEditorImpl {

namespace {
using Surface = TimeseriesParameterEditorBase::EditorComponent;
// Marks a frame the stroke has not touched. NaN is not equal to itself, so a comparison with ==
// cannot find it.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// A kind other than draw or line gets the eraser cursor; outside a main editor the cursor stays as
// it is.
void Surface::DrawingToolmpl::activateCursor(EditorComponent& surface) {
  auto* editor = surface.findParentComponentOfClass<LoquenProcessorEditor>();
  if (editor == nullptr) return;
  const EditorCursors& cursors = editor->getEditingCursors();
  surface.setMouseCursor(kind == drawToolId ? cursors.pen : kind == lineToolId ? cursors.line : cursors.eraser);
}

void Surface::DrawingToolmpl::mouseDown(EditorComponent& surface, const juce::MouseEvent& event) {
  lastPosition = event.getEventRelativeTo(&surface).position;
  hasLastPosition = true;
  const Utterance sentence = surface.getSentence();
  const LockedDataNode<Utterance> locked(sentence);
  // For a sentence that no longer exists the buffer is not filled, and the release checks again
  // because it may vanish during the gesture.
  if (!sentenceExists(sentence)) return;
  if (isEraser())
    buffer = readEditedCurve(sentence, surface.getKind());
  else
    buffer.assign(readSynthesisedCurve(sentence, surface.getKind()).size(), kGap);
}

void Surface::DrawingToolmpl::mouseDrag(EditorComponent& surface, const juce::MouseEvent& event) {
  const juce::Point<float> position = event.getEventRelativeTo(&surface).position;
  surface.getTool().showValueAt(surface, position);
  const auto visible = surface.getVisibleValueRange();
  // An empty visible range gives no scale to turn a height into a value, so nothing is written.
  if (visible.first != visible.second) {
    const StrokePoint p{surface.timeAtX(lastPosition.x), surface.valueAtY(lastPosition.y)};
    const StrokePoint q{surface.timeAtX(position.x), surface.valueAtY(position.y)};
    // The line tool holds only the segment from the press to the pointer.
    if (kind == lineToolId) std::fill(buffer.begin(), buffer.end(), kGap);
    writeStrokeSegment(buffer, p, q, isEraser());
    surface.repaint();
  }
  // For a press at x 10 and drags to 20 and 30, freehand writes 10 to 20 and then 20 to 30. The
  // line tool keeps 10 as its start, so its last segment is 10 to 30.
  if (kind != lineToolId) {
    lastPosition = position;
    hasLastPosition = true;
  }
}

void Surface::DrawingToolmpl::mouseUp(EditorComponent& surface, const juce::MouseEvent&) {
  const Utterance sentence = surface.getSentence();
  {
    const LockedDataNode<Utterance> locked(sentence);
    if (sentenceExists(sentence)) {
      // Read again at the release, so the stroke is merged with the curve as it is now, not as it
      // was at the press. A drawn stroke is merged with the ends of the full value range, not the
      // visible one.
      const FrameCurve stored = readEditedCurve(sentence, surface.getKind());
      const juce::Range<double> axis = surface.getValueRange();
      const std::optional<FrameCurve> values = isEraser()
                                                   ? mergeErasedStroke(stored, buffer)
                                                   : mergeDrawnStroke(stored, buffer, axis.getStart(), axis.getEnd());
      if (values) {
        storeChangedCurve(sentence, surface.getKind(), *values, surface.getUndoTarget());
        surface.repaint();
      }
    }
  }
  // Runs even when nothing was stored: the empty buffer ends the stroke's painting, and the
  // cleared flag lets the eraser show the stored curve again.
  buffer.clear();
  hasLastPosition = false;
}

void Surface::DrawingToolmpl::paint(EditorComponent& surface, juce::Graphics& g) {
  // While erasing, the buffer stands for the edited curve.
  if (!(isEraser() && hasLastPosition)) EditToolImpl::paint(surface, g);
  if (buffer.empty()) return;
  const juce::Path path = surface.createCurvePath(buffer);
  // After a press without a drag a drawing buffer holds only gaps, so there is no line to paint.
  if (!hasLineSegment(path)) return;
  g.setColour(isEraser() ? surface.findColour(kEditedCurveColourId, true) : juce::Colour(0xffff0000));
  g.strokePath(path, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

}  // namespace loquen::UtteranceEditorImpl

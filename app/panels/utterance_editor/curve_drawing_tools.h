#pragma once

// The drawing tools of a curve surface: the draw tool (freehand), the line
// tool (a straight segment from the press point to the pointer) and the
// eraser. A gesture collects frame values in `buffer` while the mouse is
// pressed (see curves/curve_strokes.h for the frame rules) and stores them
// at the release as one "Change <curve>" step; a gesture that changes
// nothing stores nothing. The pending stroke is painted in red over the
// stored curve; the eraser paints the curve as it will be after the release.

#include "panels/utterance_editor/curve_edit_tool.h"

namespace loquen::UtteranceEditorImpl {

class TimeseriesParameterEditorBase::EditorComponent::DrawingToolmpl : public EditToolImpl {
 public:
  explicit DrawingToolmpl(int toolKind) : kind(toolKind) {}
  ~DrawingToolmpl() override = default;

  void paint(EditorComponent& surface, juce::Graphics& g) override;
  void mouseDown(EditorComponent& surface, const juce::MouseEvent& event) override;
  void mouseDrag(EditorComponent& surface, const juce::MouseEvent& event) override;
  void mouseUp(EditorComponent& surface, const juce::MouseEvent& event) override;
  int getType() const override { return kind; }

  const FrameCurve& getBuffer() const noexcept { return buffer; }

 protected:
  // Sets the main editor's cursor of this tool on the surface.
  void activateCursor(EditorComponent& surface);

 private:
  bool isEraser() const noexcept { return kind == eraserToolId; }

  int kind;
  juce::Point<float> lastPosition;
  bool hasLastPosition = false;
  FrameCurve buffer;
};

class TimeseriesParameterEditorBase::EditorComponent::DrawToolImpl : public DrawingToolmpl {
 public:
  DrawToolImpl() : DrawingToolmpl(drawToolId) {}
  void activate(EditorComponent& surface) override { activateCursor(surface); }
};

class TimeseriesParameterEditorBase::EditorComponent::LineToolImpl : public DrawingToolmpl {
 public:
  LineToolImpl() : DrawingToolmpl(lineToolId) {}
  void activate(EditorComponent& surface) override { activateCursor(surface); }
};

class TimeseriesParameterEditorBase::EditorComponent::EraserToolImpl : public DrawingToolmpl {
 public:
  EraserToolImpl() : DrawingToolmpl(eraserToolId) {}
  void activate(EditorComponent& surface) override { activateCursor(surface); }
};

}  // namespace loquen::UtteranceEditorImpl

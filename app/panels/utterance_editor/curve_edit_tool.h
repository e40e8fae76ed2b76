#pragma once

// The base of a curve surface's edit tools. The surface owns one tool at a
// time and hands it its mouse and key events; the base paints the edited
// curve, shows the time and value under the pointer in the status bar and
// gives the surface the default cursor.

#include "panels/utterance_editor/curve_editor_component.h"

namespace loquen::UtteranceEditorImpl {

class TimeseriesParameterEditorBase::EditorComponent::EditToolImpl {
 public:
  virtual ~EditToolImpl() = default;

  // The edited curve, stroked 2 pixels wide in the edit colour.
  virtual void paint(EditorComponent& surface, juce::Graphics& g);
  virtual void mouseMove(EditorComponent& surface, const juce::MouseEvent& event);
  // No tool implements it.
  virtual void mouseEnter(EditorComponent&, const juce::MouseEvent&) {}
  virtual void mouseDown(EditorComponent&, const juce::MouseEvent&) {}
  virtual void mouseDrag(EditorComponent& surface, const juce::MouseEvent& event);
  virtual void mouseUp(EditorComponent&, const juce::MouseEvent&) {}
  virtual bool keyPressed(EditorComponent&, const juce::KeyPress&) { return false; }
  virtual void componentResized(EditorComponent&) {}
  virtual void timeseriesChanged(EditorComponent&, const Utterance&, CurveKind) {}
  // The tool id (1 selection, 3 draw, 4 line, 5 eraser).
  virtual int getType() const = 0;
  // "00:01.250, 220.0Hz [A3+00]" for a surface point, in the status bar.
  virtual void showValueAt(EditorComponent& surface, juce::Point<float> position);
  // The surface made this tool current.
  virtual void activate(EditorComponent& surface);

 protected:
  // Sets the position label of the nearest status container above the
  // surface; nothing without one.
  static void showInStatusBar(EditorComponent& surface, const juce::String& text);
};

// The colour of the edited curve and of the eraser's marks.
inline constexpr int kEditedCurveColourId = 1117;

}  // namespace loquen::UtteranceEditorImpl

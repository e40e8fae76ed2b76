#pragma once

// The scope of a curve row's pieces: its vertical viewport and its drawing
// surface, each defined in a file of its own:
//
//   Viewport                        curve_viewport.h
//   EditorComponent                 curve_editor_component.h   the surface,
//                                   its painting, mouse rules and commands
//   EditorComponent::EditToolImpl   curve_edit_tool.h          the tools' base
//   EditorComponent::DrawingToolmpl, DrawToolImpl, LineToolImpl,
//   EraserToolImpl                  curve_drawing_tools.h
//   EditorComponent::SelectionToolImpl  curve_selection_tool.h, with its box
//                                   (curve_selection_box.h) and its undo
//                                   snapshots (curve_selection_snapshot.h)
//
// The row itself, TimeseriesParameterEditor, is timeseries_parameter_editor.h.

namespace loquen::UtteranceEditorImpl {

class TimeseriesParameterEditorBase {
 public:
  class Viewport;
  class EditorComponent;

 protected:
  ~TimeseriesParameterEditorBase() = default;
};

}  // namespace loquen::UtteranceEditorImpl

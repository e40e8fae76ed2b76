#pragma once

// Where the main editor puts its tool bar, side panels, status bar and the
// column of panels. A pure computation so the editor's resized() and the
// tests share it.
//
//   EditorLayoutInput in;
//   in.width = getWidth(); in.height = getHeight(); ...
//   const auto layout = computeEditorLayout(in);
//   undoButton.setBounds(layout.undo);

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace loquen::LoquenProcessorEditorImpl::EditorBase {

struct EditorLayoutInput {
  int width = 0;
  int height = 0;
  bool parameterPanelShown = false;
  bool dictionaryPanelShown = false;
  int statusBarHeight = 22;
  // The panels' current heights; each gets at least minimumPanelHeight.
  int trackPanelHeight = 0;
  int utteranceEditorHeight = 0;
};

struct EditorLayout {
  static constexpr int toolBarHeight = 32;
  static constexpr int buttonWidth = 32;
  static constexpr int historyButtonWidth = 10;
  static constexpr int toolGroupGap = 10;
  static constexpr int sidePanelWidth = 344;
  static constexpr int minimumPanelHeight = 45;

  juce::Rectangle<int> progress;
  juce::Rectangle<int> undo, undoHistory, redo, redoHistory;
  juce::Rectangle<int> selectionTool, timeSelectionTool;
  juce::Rectangle<int> news, globalParameters, userDictionary;
  // Rewind, play, pause and loop, centred in the editor's width.
  std::array<juce::Rectangle<int>, 4> transport;
  // Empty when the panel is hidden.
  juce::Rectangle<int> parameterPanel, dictionaryPanel;
  juce::Rectangle<int> statusBar, utteranceEditor, trackPanel, utteranceList;
};

EditorLayout computeEditorLayout(const EditorLayoutInput& input);

}  // namespace loquen::LoquenProcessorEditorImpl::EditorBase

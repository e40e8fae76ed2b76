#include "ui/editor_layout.h"

namespace loquen::LoquenProcessorEditorImpl::EditorBase {

EditorLayout computeEditorLayout(const EditorLayoutInput& input) {
  using L = EditorLayout;
  const int w = juce::jmax(0, input.width);
  const int h = juce::jmax(0, input.height);
  EditorLayout layout;
  layout.progress = {0, 0, w, h};

  // The tool-bar row: the history group and the tools from the left, the
  // panel toggles and the news button from the right; removeFrom* never
  // takes more than is left.
  const int t = juce::jmin(h, L::toolBarHeight);
  juce::Rectangle<int> row(0, 0, w, t);
  layout.undo = row.removeFromLeft(L::buttonWidth);
  layout.undoHistory = row.removeFromLeft(L::historyButtonWidth);
  layout.redo = row.removeFromLeft(L::buttonWidth);
  layout.redoHistory = row.removeFromLeft(L::historyButtonWidth);
  row.removeFromLeft(L::toolGroupGap);
  layout.selectionTool = row.removeFromLeft(L::buttonWidth);
  layout.timeSelectionTool = row.removeFromLeft(L::buttonWidth);
  layout.news = row.removeFromRight(L::buttonWidth);
  layout.globalParameters = row.removeFromRight(L::buttonWidth);
  layout.userDictionary = row.removeFromRight(L::buttonWidth);

  // The transport buttons are centred on the whole width and may overlap
  // the others in a narrow editor.
  const int transportY = h < L::toolBarHeight ? (h - L::toolBarHeight) / 2 : 0;
  for (int i = 0; i < 4; ++i)
    layout.transport[static_cast<size_t>(i)] = {(w - 4 * L::buttonWidth) / 2 + i * L::buttonWidth, transportY,
                                                L::buttonWidth, L::buttonWidth};

  juce::Rectangle<int> area(0, t, w, h - t);
  if (input.parameterPanelShown) layout.parameterPanel = area.removeFromRight(L::sidePanelWidth);
  if (input.dictionaryPanelShown) layout.dictionaryPanel = area.removeFromRight(L::sidePanelWidth);
  layout.statusBar = area.removeFromBottom(juce::jmax(0, input.statusBarHeight));
  layout.utteranceEditor = area.removeFromBottom(juce::jmax(input.utteranceEditorHeight, L::minimumPanelHeight));
  layout.trackPanel = area.removeFromTop(juce::jmax(input.trackPanelHeight, L::minimumPanelHeight));
  layout.utteranceList = area;
  return layout;
}

}  // namespace loquen::LoquenProcessorEditorImpl::EditorBase

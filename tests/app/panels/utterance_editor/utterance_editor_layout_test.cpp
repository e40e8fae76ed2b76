// The sentence editor without a panel: the heights of its rows, and which
// rows the tabs raise.

#include "panels/utterance_editor/utterance_editor.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

// Builds a sentence editor on three null pointers and checks it purely through its child
// components: bounds, the x of time zero, visibility, enablement and stacking order. No sentence
// is targeted, so the results come from the layout code and showTab() alone. Each test makes its
// own editor, so a tab or an offset set in one does not reach another.
TEST(UtteranceEditorLayout, RowHeightsFollowTheEditorsHeight) {
  UtteranceEditor sentenceEditor(nullptr, nullptr, nullptr);
  // At height 200 the pronunciation row takes 48 px, the ruler 50 to 70, and the main area starts
  // at 72 and gets the remaining 128. Each edge is cut off at the editor's height: at 60 the ruler
  // keeps 10 px and the main area is empty at y = 60, at 10 everything below the pronunciation row
  // collapses to y = 10.
  const struct {
    int height, pron, rulerY, rulerHeight, mainY, mainHeight, upperHeight;
  } cases[] = {
      {60, 48, 50, 10, 60, 0, 0},
      {200, 48, 50, 20, 72, 128, 108},
      {10, 10, 10, 0, 10, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    // One editor goes through all heights, so growing from 60 to 200 and shrinking to 10 are
    // covered too.
    sentenceEditor.setBounds(0, 0, 400, c.height);
    EXPECT_EQ(sentenceEditor.getJaPronEditor().getBounds(), juce::Rectangle<int>(0, 0, 400, c.pron));
    EXPECT_EQ(sentenceEditor.getEnPronEditor().getBounds(), juce::Rectangle<int>(0, 0, 400, c.pron));
    EXPECT_EQ(sentenceEditor.getRuler().getBounds(), juce::Rectangle<int>(0, c.rulerY, 400, c.rulerHeight));
    const juce::Rectangle<int> main(0, c.mainY, 400, c.mainHeight);
    EXPECT_EQ(sentenceEditor.getDurationEditor().getBounds(), main);
    EXPECT_EQ(sentenceEditor.getTimeSelectionLayer().getBounds(), main);
    EXPECT_EQ(sentenceEditor.getRouter().getBounds(), main);
    // These rows end 20 px above the bottom of the main area (128 - 20 = 108), while the duration
    // row, the selection layer and the router reach down to it. An empty main area gives height 0,
    // not -20.
    for (juce::Component* row :
         {static_cast<juce::Component*>(&sentenceEditor.getWaveformBackground()),
          static_cast<juce::Component*>(&sentenceEditor.getJaAccentEditor()),
          static_cast<juce::Component*>(&sentenceEditor.getStyleEditor()),
          static_cast<juce::Component*>(&sentenceEditor.getPitchEditor()),
          static_cast<juce::Component*>(&sentenceEditor.getPlayCursor())})
      EXPECT_EQ(row->getBounds(), main.withHeight(c.upperHeight));
  }
}

TEST(UtteranceEditorLayout, EveryRowsTimeZeroLiesTwoPixelsIn) {
  UtteranceEditor sentenceEditor(nullptr, nullptr, nullptr);
  EXPECT_EQ(sentenceEditor.getDurationEditor().timeToX(0), 2);
  EXPECT_EQ(sentenceEditor.getRuler().timeToX(0), 2);
  EXPECT_EQ(sentenceEditor.getPitchEditor().getEditorComponent().timeToX(0), 2);
  // The offset is in pixels and adds to the fixed 2: 2 - 100 = -98.
  sentenceEditor.setTimeOffset(-100);
  EXPECT_EQ(sentenceEditor.getDurationEditor().timeToX(0), -98);
  EXPECT_EQ(sentenceEditor.getPitchEditor().getEditorComponent().timeToX(0), -98);
  EXPECT_EQ(sentenceEditor.getTimeSelectionLayer().timeToX(0), -98);
}

TEST(UtteranceEditorLayout, TheTabRaisesItsRowAndKeepsTheCursorOnTop) {
  UtteranceEditor sentenceEditor(nullptr, nullptr, nullptr);
  // Shown by hand first, so that the checks below can tell that the pitch tab disables the accent
  // row without hiding it.
  sentenceEditor.getJaAccentEditor().setVisible(true);
  sentenceEditor.showTab(UtteranceEditor::pitchTab);
  EXPECT_TRUE(sentenceEditor.getPitchEditor().isVisible());
  for (juce::Component* hidden : {static_cast<juce::Component*>(&sentenceEditor.getVolumeEditor()),
                                  static_cast<juce::Component*>(&sentenceEditor.getAlphaEditor()),
                                  static_cast<juce::Component*>(&sentenceEditor.getHuskinessEditor()),
                                  static_cast<juce::Component*>(&sentenceEditor.getStyleEditor())})
    EXPECT_FALSE(hidden->isVisible());
  EXPECT_TRUE(sentenceEditor.getJaAccentEditor().isVisible());
  EXPECT_FALSE(sentenceEditor.getJaAccentEditor().isEnabled());
  // JUCE paints children in order, so the last child is in front and is the first to be offered
  // the mouse. The router has to stay there, with the cursor below it and the raised row third.
  const int count = sentenceEditor.getNumChildComponents();
  EXPECT_EQ(sentenceEditor.getChildComponent(count - 1), &sentenceEditor.getRouter());
  EXPECT_EQ(sentenceEditor.getChildComponent(count - 2), &sentenceEditor.getPlayCursor());
  EXPECT_EQ(sentenceEditor.getChildComponent(count - 3), &sentenceEditor.getPitchEditor());
  EXPECT_EQ(sentenceEditor.getWheelTarget(), &sentenceEditor.getPitchEditor().getEditorComponent());

  sentenceEditor.showTab(UtteranceEditor::accentTab);
  EXPECT_TRUE(sentenceEditor.getJaAccentEditor().isEnabled());
  EXPECT_FALSE(sentenceEditor.getPitchEditor().isVisible());
  // For the accent tab the wheel goes to the row itself, for a curve tab to the editor component
  // inside the row.
  EXPECT_EQ(sentenceEditor.getWheelTarget(), &sentenceEditor.getJaAccentEditor());
}

}  // namespace
}  // namespace loquen::test

// Every state of every label and handle, drawn by the application's
// look-and-feel in the dark and the light theme, as one sheet per theme in
// build/gui-snapshots/accent/ for a person to look at. The colours per state
// are checked with probe colours in accent_blocks_test.cpp.

#include <gtest/gtest.h>

#include "app/panels/accent_editors/blocks/accent_block_fixture.h"
#include "panels/accent_editors/blocks/boundary_components.h"
#include "panels/accent_editors/blocks/pause_label.h"
#include "panels/accent_editors/blocks/syllable_label.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

using Flags = HLAccentEditorBase::SyllableLabel::StateFlags;

// A grid: one row per kind of item, one column per state, captions above.
class StateSheet : public juce::Component {
 public:
  // The parameter hides the member of the same name, and both refer to the same object. The size
  // comes to 570 by 318: six columns of 80 after a 90 pixel margin for the row names, and seven
  // row heights of 44 plus 10.
  explicit StateSheet(LoquenLookAndFeel& lookAndFeel) : lookAndFeel(lookAndFeel) {
    setLookAndFeel(&lookAndFeel);
    mora.setText(juce::String::fromUTF8("キャ"), juce::dontSendNotification);
    if (auto typeface = loadUiTypeface()) mora.setFont(juce::Font(typeface).withHeight(15.0f));
    handle.setSize(11, 11);
    pause.setSize(13, 13);
    setSize(6 * columnWidth + 90, 7 * rowHeight + 10);
  }
  // Detaches the look-and-feel while it still exists; the caller has to keep it alive longer than
  // the sheet.
  ~StateSheet() override { setLookAndFeel(nullptr); }

  void paint(juce::Graphics& g) override {
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
    // Each call of cells takes the next row, so the order of the calls fixes the layout: the
    // splitter lands in row 3, a position the test below relies on.
    int row = 0;
    const auto labels = [&](const char* kind, std::initializer_list<std::pair<const char*, int>> states) {
      cells(g, row++, kind, states, [&](juce::Graphics& cell, int flags) { lookAndFeel.drawSyllableLabel(cell, mora, flags); });
    };
    labels("syllable", {{"normal", 0}, {"hover", Flags::mouseOverFlag}, {"marked", Flags::markedFlag},
                        {"disabled", Flags::disabledFlag}});
    labels("mora", {{"default", Flags::sentenceRowFlag}, {"edited", Flags::sentenceRowFlag | Flags::editedFlag},
                    {"hover", Flags::sentenceRowFlag | Flags::mouseOverFlag},
                    {"disabled", Flags::sentenceRowFlag | Flags::disabledFlag}});
    // The state is an index into the two arrays below, so each needs one entry per caption. The
    // smaller marks are centred in a 15 pixel square: state 0 has side 7 and moves by (15 - 7) / 2
    // = 4, state 1 has side 11 and moves by 2.
    cells(g, row++, "stress", {{"none", 0}, {"secondary", 1}, {"primary", 2}, {"edited", 3}, {"hover", 4}, {"disabled", 5}},
          [&](juce::Graphics& cell, int state) {
            const int sides[] = {7, 11, 15, 15, 15, 15};
            const int flags[] = {8, 8, 8, 8 | 16, 8 | 2, 8 | 1};
            stress.setSize(sides[state], sides[state]);
            cell.setOrigin((15 - sides[state]) / 2, (15 - sides[state]) / 2);
            lookAndFeel.drawStressLabel(cell, stress, flags[state]);
          });
    // The state number is turned into three booleans: highlighted, enabled and edited. State 1
    // gives false, true, true; state 3 gives false, false, false.
    cells(g, row++, "splitter", {{"normal", 0}, {"edited", 1}, {"highlighted", 2}, {"disabled", 3}},
          [&](juce::Graphics& cell, int state) {
            lookAndFeel.drawSplitter(cell, handle, state == 2, state != 3, state == 1);
          });
    cells(g, row++, "joiner", {{"normal", 0}, {"highlighted", 1}, {"disabled", 2}}, [&](juce::Graphics& cell, int state) {
      lookAndFeel.drawBoundaryComponent(cell, handle, state == 1, state != 2);
    });
    cells(g, row++, "pause", {{"normal", 0}, {"highlighted", 1}, {"disabled", 2}}, [&](juce::Graphics& cell, int state) {
      lookAndFeel.drawPauseLabel(cell, pause, state == 1, state != 2);
    });
  }

 private:
  static constexpr int columnWidth = 80, rowHeight = 44;

  // Draws one row, calling draw once per state with the origin moved to that cell, so the callback
  // can paint from (0, 0). Column 0 starts at x = 90 and column 5 at 490, which ends exactly at
  // the sheet's width of 570.
  template <class Draw>
  void cells(juce::Graphics& g, int row, const char* kind, std::initializer_list<std::pair<const char*, int>> states,
             Draw&& draw) {
    const int top = 5 + row * rowHeight;
    g.setColour(findColour(juce::Label::textColourId));
    g.setFont(12.0f);
    g.drawText(kind, 5, top + 18, 80, 16, juce::Justification::centredLeft);
    int column = 0;
    for (const auto& [caption, state] : states) {
      const int left = 90 + column++ * columnWidth;
      g.setColour(findColour(juce::Label::textColourId));
      g.drawText(caption, left, top, columnWidth, 14, juce::Justification::centredLeft);
      // Restores the origin and whatever else draw changed at the end of each pass; without it the
      // offsets of the cells would add up.
      juce::Graphics::ScopedSaveState saved(g);
      g.setOrigin(left + 4, top + 17);
      draw(g, state);
    }
  }

  LoquenLookAndFeel& lookAndFeel;
  // These items are never added as children. They only serve as arguments to the drawing methods,
  // and one handle stands in for both splitter and joiner.
  HLAccentEditorBase::SyllableLabel mora;
  juce::Component stress;
  AccentEditorBase::BoundaryComponent handle;
  AccentEditorBase::PauseLabel pause;
};

TEST(AccentBlockSnapshots, EveryStateInBothThemes) {
  for (const bool dark : {true, false}) {
    // Declared before the sheet so that it is destroyed after it.
    LoquenLookAndFeel lookAndFeel;
    lookAndFeel.setDarkMode(dark);
    StateSheet sheet(lookAndFeel);
    const juce::File file = writeSnapshot(sheet, dark ? "states-dark" : "states-light", "accent");
    EXPECT_GT(file.getSize(), 0);
    // The two themes differ where the items are drawn.
    const juce::Image image = sheet.createComponentSnapshot(sheet.getLocalBounds());
    // Compares the centre of the normal splitter with the background in the corner of the same
    // image. The point is x = 90 + 4 + 5 = 99 and y = 5 + 3 * 44 + 17 + 5 = 159, so it has to
    // follow any change to the sheet's margins, row height or row order.
    EXPECT_NE(image.getPixelAt(90 + 4 + 5, 5 + 3 * 44 + 17 + 5), image.getPixelAt(2, 2));  // the splitter's dot
  }
}

}  // namespace
}  // namespace loquen::test

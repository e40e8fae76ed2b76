// The editor's tool-bar widgets and layout: icon colours and images in both
// look-and-feel situations, the icon inset, the drop-down triangle, and the
// layout numbers at a wide and a narrow width.

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/ui/test_look_and_feel.h"
#include "ui/editor_layout.h"
#include "ui/tool_bar_buttons.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::LoquenProcessorEditorImpl::EditorBase;
using Rect = juce::Rectangle<int>;

// Makes the application look-and-feel the default for one scope. Declare it before the widgets of
// a test, so that they are destroyed first and never outlive the look-and-feel they draw with.
struct DefaultLookAndFeel {
  DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }
  // Clears the default before the member is destroyed; otherwise later components would be handed
  // a dead object.
  ~DefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
  test::TestLookAndFeel lookAndFeel;
};

TEST(ToolButtons, ColoursIconsAndInset) {
  DefaultLookAndFeel lnf;
  // Four distinct colours make a mix-up between the ids visible. They are set before the buttons
  // are built, so the buttons can pick them up without a change notice.
  lnf.lookAndFeel.useProbeColours({1118, 1119, 1120, 1121});
  ToolButton undo("undo button", 1);
  ToggleToolButton loop("loop button", 32, 33);
  for (ToolButtonBase* button : {static_cast<ToolButtonBase*>(&undo), static_cast<ToolButtonBase*>(&loop)}) {
    EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId), test::TestLookAndFeel::probeColour(1118));
    EXPECT_EQ(button->findColour(juce::TextButton::buttonOnColourId), test::TestLookAndFeel::probeColour(1119));
    EXPECT_EQ(button->findColour(juce::TextButton::textColourOffId), test::TestLookAndFeel::probeColour(1120));
    EXPECT_EQ(button->findColour(juce::TextButton::textColourOnId), test::TestLookAndFeel::probeColour(1121));
    EXPECT_NE(button->getNormalImage(), nullptr);
  }
  EXPECT_EQ(undo.getComponentID(), "undo button");
  EXPECT_FALSE(undo.getClickingTogglesState());

  const struct {
    int w, h;
    // The image starts 6 pixels in from each edge and a negative size becomes 0: 32 - 12 = 20, but
    // 10 - 12 = -2 gives 0. The origin stays at 6, 6 even for an empty button.
    juce::Rectangle<float> image;
  } insets[] = {{32, 32, {6, 6, 20, 20}}, {10, 32, {6, 6, 0, 20}}, {0, 0, {6, 6, 0, 0}}};
  for (const auto& c : insets) {
    undo.setSize(c.w, c.h);
    EXPECT_EQ(undo.getImageBounds(), c.image) << c.w << "x" << c.h;
  }

  // The toggle shows the on icon while on, and a click toggles it.
  EXPECT_TRUE(loop.getClickingTogglesState());
  loop.setSize(32, 32);
  loop.setToggleState(false, juce::dontSendNotification);
  // The images are compared by address, so the on and off states must own separate drawables.
  const juce::Drawable* offImage = loop.getNormalImage();
  // JUCE delivers triggerClick through the message queue, so the state changes only once messages
  // are pumped.
  loop.triggerClick();
  test::pumpUntil([&] { return loop.getToggleState(); }, 2000);
  EXPECT_TRUE(loop.getToggleState());
  ASSERT_NE(loop.getNormalImage(), nullptr);
  EXPECT_NE(loop.getNormalImage(), offImage);

  // A theme switch recolours the buttons.
  lnf.lookAndFeel.setColour(1120, juce::Colours::red);
  // Setting a colour on the look-and-feel does not notify the components; this call makes the
  // button read its colours again.
  undo.sendLookAndFeelChange();
  EXPECT_EQ(undo.findColour(juce::TextButton::textColourOffId), juce::Colours::red);
}

TEST(ToolButtons, IconsUnderAForeignLookAndFeel) {
  juce::LookAndFeel_V4 foreign;
  ToolButton play("play button", 3);
  ToggleToolButton tool("selection tool button", 10, 11);
  play.setLookAndFeel(&foreign);
  tool.setLookAndFeel(&foreign);
  // The icons must not depend on the application's look-and-feel: a button under a plain JUCE one
  // still needs an image, and the toggle still needs two.
  EXPECT_NE(play.getNormalImage(), nullptr);
  EXPECT_NE(tool.getNormalImage(), nullptr);
  const juce::Drawable* offImage = tool.getNormalImage();
  tool.setToggleState(true, juce::dontSendNotification);
  EXPECT_NE(tool.getNormalImage(), nullptr);
  EXPECT_NE(tool.getNormalImage(), offImage);
  // Both buttons let go of the foreign look-and-feel while it still exists.
  play.setLookAndFeel(nullptr);
  tool.setLookAndFeel(nullptr);
}

// Lists the first point of each path element and reports through closed whether a close element
// occurred. That is the full outline for moves and straight lines; for a curve it would give only
// the first control point.
std::vector<juce::Point<float>> pathPoints(const juce::Path& path, bool& closed) {
  std::vector<juce::Point<float>> points;
  closed = false;
  for (juce::Path::Iterator it(path); it.next();) {
    if (it.elementType == juce::Path::Iterator::closePath)
      closed = true;
    else
      points.emplace_back(it.x1, it.y1);
  }
  return points;
}

TEST(DropDownButton, ArrowPointsAndPainting) {
  const struct {
    int w, h;
    // The base lies at h/2 and runs from 2 to w - 2, and the tip is 4 below it at half the width.
    // The width is halved in floating point, so 11 gives 5.5.
    std::vector<juce::Point<float>> points;
  } cases[] = {
      {10, 32, {{2, 16}, {5, 20}, {8, 16}}},
      {10, 31, {{2, 15}, {5, 19}, {8, 15}}},  // h/2 halves in integers
      {11, 20, {{2, 10}, {5.5f, 14}, {9, 10}}},
  };
  for (const auto& c : cases) {
    bool closed = false;
    EXPECT_EQ(pathPoints(DropDownButton::makeArrow(c.w, c.h), closed), c.points) << c.w << "x" << c.h;
    EXPECT_TRUE(closed);
  }

  // Painted: the triangle's tip carries colour 33 over background 1034.
  DefaultLookAndFeel lnf;
  lnf.lookAndFeel.setColour(DropDownButton::arrowColourId, juce::Colours::red);
  lnf.lookAndFeel.setColour(DropDownButton::backgroundColourId, juce::Colours::blue);
  DropDownButton button("undo history");
  EXPECT_EQ(button.getComponentID(), "undo history");
  button.setSize(20, 32);
  // At scale 1 the image pixels match the component's coordinates, and no window is needed.
  const auto image = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
  test::writeSnapshot(button, "drop_down_button");
  // For 20x32 the arrow's tip is at 10, 20. Pixel 10, 19 lies just above it and is covered by
  // about three quarters, so its red is well over half but not full.
  const auto tip = image.getPixelAt(10, 19);
  EXPECT_GT(tip.getRed(), 128) << tip.toString();
  // Row 8 is above the arrow's base at 16, so only the background shows.
  const auto inside = image.getPixelAt(10, 8);
  EXPECT_LT(inside.getRed(), 64) << inside.toString();
}

TEST(EditorLayout, WideAndNarrow) {
  EditorLayoutInput in;
  in.width = 1024;
  in.height = 600;
  in.statusBarHeight = 22;
  in.trackPanelHeight = 162;
  in.utteranceEditorHeight = 216;

  auto l = computeEditorLayout(in);
  EXPECT_EQ(l.progress, Rect(0, 0, 1024, 600));
  EXPECT_EQ(l.undo, Rect(0, 0, 32, 32));
  EXPECT_EQ(l.undoHistory, Rect(32, 0, 10, 32));
  EXPECT_EQ(l.redo, Rect(42, 0, 32, 32));
  EXPECT_EQ(l.redoHistory, Rect(74, 0, 10, 32));
  // The four undo and redo parts end at 32 + 10 + 32 + 10 = 84, and a gap of 10 precedes the
  // tools.
  EXPECT_EQ(l.selectionTool, Rect(94, 0, 32, 32));
  EXPECT_EQ(l.timeSelectionTool, Rect(126, 0, 32, 32));
  // The right-hand group is placed from the right edge inwards: 1024 - 32 = 992, then 960, then
  // 928.
  EXPECT_EQ(l.news, Rect(992, 0, 32, 32));
  EXPECT_EQ(l.globalParameters, Rect(960, 0, 32, 32));
  EXPECT_EQ(l.userDictionary, Rect(928, 0, 32, 32));
  // Four buttons of 32 take 128, and (1024 - 128) / 2 = 448 centres them in the whole width,
  // regardless of what lies on either side.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l.transport[size_t(i)], Rect(448 + 32 * i, 0, 32, 32));
  EXPECT_TRUE(l.parameterPanel.isEmpty());
  EXPECT_TRUE(l.dictionaryPanel.isEmpty());
  EXPECT_EQ(l.statusBar, Rect(0, 578, 1024, 22));
  EXPECT_EQ(l.utteranceEditor, Rect(0, 362, 1024, 216));
  EXPECT_EQ(l.trackPanel, Rect(0, 32, 1024, 162));
  // The list gets what the others leave: the track panel ends at 32 + 162 = 194 and the utterance
  // editor starts at 578 - 216 = 362, so 168 remain.
  EXPECT_EQ(l.utteranceList, Rect(0, 194, 1024, 168));

  in.parameterPanelShown = in.dictionaryPanelShown = true;
  l = computeEditorLayout(in);
  EXPECT_EQ(l.parameterPanel, Rect(680, 32, 344, 568));
  // The parameter panel takes the right edge first and the dictionary panel comes to its left:
  // 1024 - 344 = 680, then 680 - 344 = 336. Both reach the bottom of the window, so the status bar
  // narrows to 336 along with the column.
  EXPECT_EQ(l.dictionaryPanel, Rect(336, 32, 344, 568));
  EXPECT_EQ(l.statusBar, Rect(0, 578, 336, 22));
  EXPECT_EQ(l.utteranceList, Rect(0, 194, 336, 168));

  // Panels shorter than 45 get 45.
  in.parameterPanelShown = in.dictionaryPanelShown = false;
  in.trackPanelHeight = 10;
  in.utteranceEditorHeight = 0;
  l = computeEditorLayout(in);
  // The editor grows upwards from the status bar: 578 - 45 = 533.
  EXPECT_EQ(l.utteranceEditor, Rect(0, 533, 1024, 45));
  EXPECT_EQ(l.trackPanel, Rect(0, 32, 1024, 45));

  // 200 wide: the ends overlap the centred transport buttons; the parameter
  // panel takes the whole width and leaves the column 0 wide.
  in.width = 200;
  // The input is reused from step to step, so the earlier heights are put back and only the width
  // and the shown panel differ from the first layout.
  in.trackPanelHeight = 162;
  in.utteranceEditorHeight = 216;
  in.parameterPanelShown = true;
  l = computeEditorLayout(in);
  EXPECT_EQ(l.timeSelectionTool, Rect(126, 0, 32, 32));
  EXPECT_EQ(l.news, Rect(168, 0, 32, 32));
  // Its usual place would start at 136, but the left-hand tools end at 158, so only 10 of its 32
  // pixels remain before the news button at 168. The dictionary button then gets no width at all.
  EXPECT_EQ(l.globalParameters, Rect(158, 0, 10, 32));
  EXPECT_EQ(l.userDictionary.getWidth(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l.transport[size_t(i)], Rect(36 + 32 * i, 0, 32, 32));
  EXPECT_TRUE(l.transport[0].intersects(l.redo));
  EXPECT_EQ(l.parameterPanel, Rect(0, 32, 200, 568));
  EXPECT_EQ(l.statusBar.getWidth(), 0);
  EXPECT_EQ(l.trackPanel.getWidth(), 0);

  // Shorter than the tool bar: the row shrinks, the transport is centred
  // vertically, and the column keeps what is left.
  in.width = 1024;
  in.height = 20;
  in.parameterPanelShown = false;
  l = computeEditorLayout(in);
  EXPECT_EQ(l.undo, Rect(0, 0, 32, 20));
  // The transport keeps its full 32 and is centred in a row of 20, so it starts at (20 - 32) / 2 =
  // -6.
  EXPECT_EQ(l.transport[0], Rect(448, -6, 32, 32));
  EXPECT_EQ(l.statusBar, Rect(0, 20, 1024, 0));
  // The minimum of 45 gives way here, because the row already uses the whole height.
  EXPECT_EQ(l.trackPanel.getHeight(), 0);
}

}  // namespace

// The GUI drivers reach components the way a user does: a click through the
// window's peer and a click by xdotool on the X server both fire a button,
// a child that refuses hit tests passes the click to its parent either way,
// key presses reach the focused component, and snapshots are written.

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen::test;

// A panel with a button and, over the button's right half, a child that
// refuses every hit test.
struct Panel : juce::Component {
  Panel() {
    addAndMakeVisible(button);
    addAndMakeVisible(glass);
    button.onClick = [this] { ++clicks; };
    setSize(200, 100);
  }
  void resized() override {
    button.setBounds(20, 20, 120, 40);
    glass.setBounds(80, 20, 60, 40);
  }
  bool keyPressed(const juce::KeyPress& key) override {
    lastKey = key;
    return true;
  }

  struct Glass : juce::Component {
    bool hitTest(int, int) override { return false; }
  };

  juce::TextButton button{"press"};
  Glass glass;
  int clicks = 0;
  juce::KeyPress lastKey;
};

TEST(GuiDrivers, MouseDriverClicksAButtonAndPassesThroughAChildRefusingHits) {
  Panel panel;
  WindowHost host(panel);
  MouseDriver mouse;
  mouse.click(panel.button, {10, 20});
  EXPECT_TRUE(pumpUntil([&] { return panel.clicks == 1; }, 2000));
  mouse.click(panel.glass, {30, 20});  // over the button's right half
  EXPECT_TRUE(pumpUntil([&] { return panel.clicks == 2; }, 2000));
}

TEST(GuiDrivers, XdotoolClicksTheSameButtonsOnTheXServer) {
  PLLOQUEN2_REQUIRE_TOOL("xdotool");
  Panel panel;
  WindowHost host(panel);
  for (const auto& local : {juce::Point<int>(10, 20), juce::Point<int>(90, 20)}) {
    const int before = panel.clicks;
    const auto screen = panel.button.localPointToGlobal(local);
    const auto result = plloquen2::test::RunCommand("xdotool mousemove --sync " + std::to_string(screen.x) + " " +
                                                    std::to_string(screen.y) + " click 1");
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_TRUE(pumpUntil([&] { return panel.clicks == before + 1; }, 3000)) << "at " << local.toString();
  }
}

TEST(GuiDrivers, KeyDriverReachesTheFocusedComponent) {
  Panel panel;
  panel.setWantsKeyboardFocus(true);
  WindowHost host(panel);
  panel.grabKeyboardFocus();
  ASSERT_TRUE(pumpUntil([&] { return panel.hasKeyboardFocus(false); }, 2000));
  KeyDriver keys(panel);
  const juce::KeyPress shiftRight(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0);
  EXPECT_TRUE(keys.press(shiftRight));
  EXPECT_EQ(panel.lastKey, shiftRight);
  EXPECT_FALSE(juce::ModifierKeys::currentModifiers.isShiftDown());
}

TEST(GuiDrivers, WheelAndSyntheticEventsAndSnapshots) {
  struct Wheel : juce::Component {
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override {
      where = event.position;
      deltaY = wheel.deltaY;
    }
    juce::Point<float> where;
    float deltaY = 0;
  } target;
  target.setSize(100, 60);
  WindowHost host(target);
  MouseDriver mouse;
  mouse.wheel(target, {30, 40}, 0, 0.25f);
  EXPECT_FLOAT_EQ(target.deltaY, 0.25f);
  EXPECT_EQ(target.where, juce::Point<float>(30, 40));

  const auto event = makeMouseEvent(target, {5, 6}, juce::ModifierKeys::shiftModifier);
  EXPECT_EQ(event.eventComponent, &target);
  EXPECT_TRUE(event.mods.isShiftDown());

  const auto file = writeSnapshot(target, "wheel-target");
  EXPECT_TRUE(file.getFullPathName().endsWith("gui-snapshots/GuiDrivers/wheel-target.png"));
  EXPECT_GT(file.getSize(), 0);
}

}  // namespace

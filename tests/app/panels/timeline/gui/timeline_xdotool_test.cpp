// The test panel as a user drives it: xdotool presses, moves and releases
// the real pointer on the ruler of a window on the X server, then holds
// Shift over a clip and clicks. The owner receives the dragged range within
// a pixel's worth of ticks, and the clip the Shift-click through the router.

#include "app/panels/timeline/gui/timeline_panel_fixture.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace loquen;
using namespace loquen::test;

bool xdotool(const std::string& arguments) {
  return plloquen2::test::RunCommand("xdotool " + arguments).exitCode == 0;
}

std::string at(juce::Component& component, int x, int y) {
  const auto screen = component.localPointToGlobal(juce::Point<int>(x, y));
  return "mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y);
}

TEST(TimelineByXdotool, DragOnTheRulerAndShiftClickOnAClip) {
  PLLOQUEN2_REQUIRE_TOOL("xdotool");
  TimelinePanel panel;
  WindowHost host(panel);
  auto& ruler = panel.ruler;
  constexpr juce::int64 pixel = 270'000;  // at 100 px/s

  ASSERT_TRUE(xdotool(at(ruler, 300, 10) + " mousedown 1"));
  for (const int x : {340, 400, 460, 500}) ASSERT_TRUE(xdotool(at(ruler, x, 10)));
  ASSERT_TRUE(pumpUntil([&] { return panel.selection.has_value(); }, 3000));
  ASSERT_TRUE(xdotool("mouseup 1"));
  ASSERT_TRUE(pumpUntil([&] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); }, 3000));
  ASSERT_TRUE(panel.selection.has_value());
  EXPECT_LE(std::llabs(panel.selection->getStart() - seconds(3)), pixel);
  EXPECT_LE(std::llabs(panel.selection->getEnd() - seconds(5)), pixel);
  EXPECT_TRUE(panel.playPositionCalls.empty());

  // Shift held on the keyboard, a click on clip A: the router claims the
  // point for the layer, then hands the plain click to the clip.
  ASSERT_TRUE(xdotool(at(panel.clipA, 60, 30)));
  ASSERT_TRUE(xdotool("keydown shift"));
  ASSERT_TRUE(xdotool(at(panel.clipA, 61, 30) + " click 1"));
  const bool clicked = pumpUntil([&] { return panel.clipA.ups == 1; }, 3000);
  xdotool("keyup shift");
  ASSERT_TRUE(clicked);
  EXPECT_EQ(panel.clipA.downs, 1);
  EXPECT_TRUE(panel.clipA.lastDownMods.isShiftDown());
  EXPECT_LE(std::abs(panel.clipA.lastDown.x - 61), 1);
  pumpFor(50);
}

}  // namespace

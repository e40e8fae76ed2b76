// Drag to scroll of the virtual viewport in a window, with mouse input
// through the peer: the default mode never lets a mouse drag the content,
// the all-sources mode starts only after more than 8 pixels and then follows
// the pointer, and a component flagged to be ignored blocks it.

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "panels/timeline/virtual_viewport.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::test;

constexpr juce::int64 kHourAtHighestZoom = 36'000'000;

struct DragFixture {
  DragFixture() {
    viewport.setSize(400, 200);
    viewport.setViewedContent(&content);
    content.setVirtualSize(kHourAtHighestZoom, 150);
    content.addAndMakeVisible(child);
    child.setBounds(50, 50, 100, 50);
    host = std::make_unique<WindowHost>(viewport);
    viewport.setViewPosition(kHourAtHighestZoom / 2, 0);
  }
  ~DragFixture() {
    host.reset();
    viewport.setViewedContent(nullptr);
  }
  void dragBy(juce::Component& on, float dx) {
    mouse.press(on, {200, 60});
    mouse.drag(on, {200 + dx / 2, 60});
    mouse.drag(on, {200 + dx, 60});
    atRelease = viewport.getViewPosition().x;
    mouse.release(on, {200 + dx, 60});
  }

  VirtualViewport viewport;
  VirtualViewportContent content;
  juce::Component child;
  std::unique_ptr<WindowHost> host;
  MouseDriver mouse;
  juce::int64 atRelease = 0;
};

TEST(VirtualViewportDrag, MouseDragsOnlyInTheAllSourcesMode) {
  const juce::int64 middle = kHourAtHighestZoom / 2;
  {
    DragFixture f;
    ASSERT_EQ(f.viewport.getDragToScrollMode(), VirtualViewport::dragNonHover);
    f.dragBy(f.content, -100);
    EXPECT_EQ(f.atRelease, middle);
  }
  {
    DragFixture f;
    f.viewport.setDragToScrollMode(VirtualViewport::dragAllSources);
    f.dragBy(f.content, -8);  // exactly 8 px: not yet a drag
    EXPECT_EQ(f.atRelease, middle);
    f.viewport.setViewPosition(middle, 0);
    f.dragBy(f.content, -100);
    EXPECT_EQ(f.atRelease, middle + 100);
    // The momentum only ever continues the same way.
    pumpFor(100);
    EXPECT_GE(f.viewport.getViewPosition().x, middle + 100);
  }
  {
    DragFixture f;
    f.viewport.setDragToScrollMode(VirtualViewport::dragAllSources);
    f.child.setViewportIgnoreDragFlag(true);
    f.mouse.press(f.child, {10, 10});
    f.mouse.drag(f.child, {-40, 10});
    f.mouse.drag(f.child, {-90, 10});
    EXPECT_EQ(f.viewport.getViewPosition().x, middle);
    f.mouse.release(f.child, {-90, 10});
  }
}

}  // namespace

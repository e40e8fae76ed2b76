#pragma once

// A small timeline panel for the GUI tests, laid out like the track panel:
// a time ruler in a timeline viewport at the top, and below it two clip
// components, a plain component that covers the timeline, a scroll bar,
// the time-selection layer and the mouse event router over all of them.
//
//   y 0..24    ruler viewport (TimeSelectionRuler of this panel)
//   y 24..200  timelines: clip A x 100..300, clip B x 450..650 (y 40..100
//              in the layer), a plain cover x 150..250 (y 110..140), a
//              scroll bar at the bottom; layer and router over all.
//
// At 100 px/s a layer or ruler pixel is 270,000 ticks (10 ms).

#include "app/panels/timeline/timeline_test_owner.h"
#include "panels/timeline/mouse_event_router.h"
#include "panels/timeline/time_selection_layer.h"
#include "panels/timeline/time_selection_ruler.h"
#include "panels/timeline/virtual_timeline_viewport.h"

#include <cmath>
#include <optional>

namespace loquen::test {

// A clip on the timeline: wants the mouse itself, clicks only with Shift,
// and nothing while the time-selection tool is active (or a fixed answer).
class TestClip : public juce::Component, public RoutedMouseTarget {
 public:
  explicit TestClip(const TestTimelinePanel& panel) : panel(panel) {}

  int getMouseRouting(juce::Point<int>, const juce::ModifierKeys& mods) override {
    if (fixedAnswer) return *fixedAnswer;
    if (panel.toolActive) return notInterested;
    return mods.isShiftDown() ? clicksOnly : takeMouse;
  }
  juce::MouseCursor getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) override {
    return juce::MouseCursor::CrosshairCursor;
  }
  void mouseDown(const juce::MouseEvent& event) override {
    ++downs;
    lastDown = event.getPosition();
    lastDownMods = event.mods;
  }
  void mouseUp(const juce::MouseEvent&) override { ++ups; }
  void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff4a6fa5)); }

  std::optional<int> fixedAnswer;
  int downs = 0, ups = 0, wheels = 0;
  juce::Point<int> lastDown;
  juce::ModifierKeys lastDownMods;

 private:
  const TestTimelinePanel& panel;
};

class TimelinePanel : public TestTimelinePanel {
 public:
  static constexpr int rulerHeight = 24;
  static constexpr int bandColourId = 0x7000001;  // the test's translucent band
  static constexpr int edgeColourId = 1097;

  explicit TimelinePanel(double pixelsPerSecond = 100.0, int layerEdgeColourId = edgeColourId)
      : TestTimelinePanel(pixelsPerSecond),
        rulerViewport(this, nullptr),
        ruler(nullptr, this),
        layer(this, layerEdgeColourId),
        clipA(*this),
        clipB(*this) {
    colourId = bandColourId;
    scrollBar.setRangeLimits(0, 1000);
    scrollBar.setCurrentRange(0, 100);
    rulerViewport.setScrollBarsShown(false, false, false, true);
    rulerViewport.setTimelineContent(&ruler);
    addAndMakeVisible(rulerViewport);
    addAndMakeVisible(clipA);
    addAndMakeVisible(clipB);
    addAndMakeVisible(cover);
    addAndMakeVisible(scrollBar);
    addAndMakeVisible(layer);
    addAndMakeVisible(router);
    router.setTarget(&layer);
    ruler.addMouseListener(this, false);
    onSelectionChanged = [this] { selectionChanged(); };
    setSize(800, 200);
  }
  ~TimelinePanel() override {
    ruler.removeMouseListener(this);
    rulerViewport.setTimelineContent(nullptr);
  }

  void resized() override {
    rulerViewport.setBounds(0, 0, getWidth(), rulerHeight);
    rulerViewport.setContentSize(
        static_cast<juce::int64>(std::ceil(scale * static_cast<double>(kHourTicks))) + 60, rulerHeight);
    const auto timelines = getLocalBounds().withTrimmedTop(rulerHeight);
    clipA.setBounds(100, rulerHeight + 40, 200, 60);
    clipB.setBounds(450, rulerHeight + 40, 200, 60);
    cover.setBounds(150, rulerHeight + 110, 100, 30);
    scrollBar.setBounds(0, getHeight() - 14, getWidth(), 14);
    layer.setBounds(timelines);
    router.setBounds(timelines);
  }

  // The owner's part of the ruler's and the layer's redraw.
  void selectionChanged() {
    ruler.updateSelectionHandles();
    ruler.repaint();
    layer.updateEdgeBars();
    layer.repaint();
  }

  // Scrolls the ruler and keeps the layer at the same position.
  void scrollTo(juce::int64 x) {
    rulerViewport.setViewPosition(x, 0);
    layer.setScrollOffset(static_cast<int>(rulerViewport.getViewPosition().x));
    selectionChanged();
  }

  // The ruler's events come to its owner.
  void mouseDown(const juce::MouseEvent& e) override {
    if (e.eventComponent == &ruler) ruler.rulerMouseDown(e.getEventRelativeTo(&ruler));
  }
  void mouseDrag(const juce::MouseEvent& e) override {
    if (e.eventComponent == &ruler) ruler.rulerMouseDrag(e.getEventRelativeTo(&ruler));
  }
  void mouseUp(const juce::MouseEvent& e) override {
    if (e.eventComponent == &ruler) ruler.rulerMouseUp(e.getEventRelativeTo(&ruler));
  }

  // Wheel events that reach the panel itself.
  void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails&) override {
    if (e.eventComponent == this) ++wheels;
  }

  juce::int64 ticksAt(int layerX) const { return layer.selectionXToTime(layerX); }

  TimelineViewportWithCallback rulerViewport;
  TimeSelectionRuler<TestTimelinePanel> ruler;
  TimeSelectionLayer<TestTimelinePanel> layer;
  TestClip clipA, clipB;
  juce::Component cover;
  juce::ScrollBar scrollBar{false};
  MouseEventRouter router;
  int wheels = 0;
};

}  // namespace loquen::test

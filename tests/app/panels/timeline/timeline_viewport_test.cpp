// Timeline viewports and timeline components without a window: the content
// spans only the visible width and learns horizontal scrolling as its
// timeline offset, the owner's visible range stops at the total end, quiet
// moves stay quiet (one move per follower and gesture), Ctrl+wheel zooms
// around the pointer and the time under the pointer reaches the status bar.

#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "panels/timeline/timeline_component.h"
#include "panels/timeline/virtual_timeline_viewport.h"
#include "ui/editor_status_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace loquen;
using loquen::test::kHighestPixelsPerSecond;
using loquen::test::kHourTicks;
using loquen::test::makeMouseEvent;
using loquen::test::seconds;
using loquen::test::TestTimelineScale;

constexpr int kMargin = 2;

// A timeline component that counts its layouts.
class CountingTimeline : public TimelineComponent {
 public:
  using TimelineComponent::TimelineComponent;
  void timelineChanged() override {
    ++layouts;
    TimelineComponent::timelineChanged();
  }
  int layouts = 0;
};

// The full width of an hour at the owner's scale plus both margins.
juce::int64 hourWidth(const TestTimelineScale& owner) {
  return static_cast<juce::int64>(std::ceil(owner.scale * static_cast<double>(kHourTicks))) + 2 * kMargin;
}

struct Timeline {
  explicit Timeline(double pixelsPerSecond, TimelineViewportWithCallback::Listener* listener = nullptr)
      : owner(pixelsPerSecond), viewport(&owner, listener), content(&owner) {
    viewport.setXOffset(kMargin);
    content.setXOffset(kMargin);
    viewport.setScrollBarsShown(false, false, false, true);
    viewport.setBounds(0, 0, 400, 60);
    viewport.setTimelineContent(&content);
    viewport.setContentSize(hourWidth(owner), 60);
    owner.onZoom = [this](const juce::MouseWheelDetails& wheel) {
      owner.scale *= wheel.deltaY > 0 ? 2.0 : 0.5;
      viewport.setContentSize(hourWidth(owner), 60);
    };
  }
  ~Timeline() { viewport.setTimelineContent(nullptr); }

  TestTimelineScale owner;
  TimelineViewportWithCallback viewport;
  CountingTimeline content;
};

TEST(TimelineViewport, ContentSpansTheViewAndScrollsByOffset) {
  for (const double pps : {100.0, kHighestPixelsPerSecond}) {
    SCOPED_TRACE(pps);
    Timeline t(pps);
    EXPECT_EQ(t.viewport.getTimelineContent(), &t.content);
    EXPECT_EQ(t.content.getBounds(), juce::Rectangle<int>(0, 0, 400, 60));
    const auto x = hourWidth(t.owner) / 2;
    t.viewport.setViewPosition(x, 0);
    EXPECT_EQ(t.content.getBounds(), juce::Rectangle<int>(0, 0, 400, 60));
    EXPECT_EQ(t.content.getTimelineOffset(), -x);
    // The time at the left edge, inside the margin, is where the view stands.
    EXPECT_EQ(t.content.timeToX(t.content.xToTime(kMargin)), kMargin);
    EXPECT_NEAR(static_cast<double>(t.content.xToTime(kMargin)), static_cast<double>(x) / t.owner.scale,
                1.0 / t.owner.scale);
    EXPECT_EQ(t.owner.visible.getStart(), static_cast<juce::int64>(std::floor(static_cast<double>(x) / t.owner.scale)));
  }
}

TEST(TimelineViewport, VisibleRangeEndsAtTheTotalEnd) {
  for (const double pps : {100.0, kHighestPixelsPerSecond}) {
    SCOPED_TRACE(pps);
    Timeline t(pps);
    t.viewport.setViewPosition(std::numeric_limits<juce::int64>::max(), 0);
    EXPECT_EQ(t.owner.visible.getEnd(), kHourTicks);
    EXPECT_GT(t.owner.visible.getLength(), 0);
  }
  // A total range shorter than the view: shifted back, but never below 0.
  Timeline t(100.0);
  t.owner.total = {0, 1000};
  t.viewport.setViewPosition(1, 0);
  t.viewport.setViewPosition(0, 0);
  EXPECT_EQ(t.owner.visible.getStart(), 0);
}

// Moves every follower quietly to where the leader went.
struct Followers : TimelineViewportWithCallback::Listener {
  void timelineViewportScrolled(const Rect64& area, TimelineViewportWithCallback& viewport) override {
    ++leaderMoves;
    for (auto& follower : timelines)
      if (&follower->viewport != &viewport) follower->viewport.setViewPositionQuietly(&viewport, area.getX(), 0);
  }
  std::vector<std::unique_ptr<Timeline>> timelines;
  int leaderMoves = 0;
};

TEST(TimelineViewport, OneGestureMovesEachFollowerOnce) {
  Followers followers;
  auto leader = std::make_unique<Timeline>(kHighestPixelsPerSecond, &followers);
  for (int i = 0; i < 50; ++i) followers.timelines.push_back(std::make_unique<Timeline>(kHighestPixelsPerSecond));
  followers.timelines.push_back(std::move(leader));
  auto& lead = *followers.timelines.back();
  std::vector<int> layoutsBefore, rangeCallsBefore;
  for (auto& f : followers.timelines) {
    layoutsBefore.push_back(f->content.layouts);
    rangeCallsBefore.push_back(f->owner.visibleRangeCalls);
  }

  const int leaderMovesBefore = followers.leaderMoves;

  juce::MouseWheelDetails wheel{};
  wheel.deltaY = -1.0f;  // one notch, sideways without a vertical bar
  lead.content.mouseWheelMove(makeMouseEvent(lead.content, {100, 10}), wheel);

  EXPECT_EQ(followers.leaderMoves, leaderMovesBefore + 1);
  EXPECT_EQ(lead.viewport.getViewPosition().x, 224);
  for (size_t i = 0; i + 1 < followers.timelines.size(); ++i) {
    auto& f = *followers.timelines[i];
    EXPECT_EQ(f.content.layouts - layoutsBefore[i], 1) << "follower " << i;
    EXPECT_EQ(f.viewport.getViewPosition().x, 224);
    EXPECT_EQ(f.owner.visibleRangeCalls, rangeCallsBefore[i]) << "a quiet move drove the owner";
    EXPECT_EQ(f.viewport.getQuietSource(), nullptr);
  }
  EXPECT_EQ(lead.owner.visibleRangeCalls, rangeCallsBefore.back() + 1);
}

TEST(TimelineViewport, CtrlWheelZoomsAroundThePointer) {
  const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
  for (const auto& [pps, zoomIn] : {std::pair{100.0, true}, std::pair{kHighestPixelsPerSecond, false},
                                    std::pair{kHighestPixelsPerSecond / 2, true}}) {
    SCOPED_TRACE(pps);
    Timeline t(pps);
    t.viewport.setViewPosition(hourWidth(t.owner) / 3, 0);
    const int pointerX = 150;
    const double before = t.content.xToSeconds(pointerX);
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = zoomIn ? 1.0f : -1.0f;
    t.content.mouseWheelMove(makeMouseEvent(t.content, {pointerX + 0.3f, 10}, ctrl), wheel);
    ASSERT_EQ(t.owner.zoomSteps, 1);
    EXPECT_FALSE(t.owner.lastZoomMods.isCtrlDown());
    EXPECT_TRUE(t.owner.lastZoomMods.isShiftDown());
    EXPECT_DOUBLE_EQ(t.owner.scale, loquen::test::perSecond(zoomIn ? pps * 2 : pps / 2));
    // The same time lies under the pointer, within a pixel's worth.
    EXPECT_NEAR(t.content.xToSeconds(pointerX), before, 1.0 / (t.owner.scale * kTicksPerSecond));
  }
}

TEST(TimelineViewport, PlainWheelScrollsTheEnclosingViewport) {
  Timeline t(kHighestPixelsPerSecond);
  t.viewport.setViewPosition(1000, 0);
  juce::MouseWheelDetails wheel{};
  wheel.deltaY = 1.0f;
  t.content.mouseWheelMove(makeMouseEvent(t.content, {100, 10}), wheel);
  EXPECT_EQ(t.owner.zoomSteps, 0);
  EXPECT_EQ(t.viewport.getViewPosition().x, 1000 - 224);
  EXPECT_EQ(t.content.getTimelineOffset(), -(1000 - 224));
}

TEST(TimelineViewport, ContentChangesAndRemoval) {
  Timeline t(100.0);
  // Someone else resizing the content makes that the virtual size.
  t.content.setSize(5000, 80);
  EXPECT_EQ(t.viewport.getAdapter().getVirtualBounds().getWidth(), 5000);
  EXPECT_EQ(t.content.getWidth(), 400);
  // A plain component is no TimelineComponent.
  struct Plain : juce::Component, VirtualTimelineContent {
    const juce::Component& getTimelineComponent() const override { return *this; }
    juce::Component& getTimelineComponent() override { return *this; }
    void setTimelineOffset(juce::int64 o) override { offset = o; }
    void timelineChanged() override {}
    juce::int64 offset = 1;
  } plain;
  t.viewport.setTimelineContent(&plain);
  EXPECT_EQ(t.viewport.getTimelineContent(), nullptr);
  EXPECT_EQ(t.content.getTimelineOffset(), 0);
  EXPECT_EQ(t.content.getParentComponent(), nullptr);
  {
    auto gone = std::make_unique<CountingTimeline>(&t.owner);
    t.viewport.setTimelineContent(gone.get());
  }
  EXPECT_EQ(t.viewport.getAdapter().getContent(), nullptr);
}

// An editor stand-in that keeps the information label's text.
struct StatusContainer : juce::Component, LoquenProcessorEditorImpl::EditorBase::StatusBar::Container {
  juce::int64 beginTemporaryMessage(const juce::String&) override { return 0; }
  void endTemporaryMessage(juce::int64) override {}
  void showStatus(bool information, int kind, const juce::String& text) override {
    ++calls;
    lastInformation = information;
    lastKind = kind;
    lastText = text;
  }
  int calls = 0;
  bool lastInformation = false;
  int lastKind = 0;
  juce::String lastText = "unset";
};

TEST(TimelineComponentStatus, TimeUnderThePointerInTheStatusBar) {
  StatusContainer editor;
  Timeline t(kHighestPixelsPerSecond);
  editor.addAndMakeVisible(t.viewport);
  t.viewport.setViewPosition(35'990'000, 0);  // 59:59.000 at the margin

  t.content.mouseMove(makeMouseEvent(t.content, {kMargin + 15.0f, 5}));
  EXPECT_EQ(editor.lastText, "59:59.001");  // 15 px = 1.5 ms, shown truncated
  EXPECT_TRUE(editor.lastInformation);
  EXPECT_EQ(editor.lastKind, 3);
  t.content.mouseExit(makeMouseEvent(t.content, {0, 0}));
  EXPECT_EQ(editor.lastText, "");

  // Outside an editor nothing is shown, and nothing fails.
  TestTimelineScale owner(100.0);
  TimelineComponent alone(&owner);
  alone.mouseMove(makeMouseEvent(alone, {10, 10}));
  EXPECT_EQ(alone.getPointerTimeText(juce::Point<int>(150, 0)), "00:01.500");
  EXPECT_EQ(alone.getPointerTimeText(std::nullopt), "");
  EXPECT_EQ(editor.calls, 2);
}

}  // namespace

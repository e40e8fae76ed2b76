/*
 * Scrolls content by moving its 64-bit virtual rectangle and derives the bars and the visible area
 * from where that rectangle lies. Bars, wheel and callers all go through setViewPosition, which
 * only moves the content; the content's listener callback then runs updateVisibleArea. That method
 * lays out the bars, corrects the content position if needed, stores the visible area and reports
 * it when it changed. The view position is read back from that stored area, so it is current only
 * after this round trip.
 */
#include "panels/timeline/virtual_viewport.h"

#include "panels/timeline/virtual_viewport_drag_to_scroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace loquen {

namespace {

constexpr int maxLayoutPasses = 3;
constexpr float wheelStepsPerUnit = 14.0f;

// A double as a 64-bit integer, saturated at the range's ends (NaN as 0).
juce::int64 saturate(double value) {
  if (std::isnan(value)) return 0;
  // The limit is 2^63, which a double holds exactly, while the largest 64-bit integer is one less
  // and would round up to it. Casting a double outside the integer range is undefined.
  if (value >= 9.2233720368547758e18) return std::numeric_limits<juce::int64>::max();
  if (value <= -9.2233720368547758e18) return std::numeric_limits<juce::int64>::min();
  return static_cast<juce::int64>(value);
}

}  // namespace

VirtualViewport::ContentHolder::ContentHolder() { setInterceptsMouseClicks(false, true); }

std::unique_ptr<juce::AccessibilityHandler> VirtualViewport::ContentHolder::createAccessibilityHandler() {
  return createIgnoredAccessibilityHandler(*this);
}

VirtualViewport::VirtualViewport() {
  addAndMakeVisible(holder);
  setInterceptsMouseClicks(false, true);
  setWantsKeyboardFocus(true);
  scrollBarThickness = getLookAndFeel().getDefaultScrollbarWidth();
  dragToScroll = std::make_unique<DragToScrollListeners>(*this);
  // Comes last because it lays out with the holder and the thickness set above. Inside a
  // constructor the virtual createScrollBarComponent is this class's own; a subclass's version
  // takes effect only when recreateScrollbars is called again later.
  recreateScrollbars();
}

VirtualViewport::~VirtualViewport() {
  // Takes the viewport off the content's listener lists, since the content is not owned and may
  // live longer.
  deleteOrRemoveContent();
  dragToScroll.reset();
}

void VirtualViewport::setViewedContent(VirtualViewportContent* newContent) {
  if (newContent == content.getComponent()) return;
  deleteOrRemoveContent();
  content = newContent;
  if (newContent != nullptr) {
    holder.addAndMakeVisible(newContent);
    // Done before the viewport listens, so that this move starts no layout. The single
    // updateVisibleArea at the end runs after viewedContentChanged, whose overrides can thus still
    // adjust things first.
    setViewPosition(0, 0);
    newContent->addListener(this);
    newContent->addComponentListener(this);
  }
  viewedContentChanged(newContent);
  updateVisibleArea();
}

void VirtualViewport::deleteOrRemoveContent() {
  if (auto* old = content.getComponent()) {
    old->removeListener(this);
    old->removeComponentListener(this);
    holder.removeChildComponent(old);
  }
  content = nullptr;
}

void VirtualViewport::setViewPosition(juce::int64 x, juce::int64 y) {
  auto* viewed = content.getComponent();
  if (viewed == nullptr) return;
  // No view position is stored here: lastVisibleArea follows when the content reports its move to
  // virtualContentMovedOrResized.
  viewed->setVirtualBounds(viewed->getVirtualBounds().withPosition(viewPositionToContentPosition({x, y})));
}

void VirtualViewport::setScrollBarsShown(bool showVertical, bool showHorizontal, bool allowVerticalWithoutBar,
                                         bool allowHorizontalWithoutBar) {
  // These two need no new layout, as only the wheel handling reads them.
  allowScrollVertical = allowVerticalWithoutBar;
  allowScrollHorizontal = allowHorizontalWithoutBar;
  if (showVertical != showVerticalIfNeeded || showHorizontal != showHorizontalIfNeeded) {
    showVerticalIfNeeded = showVertical;
    showHorizontalIfNeeded = showHorizontal;
    updateVisibleArea();
  }
}

void VirtualViewport::setScrollBarThickness(int thickness) {
  // Set even when the value is unchanged, so that lookAndFeelChanged no longer replaces the
  // thickness.
  customThickness = true;
  if (thickness != scrollBarThickness) {
    scrollBarThickness = thickness;
    updateVisibleArea();
  }
}

void VirtualViewport::setScrollBarPositions(bool onRight, bool atBottom) {
  verticalOnRight = onRight;
  horizontalAtBottom = atBottom;
  updateVisibleArea();
}

bool VirtualViewport::wouldScrollOnEvent(const juce::MouseInputSource& source) const {
  switch (dragMode) {
    case dragAllSources: return true;
    case dragNonHover: return !source.canHover();
    case dragNever: break;
  }
  return false;
}

void VirtualViewport::recreateScrollbars() {
  verticalBar.reset();
  horizontalBar.reset();
  verticalBar.reset(createScrollBarComponent(true));
  horizontalBar.reset(createScrollBarComponent(false));
  for (auto* bar : {verticalBar.get(), horizontalBar.get()}) {
    addChildComponent(bar);
    bar->addListener(this);
    // Lets mouseDown hear presses on the bars, which end a running drag momentum.
    bar->addMouseListener(this, true);
  }
  resized();
}

void VirtualViewport::viewedContentChanged(VirtualViewportContent*) {}
void VirtualViewport::visibleAreaChanged(const Rect64&) {}
juce::ScrollBar* VirtualViewport::createScrollBarComponent(bool isVertical) { return new juce::ScrollBar(isVertical); }

Rect64 VirtualViewport::getTransformedContentBounds() const {
  const auto* viewed = content.getComponent();
  if (viewed == nullptr) return {};
  const auto bounds = viewed->getVirtualBounds();
  if (!viewed->isTransformed()) return bounds;
  const auto t = viewed->getTransform();
  const double left = static_cast<double>(bounds.getX()), top = static_cast<double>(bounds.getY());
  const double right = left + static_cast<double>(bounds.getWidth()), bottom = top + static_cast<double>(bounds.getHeight());
  double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
  // The result is the box around the four transformed corners. At a scale of 0.5, a rectangle from
  // x -100 with width 1,000 spans -50 to 450, so the box starts at -50 and is 500 wide.
  for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
    const double tx = t.mat00 * x + t.mat01 * y + t.mat02;
    const double ty = t.mat10 * x + t.mat11 * y + t.mat12;
    minX = std::min(minX, tx);
    maxX = std::max(maxX, tx);
    minY = std::min(minY, ty);
    maxY = std::max(maxY, ty);
  }
  return {saturate(std::floor(minX)), saturate(std::floor(minY)), std::max<juce::int64>(saturate(std::ceil(maxX - minX)), 0),
          std::max<juce::int64>(saturate(std::ceil(maxY - minY)), 0)};
}

Point64 VirtualViewport::viewPositionToContentPosition(Point64 requested) const {
  const auto* viewed = content.getComponent();
  if (viewed == nullptr) return {};
  const auto area = getTransformedContentBounds();
  // With content 1,000 wide in a holder 300 wide, a request for 900 becomes 700. Content narrower
  // than the holder gives an upper limit of 0, so it stays at the start.
  const auto x = std::clamp<juce::int64>(requested.x, 0, std::max<juce::int64>(0, area.getWidth() - holder.getWidth()));
  const auto y = std::clamp<juce::int64>(requested.y, 0, std::max<juce::int64>(0, area.getHeight() - holder.getHeight()));
  const auto position = viewed->getVirtualBounds().getPosition();
  // Without a transform the content simply lies at minus the view position.
  if (!viewed->isTransformed()) return {-x, -y};
  const auto t = viewed->getTransform();
  const double a = t.mat00, b = t.mat01, d = t.mat10, e = t.mat11;
  const double det = a * e - b * d;
  // A transform that flattens the content cannot be inverted, so the content stays where it is.
  if (juce::approximatelyEqual(det, 0.0)) return position;
  // How far the transformed box has to move on screen. The inverse of the transform's 2x2 part
  // turns this into a move of the untransformed position: at a scale of 2, with the box at 0 and a
  // request for 100, dx is -100 and the position changes by -100 * 2 / 4 = -50.
  const double dx = -static_cast<double>(x) - static_cast<double>(area.getX());
  const double dy = -static_cast<double>(y) - static_cast<double>(area.getY());
  return {saturate(std::round(static_cast<double>(position.x) + (dx * e - dy * b) / det)),
          saturate(std::round(static_cast<double>(position.y) + (dy * a - dx * d) / det))};
}

void VirtualViewport::updateVisibleArea() {
  const int thickness = scrollBarThickness;
  const int w = getWidth(), h = getHeight();
  const bool canShowAnyBars = thickness < w && thickness < h;
  const bool canShowHorizontal = canShowAnyBars && showHorizontalIfNeeded;
  const bool canShowVertical = canShowAnyBars && showVerticalIfNeeded;

  auto area = getTransformedContentBounds();
  bool horizontalVisible = false, verticalVisible = false;
  // Each pass uses the bars found by the one before. Take a 100 x 100 view, 10 px auto-hiding bars
  // and content of 95 x 105: pass one shows only the vertical bar, pass two finds 90 < 95 and adds
  // the horizontal one, and pass three changes nothing.
  for (int pass = 0; pass < maxLayoutPasses; ++pass) {
    const bool h1 = canShowHorizontal && (!horizontalBar->autoHides() ||
                                          w - (verticalVisible ? thickness : 0) < area.getWidth());
    const bool v1 = canShowVertical && (!verticalBar->autoHides() || h - (h1 ? thickness : 0) < area.getHeight());
    const bool settled = h1 == horizontalVisible && v1 == verticalVisible;
    horizontalVisible = h1;
    verticalVisible = v1;
    if (settled) break;
  }

  const juce::Rectangle<int> contentArea(verticalVisible && !verticalOnRight ? thickness : 0,
                                         horizontalVisible && !horizontalAtBottom ? thickness : 0,
                                         w - (verticalVisible ? thickness : 0), h - (horizontalVisible ? thickness : 0));
  // Must precede the position check below, because viewPositionToContentPosition clamps against
  // the holder's size.
  holder.setBounds(contentArea);
  // With the bar at the bottom the content area starts at y 0, so its height is also the bar's y.
  horizontalBar->setBounds(contentArea.getX(), horizontalAtBottom ? contentArea.getHeight() : 0, contentArea.getWidth(),
                           thickness);
  verticalBar->setBounds(verticalOnRight ? contentArea.getWidth() : 0, contentArea.getY(), thickness,
                         contentArea.getHeight());
  horizontalBar->setVisible(horizontalVisible);
  verticalBar->setVisible(verticalVisible);

  area = getTransformedContentBounds();
  Point64 origin{-area.getX(), -area.getY()};
  // A bar that may show but is not needed means the content fits, so that axis returns to its
  // start. Where bars are switched off the position is kept, as the wheel may still scroll there.
  if (canShowHorizontal && !horizontalVisible) origin.x = 0;
  if (canShowVertical && !verticalVisible) origin.y = 0;

  if (auto* viewed = content.getComponent()) {
    const auto position = viewPositionToContentPosition(origin);
    if (position != viewed->getVirtualBounds().getPosition()) {
      // The content's listener callback lays out again from the new position.
      viewed->setVirtualBounds(viewed->getVirtualBounds().withPosition(position));
      // The area and origin read above are out of date after the move, so they must not reach the
      // bars.
      return;
    }
  }

  horizontalBar->setRangeLimits(0.0, static_cast<double>(std::max<juce::int64>(area.getWidth(), 0)));
  horizontalBar->setCurrentRange(static_cast<double>(origin.x), contentArea.getWidth());
  horizontalBar->setSingleStepSize(singleStepSize);
  verticalBar->setRangeLimits(0.0, static_cast<double>(std::max<juce::int64>(area.getHeight(), 0)));
  verticalBar->setCurrentRange(static_cast<double>(origin.y), contentArea.getHeight());
  verticalBar->setSingleStepSize(singleStepSize);

  // Content smaller than the holder shrinks this area: 250 px of content in 300 px gives a width
  // of 250.
  const Rect64 visible(origin.x, origin.y,
                       std::max<juce::int64>(0, std::min<juce::int64>(contentArea.getWidth(), area.getWidth() - origin.x)),
                       std::max<juce::int64>(0, std::min<juce::int64>(contentArea.getHeight(), area.getHeight() - origin.y)));
  if (visible != lastVisibleArea) {
    // Stored before the call, so that overrides asking for the view position already get the new
    // one.
    lastVisibleArea = visible;
    visibleAreaChanged(visible);
  }
  // A juce::ScrollBar tells its listeners of range changes asynchronously by default; this
  // delivers a pending message now, while bar and content agree.
  horizontalBar->handleUpdateNowIfNeeded();
  verticalBar->handleUpdateNowIfNeeded();
}

void VirtualViewport::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) {
  const auto start = static_cast<juce::int64>(std::llround(newRangeStart));
  if (bar == horizontalBar.get())
    setViewPosition(start, getViewPosition().y);
  else if (bar == verticalBar.get())
    setViewPosition(getViewPosition().x, start);
}

void VirtualViewport::componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) {
  // Neither flag set: the content's transform changed.
  if (&component == content.getComponent() && !wasMoved && !wasResized) updateVisibleArea();
}

void VirtualViewport::virtualContentMovedOrResized(VirtualViewportContent&, bool, bool) { updateVisibleArea(); }

void VirtualViewport::mouseDown(const juce::MouseEvent& event) {
  if (event.eventComponent == verticalBar.get() || event.eventComponent == horizontalBar.get())
    dragToScroll->stopMomentum();
}

juce::int64 VirtualViewport::wheelDeltaToPixels(float delta) {
  if (juce::approximatelyEqual(delta, 0.0f)) return 0;
  auto distance = delta * wheelStepsPerUnit * static_cast<float>(singleStepSize);
  // A delta of 0.5 gives 0.5 * 14 * 16 = 112 px, while 0.001 gives 0.224 and is raised to 1, so
  // that the slightest wheel movement still scrolls.
  distance = distance < 0 ? std::min(distance, -1.0f) : std::max(distance, 1.0f);
  return juce::roundToInt(distance);
}

void VirtualViewport::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  // The viewport also hears its scroll bars' wheel events; those are theirs.
  if (event.eventComponent != this) return;
  // The base class hands the event to the parent, so a wheel that moves nothing here can scroll an
  // enclosing component.
  if (event.mods.isAltDown() || event.mods.isCtrlDown() || !scrollWithWheel(event, wheel))
    juce::Component::mouseWheelMove(event, wheel);
}

bool VirtualViewport::scrollWithWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  const bool canScrollHorizontally = allowScrollHorizontal || horizontalBar->isVisible();
  const bool canScrollVertically = allowScrollVertical || verticalBar->isVisible();
  if (!canScrollHorizontally && !canScrollVertically) return false;
  const auto dx = wheelDeltaToPixels(wheel.deltaX), dy = wheelDeltaToPixels(wheel.deltaY);
  const auto before = getViewPosition();
  auto position = before;
  // Both axes move only when both deltas are set and both can scroll. Otherwise the horizontal
  // axis goes first, and takes the vertical delta if Shift is held or only it can scroll: from x
  // 500, a dy of 112 with Shift leads to 388.
  if (dx != 0 && dy != 0 && canScrollHorizontally && canScrollVertically) {
    position.x -= dx;
    position.y -= dy;
  } else if (canScrollHorizontally && (dx != 0 || event.mods.isShiftDown() || !canScrollVertically)) {
    position.x -= dx != 0 ? dx : dy;
  } else if (canScrollVertically && dy != 0) {
    position.y -= dy;
  }
  // Compares the requested position before clamping, so a wheel turned at the very end of the
  // content still counts as used.
  if (position == before) return false;
  setViewPosition(position);
  return true;
}

bool VirtualViewport::keyPressed(const juce::KeyPress& key) {
  const auto mods = key.getModifiers();
  if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()) return false;
  const bool verticalKey = key.isKeyCode(juce::KeyPress::upKey) || key.isKeyCode(juce::KeyPress::downKey) ||
                           key.isKeyCode(juce::KeyPress::pageUpKey) || key.isKeyCode(juce::KeyPress::pageDownKey) ||
                           key.isKeyCode(juce::KeyPress::homeKey) || key.isKeyCode(juce::KeyPress::endKey);
  const bool horizontalKey = key.isKeyCode(juce::KeyPress::leftKey) || key.isKeyCode(juce::KeyPress::rightKey);
  if (verticalKey && verticalBar->isVisible()) return verticalBar->keyPressed(key);
  // Up, down, page, Home and End keys fall to the horizontal bar when the vertical one is hidden;
  // left and right never go to the vertical bar.
  if ((verticalKey || horizontalKey) && horizontalBar->isVisible()) return horizontalBar->keyPressed(key);
  return false;
}

void VirtualViewport::lookAndFeelChanged() {
  if (customThickness) return;
  scrollBarThickness = getLookAndFeel().getDefaultScrollbarWidth();
  resized();
}

void VirtualViewport::resized() { updateVisibleArea(); }

}  // namespace loquen

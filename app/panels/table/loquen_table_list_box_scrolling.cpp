// Selection-aware scrolling and the wheel.
//
// scrollToShowSelection keeps four row intervals in view, in order: the
// cursor row; the rows between cursor and anchor; from the first row of the
// set (or anchor, or cursor) down to the end of the second interval; from
// the top of the second interval to the last row of the set. Each interval
// that fits narrows the allowed view positions; the first that does not fit
// is aligned at its top or its bottom, whichever is nearer, and ends the
// search.

#include "panels/table/loquen_table_list_box.h"

#include <algorithm>
#include <array>

#include "ui/loquen_viewport.h"

namespace loquen {

void LoquenTableListBox::scrollToShowSelection(const juce::SparseSet<int>& rowSet) {
  const int visibleHeight = viewport->getViewHeight();
  if (inCallback || rowSet.isEmpty() || anchorRow < 0 || rowHeight <= 0 || visibleHeight <= 0) return;

  const int h = rowHeight;
  const int c = juce::jlimit(0, juce::jmax(0, numRows - 1), cursorRow >= 0 ? cursorRow : anchorRow);
  const int a = anchorRow;
  const int maxY = juce::jmax(0, juce::jmax(h * numRows, content->getHeight()) - visibleHeight);
  int y = juce::jlimit(0, maxY, viewport->getViewPositionY());

  const int firstOfSet = rowSet[0];
  const int lastOfSet = rowSet[rowSet.size() - 1];
  const int spanTop = h * juce::jmin(c, a), spanBottom = h * (juce::jmax(c, a) + 1);
  const std::array<std::pair<int, int>, 4> intervals{{
      {h * c, h * (c + 1)},
      {spanTop, spanBottom},
      {h * std::min({firstOfSet, a, c}), spanBottom},
      {spanTop, h * (std::max({lastOfSet, a, c}) + 1)},
  }};

  for (const auto& [top, bottom] : intervals) {
    if (bottom <= top) continue;
    const int lo = juce::jmax(0, bottom - visibleHeight);
    const int hi = juce::jmin(top, maxY);
    if (lo <= hi) {
      y = juce::jlimit(lo, hi, y);
      continue;
    }
    const int topAligned = juce::jlimit(0, maxY, top);
    const int bottomAligned = juce::jlimit(0, maxY, bottom - visibleHeight);
    y = std::abs(bottomAligned - y) < std::abs(topAligned - y) ? bottomAligned : topAligned;
    break;
  }

  if (y != viewport->getViewPositionY()) viewport->setViewPosition(viewport->getViewPositionX(), y);
}

void LoquenTableListBox::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) {
  if (forwardingWheel) {
    juce::Component::mouseWheelMove(event, wheel);
    return;
  }
  const juce::ScopedValueSetter<bool> forwarding(forwardingWheel, true);
  viewport->mouseWheelMove(event.getEventRelativeTo(viewport.get()), wheel);
}

LoquenTableListBox::TableScrollBar::TableScrollBar(LoquenTableListBox& ownerBox, bool vertical)
    : juce::ScrollBar(vertical), owner(ownerBox), isVerticalBar(vertical) {
  setAutoHide(false);
}

void LoquenTableListBox::TableScrollBar::mouseWheelMove(const juce::MouseEvent& event,
                                                         const juce::MouseWheelDetails& wheel) {
  // Over the horizontal bar, the enclosing editor's setting may turn a
  // vertical wheel into a horizontal one.
  const juce::MouseWheelDetails adjusted = adjustWheelForHorizontalBar(*this, isVerticalBar, wheel);
  juce::Viewport& view = *owner.viewport;
  if (isVerticalBar && event.mods.isShiftDown() && !owner.horizontalBar->isVisible())
    view.juce::Component::mouseWheelMove(event.getEventRelativeTo(&view), adjusted);
  else
    view.mouseWheelMove(event.getEventRelativeTo(&view), adjusted);
}

}  // namespace loquen

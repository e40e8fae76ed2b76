/*
 * Builds a scrolling table from a header, a viewport holding the rows and two scroll bars that sit
 * outside the viewport. resized() works out which bars are needed, places everything and then
 * brings the bars and row components up to date. Scrolling runs in a circle: a moved bar moves the
 * viewport, and the viewport's change of area shifts the header and updates the bars without
 * notifying them again. Header events lead to a new layout, a content update or a call to the
 * model.
 */
#include "panels/table/loquen_table_list_box.h"

#include "panels/table/loquen_table_list_box_model.h"

namespace loquen {

LoquenTableListBox::LoquenTableListBox(LoquenTableListBoxModel* tableModel)
    : model(tableModel),
      viewport(std::make_unique<Viewport>(*this)),
      content(std::make_unique<ContentComponent>(*this)),
      verticalBar(std::make_unique<TableScrollBar>(*this, true)),
      horizontalBar(std::make_unique<TableScrollBar>(*this, false)) {
  setName("UtteranceTableListBox");
  setWantsKeyboardFocus(true);
  // The viewport's own bars stay hidden, but it may still scroll both ways without them; the
  // table's own bars take their place.
  viewport->setScrollBarsShown(false, false, true, true);
  // False keeps ownership of the content with this class, so the viewport must not delete it.
  viewport->setViewedComponent(content.get(), false);
  // The holder takes no clicks itself but lets its child, the header, receive them.
  headerHolder.setInterceptsMouseClicks(false, true);
  addAndMakeVisible(*viewport);
  addAndMakeVisible(headerHolder);
  addChildComponent(*verticalBar);
  addChildComponent(*horizontalBar);
  verticalBar->addListener(this);
  horizontalBar->addListener(this);
}

LoquenTableListBox::~LoquenTableListBox() {
  if (header != nullptr) header->removeListener(this);
  verticalBar->removeListener(this);
  horizontalBar->removeListener(this);
  // Detaching comes before the bars and the content are freed, because a change of the viewport's
  // area calls back into updateScrollBars(), which uses both.
  viewport->setViewedComponent(nullptr, false);
  rows.clear();
  verticalBar.reset();
  horizontalBar.reset();
  content.reset();
  viewport.reset();
  header.reset();
}

// Takes ownership; null leaves the table without a header. The old header is unregistered and
// removed from its holder before it is deleted, and the closing layout gives the new one its
// bounds.
void LoquenTableListBox::setHeader(std::unique_ptr<LoquenTableHeaderComponent> newHeader) {
  if (header != nullptr) {
    header->removeListener(this);
    headerHolder.removeChildComponent(header.get());
    header.reset();
  }
  header = std::move(newHeader);
  if (header != nullptr) {
    headerHolder.addAndMakeVisible(*header);
    header->addListener(this);
  }
  resized();
}

void LoquenTableListBox::setHeaderHeight(int height) {
  if (height == headerHeight) return;
  headerHeight = height;
  // Passes the new height on to the header itself, where column widths tied to the height read it.
  resized();
}

juce::Viewport& LoquenTableListBox::getViewport() const noexcept { return *viewport; }
juce::ScrollBar& LoquenTableListBox::getVerticalScrollBar() const noexcept { return *verticalBar; }
juce::ScrollBar& LoquenTableListBox::getHorizontalScrollBar() const noexcept { return *horizontalBar; }

juce::Array<int> LoquenTableListBox::getVisibleColumnIds() const {
  juce::Array<int> ids;
  if (header == nullptr) return ids;
  const int count = header->getNumColumns(true);
  for (int i = 0; i < count; ++i) ids.add(header->getColumnIdOfIndex(i, true));
  return ids;
}

// The index counts visible columns only; it is −1 for a hidden or unknown column and when there is
// no header.
int LoquenTableListBox::getVisibleIndexOf(int columnId) const {
  return header != nullptr ? header->getIndexOfColumnId(columnId, true) : -1;
}

juce::String LoquenTableListBox::getColumnKey(int columnId) const {
  return header != nullptr ? header->getColumnKey(columnId) : juce::String();
}

bool LoquenTableListBox::hasFocusInside() const { return hasKeyboardFocus(true); }

// Layout: the header on top, the viewport below it, and the scroll bars
// outside the viewport; a vertical bar narrows the width and may then need
// the horizontal bar.
void LoquenTableListBox::resized() {
  const int headerSpace = header != nullptr ? headerHeight : 0;
  const int top = juce::jmin(getHeight(), headerSpace);
  int availableHeight = getHeight() - top;
  int availableWidth = getWidth();
  const int barWidth = getLookAndFeel().getDefaultScrollbarWidth();
  int columnsWidth = 0;
  if (header != nullptr)
    for (int id : getVisibleColumnIds()) columnsWidth += header->getColumnWidth(id);
  const int rowsHeight = rowHeight * numRows;

  // Each bar takes space from the other axis. Take a 300 by 222 table with a header of 22, bars of
  // 10, columns of 295 and rows of 220: the 200 left is too low, so the vertical bar appears. That
  // leaves a width of 290, less than 295, so the horizontal bar appears too and the viewport
  // becomes 290 by 190.
  const bool needsVertical = (availableHeight - (availableWidth < columnsWidth ? barWidth : 0)) < rowsHeight;
  // The inner minimum keeps the width from going below zero in a very small table; the height is
  // treated the same way.
  if (needsVertical) availableWidth -= juce::jmin(availableWidth, barWidth);
  const bool needsHorizontal = (getWidth() - (needsVertical ? barWidth : 0)) < columnsWidth;
  if (needsHorizontal) availableHeight -= juce::jmin(availableHeight, barWidth);

  viewport->setBounds(0, top, availableWidth, availableHeight);
  const int contentWidth = juce::jmax(columnsWidth, availableWidth);
  if (header != nullptr) {
    headerHolder.setBounds(0, 0, availableWidth, headerSpace);
    // The header is as wide as the content and shifted left by the scroll offset, while its holder
    // clips it to the viewport's width.
    header->setBounds(-viewport->getViewPositionX(), 0, contentWidth, headerSpace);
  }
  // The content is at least as large as the viewport, even with few rows or narrow columns.
  content->setSize(contentWidth, juce::jmax(rowsHeight, availableHeight));

  verticalBar->setVisible(needsVertical);
  verticalBar->setBounds(availableWidth, top, barWidth, availableHeight);
  horizontalBar->setVisible(needsHorizontal);
  horizontalBar->setBounds(0, top + availableHeight, availableWidth, barWidth);

  // Called directly because the viewport reports only changes of its visible area, and the number
  // of rows or the column widths can change without one.
  updateScrollBars();
  updateRowComponents();
}

void LoquenTableListBox::updateScrollBars() {
  verticalBar->setRangeLimits(0.0, juce::jmax(content->getHeight(), 0));
  const auto area = viewport->getViewArea();
  // No notification is sent, as the bar is only following the viewport here and would otherwise
  // call back through scrollBarMoved().
  verticalBar->setCurrentRange(area.getY(), area.getHeight(), juce::dontSendNotification);
  // One step scrolls by one row.
  verticalBar->setSingleStepSize(rowHeight);
  horizontalBar->setRangeLimits(0.0, content->getWidth());
  horizontalBar->setCurrentRange(area.getX(), area.getWidth(), juce::dontSendNotification);
  horizontalBar->setSingleStepSize(20.0);
}

void LoquenTableListBox::paint(juce::Graphics& g) { g.fillAll(findColour(juce::ListBox::backgroundColourId)); }

void LoquenTableListBox::lookAndFeelChanged() { updateContent(); }

void LoquenTableListBox::tableColumnsChanged(juce::TableHeaderComponent*) { updateContent(); }

void LoquenTableListBox::tableColumnsResized(juce::TableHeaderComponent*) {
  // The total width may have changed, so the layout and the need for a horizontal bar are settled
  // before the cells of the rows in use are placed again.
  resized();
  for (RowComponent* row : getUsedRowComponents()) {
    layoutCellsOf(*row);
    row->repaint();
  }
}

void LoquenTableListBox::tableSortOrderChanged(juce::TableHeaderComponent*) {
  if (model == nullptr || header == nullptr) return;
  // getSortColumnId is the first column, in header order, with a sort flag.
  model->sortOrderChanged(header->getSortColumnId(), header->isSortedForwards());
}

void LoquenTableListBox::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) {
  // Bars work in doubles and the viewport in whole pixels. Each bar changes its own axis and keeps
  // the other position as it is.
  const int start = juce::roundToInt(newRangeStart);
  if (bar == verticalBar.get())
    viewport->setViewPosition(viewport->getViewPositionX(), start);
  else if (bar == horizontalBar.get())
    viewport->setViewPosition(start, viewport->getViewPositionY());
}

void LoquenTableListBox::Viewport::visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) {
  // Keeps the titles above their columns: a view starting at x = 40 puts the header at −40. Only x
  // changes, so vertical scrolling leaves the header in place.
  if (auto* header = owner.getHeader())
    header->setBounds(header->getBounds().withX(-newVisibleArea.getX()));
  owner.updateScrollBars();
  owner.updateRowComponents();
}

}  // namespace loquen

// The box's layout (when each scroll bar appears and what it takes from the
// view), the header following the view, recycled row components, cells the
// model takes away, and selection-aware scrolling.

#include "app/panels/table/table_fixture.h"

namespace loquen::test {
namespace {

// The grid's visible columns are 120 + 24 + 60 + 160 = 364 pixels wide.
constexpr int columnsWidth = 364;

struct LayoutCase {
  const char* name;
  int width, rowCount;
  bool vertical, horizontal;
};

TEST(TableLayout, ScrollBarsAppearExactlyWhenNeeded) {
  // Below the header there are 110 pixels, room for exactly five rows. At width 370 a sixth row
  // brings the vertical bar, and what it leaves is less than the 364 pixels the columns need, so
  // the horizontal bar follows. At width 360 the horizontal bar comes first and cuts into the 110
  // pixels, so even five rows need the vertical one.
  const std::vector<LayoutCase> cases = {
      {"everything fits", 420, 5, false, false},
      {"one row too many", 420, 6, true, false},
      {"columns fit exactly", columnsWidth, 5, false, false},
      {"the vertical bar narrows the view until the columns need the horizontal bar", 370, 6, true, true},
      {"the horizontal bar takes rows away from a full view", 360, 5, true, true},
      {"too narrow only", 360, 1, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridModel model(c.rowCount);
    auto box = model.makeBox();
    const int height = 24 + 22 * 5;
    box->setSize(c.width, height);
    const int bar = box->getLookAndFeel().getDefaultScrollbarWidth();
    // With a bar of 6 pixels or less, 370 minus the bar would still hold the 364 pixels of
    // columns, and the case at that width would expect a horizontal bar that is not needed.
    ASSERT_GT(bar, 6) << "the cases assume a bar wider than 6 pixels";
    EXPECT_EQ(box->getVerticalScrollBar().isVisible(), c.vertical);
    EXPECT_EQ(box->getHorizontalScrollBar().isVisible(), c.horizontal);
    const int viewWidth = c.width - (c.vertical ? bar : 0);
    const int viewHeight = height - 24 - (c.horizontal ? bar : 0);
    EXPECT_EQ(box->getViewport().getBounds(), juce::Rectangle<int>(0, 24, viewWidth, viewHeight));
    if (c.vertical) {
      EXPECT_EQ(box->getVerticalScrollBar().getBounds(), juce::Rectangle<int>(viewWidth, 24, bar, viewHeight));
    }
    if (c.horizontal) {
      EXPECT_EQ(box->getHorizontalScrollBar().getBounds(), juce::Rectangle<int>(0, 24 + viewHeight, viewWidth, bar));
    }
    // The header covers the whole view even when the columns are narrower: 420 pixels at width
    // 420, but 364 when the view is 360.
    EXPECT_EQ(box->getHeader()->getWidth(), juce::jmax(columnsWidth, viewWidth));
  }
}

TEST(TableLayout, TheHeaderFollowsTheViewAndTheBarsMoveTheView) {
  GridModel model(30);
  auto box = model.makeBox();
  box->setSize(200, 24 + 110);
  box->getViewport().setViewPosition(50, 44);
  EXPECT_EQ(box->getHeader()->getX(), -50);
  EXPECT_EQ(box->getHorizontalScrollBar().getCurrentRangeStart(), 50.0);
  EXPECT_EQ(box->getVerticalScrollBar().getCurrentRangeStart(), 44.0);
  EXPECT_EQ(box->getVerticalScrollBar().getSingleStepSize(), 22.0);
  // The two fractional positions show rounding to the nearest pixel: 66.4 gives 66 and 10.6 gives
  // 11, where cutting off would give 10. The synchronous notification moves the view before the
  // next line reads it.
  box->getVerticalScrollBar().setCurrentRangeStart(66.4, juce::sendNotificationSync);
  EXPECT_EQ(box->getViewport().getViewPositionY(), 66);
  EXPECT_EQ(box->getViewport().getViewPositionX(), 50);
  box->getHorizontalScrollBar().setCurrentRangeStart(10.6, juce::sendNotificationSync);
  EXPECT_EQ(box->getViewport().getViewPositionX(), 11);
  EXPECT_EQ(box->getHeader()->getX(), -11);
}

using Table = TableFixture;

TEST_F(Table, RowComponentsAreRecycledAndTheAnchorRowKeepsItsOwn) {
  model.rows.resize(100);
  box->updateContent();
  press(1, 1);
  // The column id comes first here and the row second, the other way round from press.
  juce::Component::SafePointer<juce::Component> anchorCell = box->getCellComponent(1, 1);
  ASSERT_NE(anchorCell.getComponent(), nullptr);
  const size_t used = box->getUsedRowComponents().size();
  EXPECT_EQ(used, 5u);

  // Steps of 7 pixels, less than a row, take the view through many partly visible rows. The final
  // position, 22 * 70, is the top edge of row 70, so exactly rows 70 to 74 are in view and the
  // anchor row is the one extra component.
  for (int y = 0; y <= 1500; y += 7) box->getViewport().setViewPosition(0, y);
  box->getViewport().setViewPosition(0, 22 * 70);
  EXPECT_EQ(box->getCellComponent(1, 1), anchorCell.getComponent()) << "the anchor row keeps its cells";
  EXPECT_EQ(box->getUsedRowComponents().size(), used + 1) << "the rows in view plus the anchor row";
  for (int row = 70; row <= 74; ++row) EXPECT_NE(box->getRowComponentForRow(row), nullptr) << row;
}

TEST_F(Table, AModelReturningNoComponentMakesTheBoxDestroyTheOldCell) {
  juce::Component::SafePointer<juce::Component> old = box->getCellComponent(GridModel::name, 0);
  ASSERT_NE(old.getComponent(), nullptr);
  model.returnNoCells = true;
  box->updateContent();
  EXPECT_EQ(old.getComponent(), nullptr);
  EXPECT_EQ(box->getCellComponent(GridModel::name, 0), nullptr);
}

TEST_F(Table, HiddenColumnsLoseTheirCellsAndCellsSitUnderTheirColumns) {
  box->getHeader()->setColumnVisible(GridModel::on, false);
  // The header reports column changes asynchronously. Calling the listener method directly updates
  // the cells without pumping messages.
  box->tableColumnsChanged(box->getHeader());
  EXPECT_EQ(box->getCellComponent(GridModel::on, 0), nullptr);
  auto* go = box->getCellComponent(GridModel::go, 0);
  ASSERT_NE(go, nullptr);
  // With the 24 pixel column hidden, this cell moves up against the first column, to x = 120
  // instead of 144.
  EXPECT_EQ(go->getBounds(), juce::Rectangle<int>(120, 0, 60, 22));
}

struct ScrollCase {
  const char* name;
  std::vector<std::pair<int, juce::ModifierKeys>> presses;  // rows pressed in column 1
  std::vector<int> set;
  int startY, expectedY;
};

// 20 rows of 22 pixels under a view of 100: the view can go from 0 to 340.
TEST(TableScrolling, ScrollToShowSelectionKeepsTheFourIntervalsInView) {
  // Row r covers 22r to 22r + 22. Row 10 ends at 242, so from 0 the view goes to 242 - 100 = 142.
  // Rows 5 to 7 cover 110 to 176 and fit, giving 76. Rows 5 to 9 are 110 pixels tall and do not
  // fit: the choice is 110 or 120, and 110 is nearer to 32, where row 5 alone comes into view.
  const std::vector<ScrollCase> cases = {
      {"the cursor row below the view comes up to the bottom", {{10, {}}}, {10}, 0, 142},
      {"the cursor row above the view goes to the top", {{10, {}}}, {10}, 300, 220},
      {"a row in view does not scroll", {{10, {}}}, {10}, 150, 150},
      {"anchor above cursor, taller than the view: the bottom is nearer", {{2, {}}, {12, shift}}, {2}, 0, 186},
      {"from the end the bottom-aligned position is nearer", {{2, {}}, {12, shift}}, {2}, 340, 186},
      {"anchor below cursor, taller than the view: the top is nearer", {{12, {}}, {2, shift}}, {2}, 0, 44},
      {"the last row of the set joins when it fits", {{5, {}}}, {5, 7}, 0, 76},
      {"a set that does not fit aligns its nearer end", {{5, {}}}, {5, 9}, 0, 110},
      {"the first row of the set joins when it fits", {{5, {}}}, {3, 5}, 300, 66},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridModel model(20);
    auto box = model.makeBox();
    box->setSize(420, 24 + 100);
    for (const auto& [row, mods] : c.presses) box->selectCellsBasedOnModifierKeys(row, 1, mods);
    // The start position is set after the presses, so a scroll they cause cannot change where the
    // case begins.
    box->getViewport().setViewPosition(0, c.startY);
    juce::SparseSet<int> set;
    for (int r : c.set) set.addRange({r, r + 1});
    box->scrollToShowSelection(set);
    EXPECT_EQ(box->getViewport().getViewPositionY(), c.expectedY);
  }
}

TEST(TableScrolling, NothingScrollsWithoutAnchorOrSet) {
  GridModel model(20);
  auto box = model.makeBox();
  box->setSize(420, 24 + 100);
  box->getViewport().setViewPosition(0, 200);
  juce::SparseSet<int> set;
  set.addRange({0, 1});
  box->scrollToShowSelection(set);
  EXPECT_EQ(box->getViewport().getViewPositionY(), 200) << "no anchor";
  // Row 15 starts at 330, out of view from position 0, so a scroll towards the anchor would show.
  box->selectCellsBasedOnModifierKeys(15, 1, {});
  box->getViewport().setViewPosition(0, 0);
  box->scrollToShowSelection({});
  EXPECT_EQ(box->getViewport().getViewPositionY(), 0) << "empty set";
}

}  // namespace
}  // namespace loquen::test

namespace loquen::test {
namespace {

TEST_F(Table, TheHeadersSortChangeReachesTheModel) {
  box->getHeader()->setSortColumnId(GridModel::note, false);
  // The header announces a new sort asynchronously, so the model hears of it while messages are
  // pumped.
  pumpUntil([&] { return model.sortCalls > 0; }, 2000);
  EXPECT_EQ(model.sortColumn, GridModel::note);
  EXPECT_FALSE(model.sortForwards);
  EXPECT_EQ(box->getColumnKey(GridModel::note), "Note");
  EXPECT_EQ(box->getColumnKey(99), "");
}

}  // namespace
}  // namespace loquen::test

// The accessibility objects of the box and its rows, and the wheel over the
// horizontal scroll bar with and without the editor's setting.

#include "app/editor/editor_fixture.h"
#include "app/panels/table/gui/gui_table_fixture.h"

namespace loquen::test {
namespace {

using Accessibility = GuiTableFixture;

// Cells are addressed by position among the visible columns, not by column id, so hiding a column
// shifts those after it.
TEST_F(Accessibility, TheTableHasTheModelsRowsAndTheVisibleColumns) {
  const juce::AccessibilityHandler* table = box->getAccessibilityHandler();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getRole(), juce::AccessibilityRole::table);
  const auto* interface = table->getTableInterface();
  ASSERT_NE(interface, nullptr);
  EXPECT_EQ(interface->getNumRows(), 10);
  EXPECT_EQ(interface->getNumColumns(), 4);
  // Leaves Name, Go and Note. The count is expected to follow the header at once, before
  // updateContent runs.
  box->getHeader()->setColumnVisible(GridModel::on, false);
  EXPECT_EQ(interface->getNumColumns(), 3);
  box->updateContent();

  // Visible index 1 is now the "Go" column.
  const juce::AccessibilityHandler* cellHandler = interface->getCellHandler(2, 1);
  ASSERT_NE(cellHandler, nullptr);
  EXPECT_EQ(&cellHandler->getComponent(), box->getCellComponent(GridModel::go, 2));
  // "Go" has id 3 but now stands second, so its span begins at 1.
  EXPECT_EQ(interface->getColumnSpan(*cellHandler)->begin, 1);
  EXPECT_EQ(interface->getColumnSpan(*cellHandler)->num, 1);
  EXPECT_EQ(interface->getRowSpan(*cellHandler)->begin, 2);
  EXPECT_EQ(interface->getHeaderHandler(), nullptr);
  // The table's own handler belongs to no row, so the span is empty rather than 0.
  EXPECT_FALSE(interface->getRowSpan(*table).hasValue());
}

TEST_F(Accessibility, ShowCellScrollsItsRowIntoView) {
  // The box learns of the 30 added rows only through updateContent; they are blank, which does not
  // matter here.
  model.rows.resize(40);
  box->updateContent();
  box->selectCell(30, GridModel::name);  // the anchor row keeps its component
  // Back to the top, so that showCell has to scroll: row 30 starts at 30 * 22 = 660 pixels, far
  // below a box 200 pixels high.
  box->getViewport().setViewPosition(0, 0);
  const auto* interface = box->getAccessibilityHandler()->getTableInterface();
  const juce::AccessibilityHandler* row = interface->getRowHandler(30);
  ASSERT_NE(row, nullptr);
  interface->showCell(*row);
  const auto view = box->getViewport().getViewArea();
  // The whole row must be in view, from 660 to 682, not just its first pixels.
  EXPECT_LE(view.getY(), 30 * 22);
  EXPECT_GE(view.getBottom(), 31 * 22);
}

TEST_F(Accessibility, RowsReportSelectionStatesAndActions) {
  box->selectCell(1, GridModel::name);
  const auto* interface = box->getAccessibilityHandler()->getTableInterface();
  const juce::AccessibilityHandler* selected = interface->getRowHandler(1);
  const juce::AccessibilityHandler* other = interface->getRowHandler(3);
  ASSERT_NE(selected, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(selected->getRole(), juce::AccessibilityRole::row);
  EXPECT_TRUE(selected->getCurrentState().isSelected());
  EXPECT_TRUE(selected->getCurrentState().isMultiSelectable());
  EXPECT_FALSE(other->getCurrentState().isSelected());
  EXPECT_EQ(selected->getCellInterface()->getTableHandler(), box->getAccessibilityHandler());

  // Toggle adds row 3 and keeps row 1, whereas press below selects row 3 alone.
  EXPECT_TRUE(other->getActions().invoke(juce::AccessibilityActionType::toggle));
  EXPECT_TRUE(box->isRowSelected(3));
  EXPECT_TRUE(box->isRowSelected(1));
  EXPECT_TRUE(other->getActions().invoke(juce::AccessibilityActionType::press));
  EXPECT_EQ(box->getNumSelectedRows(), 1);
  EXPECT_TRUE(box->isRowSelected(3));
}

// The grid inside a child of a real editor, too narrow for its columns.
class Wheel : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Built after the base set-up because the holder needs the editor as its parent.
    box = model.makeBox();
    holder.addAndMakeVisible(*box);
    editor->addAndMakeVisible(holder);
    // Name, Go and Note alone take 120 + 60 + 160 = 340 pixels, more than the 250 here, and 30
    // rows of 22 need 660 against 160. Both directions can therefore scroll, and the tests can
    // tell which one did.
    holder.setBounds(0, 0, 250, 160);
    box->setBounds(holder.getLocalBounds());
    // A precondition for the tests: the wheel event is aimed at this bar.
    ASSERT_TRUE(box->getHorizontalScrollBar().isVisible());
  }
  void TearDown() override {
    // Takes the set-up apart in reverse: the holder leaves the editor and the box goes before the
    // base class tears down its own part.
    editor->removeChildComponent(&holder);
    box.reset();
    EditorFixture::TearDown();
  }
  // One vertical wheel step over the horizontal bar.
  void wheelOverHorizontalBar() {
    juce::ScrollBar& bar = box->getHorizontalScrollBar();
    juce::MouseWheelDetails wheel{};
    // Negative means towards the end. The view starts at 0, so a positive step would have nowhere
    // to go and the tests could not see it.
    wheel.deltaY = -0.5f;
    bar.mouseWheelMove(makeMouseEvent(bar, {20, 5}), wheel);
  }

  GridModel model{30};
  juce::Component holder;
  std::unique_ptr<LoquenTableListBox> box;
};

TEST_F(Wheel, WithTheSettingOnAVerticalWheelOverTheHorizontalBarScrollsSideways) {
  config.setVerticalWheelOnHorizontalScrollbar(true);
  wheelOverHorizontalBar();
  EXPECT_GT(box->getViewport().getViewPositionX(), 0);
  // Checks the other axis too, since a step that moved both ways would pass the first check.
  EXPECT_EQ(box->getViewport().getViewPositionY(), 0);
}

TEST_F(Wheel, WithTheSettingOffItScrollsVertically) {
  config.setVerticalWheelOnHorizontalScrollbar(false);
  wheelOverHorizontalBar();
  EXPECT_EQ(box->getViewport().getViewPositionX(), 0);
  EXPECT_GT(box->getViewport().getViewPositionY(), 0);
}

// With no editor among the bar's parents there is no setting to consult, and the result must match
// the setting being off. The size repeats the fixture's, so both directions have room to scroll.
TEST(WheelWithoutEditor, ScrollsVertically) {
  GridModel model(30);
  auto box = model.makeBox();
  box->setSize(250, 160);
  juce::ScrollBar& bar = box->getHorizontalScrollBar();
  juce::MouseWheelDetails wheel{};
  wheel.deltaY = -0.5f;
  bar.mouseWheelMove(makeMouseEvent(bar, {20, 5}), wheel);
  EXPECT_EQ(box->getViewport().getViewPositionX(), 0);
  EXPECT_GT(box->getViewport().getViewPositionY(), 0);
}

TEST(WheelOnTheBox, GoesToTheViewport) {
  GridModel model(30);
  auto box = model.makeBox();
  box->setSize(480, 160);
  juce::MouseWheelDetails wheel{};
  wheel.deltaY = -0.5f;
  // Sent to the box itself at y 50, below the 24 pixel header, to show that the box hands the
  // wheel on.
  box->mouseWheelMove(makeMouseEvent(*box, {50, 50}), wheel);
  EXPECT_GT(box->getViewport().getViewPositionY(), 0);
}

}  // namespace
}  // namespace loquen::test

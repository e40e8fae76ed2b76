// The entry list in a window: rows with remove buttons, drags through the
// window's peer that reorder entries, removals that keep the selection, and
// refreshes coalesced over bursts of tree changes.

#include <gtest/gtest.h>

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "constants/tree_identifiers.h"
#include "panels/user_dictionary/model/en_user_dictionary.h"
#include "panels/user_dictionary/panel/user_dict_editor.h"

namespace loquen {
namespace {

// The smallest concrete editor: rows painted with their representation.
class ListOnlyEditor : public ValueTreeUserDictEditor {
 public:
  explicit ListOnlyEditor(ValueTreeUserDictionary& dictionary) : ValueTreeUserDictEditor(dictionary, nullptr, nullptr) {
    // The model comes before the selection, because a list without a model has no rows to select.
    listBox.setModel(this);
    listBox.onRemoveRow = [this](int row) { removeRow(row); };
    listBox.selectRow(getNumRows() - 1);
    // The dictionary is held by reference and outlives the editor, so this registration has to be
    // undone in the destructor.
    dictionary.tree.addListener(this);
    setSize(200, 200);
  }
  ~ListOnlyEditor() override {
    // The list box belongs to the base class and is destroyed after this part of the object, so it
    // must let go of the model while the overrides still exist.
    listBox.setModel(nullptr);
    dictionary.tree.removeListener(this);
  }

  // The blank row is counted too, which keeps row numbers equal to child indices.
  int getNumRows() override { return dictionary.tree.getNumChildren(); }
  void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override {
    if (selected) g.fillAll(juce::Colours::orange);
    g.setColour(juce::Colours::black);
    // A row outside the tree gives an invalid child, whose property reads as empty text.
    g.drawText(dictionary.tree.getChild(row)[DictionaryIds::representation].toString(), 4, 0, width - 6, height,
               juce::Justification::centredLeft);
  }
  void selectedRowsChanged(int lastRow) override { shown.add(lastRow); }
  juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override {
    // An empty var tells the JUCE list box not to start a drag. That holds for the blank last row
    // and for a selection of several rows.
    if (rows.size() != 1 || rows[0] == getNumRows() - 1) return {};
    // The description carries the entry's tree and not its row number.
    return juce::var(new ValueTreeObject(dictionary.tree.getChild(rows[0])));
  }
  void resized() override {
    listBoxContainer.setBounds(getLocalBounds());
    // setBounds calls resized only when the size changes, so the explicit call lays out the
    // container in the other case as well.
    listBoxContainer.resized();
  }

  juce::Array<int> shown;
};

juce::StringArray representations(const ValueTreeUserDictionary& dictionary) {
  juce::StringArray out;
  for (const juce::ValueTree& word : dictionary.tree) out.add(word[DictionaryIds::representation].toString());
  return out;
}

class EntryListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dictionary.load(juce::File());
    for (const char* name : {"A", "B", "C"}) {
      // The last child is the blank row. Naming it appends a new blank one, so the three passes
      // fill rows 0, 1 and 2 and leave row 3 blank.
      dictionary.tree.getChild(dictionary.tree.getNumChildren() - 1).setProperty(DictionaryIds::representation, name,
                                                                                nullptr);
    }
    editor = std::make_unique<ListOnlyEditor>(dictionary);
    host = std::make_unique<test::WindowHost>(*editor);
    test::pumpFor(50);
  }
  void TearDown() override {
    // The window shows the editor, so it has to go first.
    host.reset();
    editor.reset();
  }

  juce::ListBox& list() { return editor->getListBox(); }
  // Takes fractions: 3.0 is the boundary above row 3, and 0.5 is the middle of row 0.
  float rowY(float rows) { return rows * static_cast<float>(list().getRowHeight()); }

  // Drags row `from` to the point `toY` of the list through the peer.
  void dragRow(int from, float toY) {
    const juce::Point<float> start(40.0f, rowY(static_cast<float>(from) + 0.5f));
    mouse.move(list(), start);
    mouse.press(list(), start);
    // The way is cut into ten moves with the message loop running in between, so the drag can
    // start and follow. From row 0 to boundary 3 a move covers (3.0 - 0.5) / 10 = 0.25 rows.
    for (int step = 1; step <= 10; ++step) {
      mouse.drag(list(), {40.0f, start.y + (toY - start.y) * static_cast<float>(step) / 10.0f});
      test::pumpFor(10);
    }
    mouse.release(list(), {40.0f, toY});
    // JUCE removes the drag image on its own timer; the next drag waits for it.
    EXPECT_TRUE(test::pumpUntil([this] { return !editor->getListBoxContainer().isDragAndDropActive(); }, 3000));
    test::pumpFor(20);
  }

  // One driver for the whole test: its event times keep increasing.
  test::MouseDriver mouse;
  EnUserDictionary dictionary;
  std::unique_ptr<ListOnlyEditor> editor;
  std::unique_ptr<test::WindowHost> host;
};

TEST_F(EntryListTest, RowsHaveRemoveButtonsExceptTheBlankOne) {
  // The list has components just for rows on screen, so the four rows must fit before they are
  // looked up.
  ASSERT_EQ(list().getNumRowsOnScreen() >= 4, true);
  for (int row = 0; row < 4; ++row) {
    auto* component = dynamic_cast<UserDictEditor::ListBox::RowComponent*>(list().getComponentForRowNumber(row));
    ASSERT_NE(component, nullptr) << row;
    EXPECT_EQ(component->getRemoveButton().isVisible(), row < 3) << row;
    EXPECT_FALSE(component->getRemoveButton().getWantsKeyboardFocus());
    EXPECT_EQ(component->getRemoveButton().getWidth(), list().getRowHeight());
  }
  test::writeSnapshot(*editor, "entry_list", "user_dictionary");
}

TEST_F(EntryListTest, ADragReordersEntriesAndTheBlankRowStaysLast) {
  // A to the boundary between C and the blank row.
  dragRow(0, rowY(3.0f));
  // A is dropped at boundary 3 but ends at index 2, since taking it out moves B and C up by one.
  EXPECT_EQ(representations(dictionary).joinIntoString(","), juce::StringArray({"B", "C", "A", ""}).joinIntoString(","));
  EXPECT_EQ(list().getSelectedRow(), 2);
  // To its own boundaries: nothing changes.
  dragRow(2, rowY(2.0f));
  dragRow(2, rowY(3.0f));
  EXPECT_EQ(representations(dictionary).joinIntoString(","), juce::StringArray({"B", "C", "A", ""}).joinIntoString(","));
  // Below the last row: above the blank row, never below it.
  dragRow(0, rowY(5.5f));
  EXPECT_EQ(representations(dictionary).joinIntoString(","), juce::StringArray({"C", "A", "B", ""}).joinIntoString(","));
  // The blank row cannot be dragged.
  dragRow(3, rowY(0.0f));
  EXPECT_EQ(representations(dictionary).joinIntoString(","), juce::StringArray({"C", "A", "B", ""}).joinIntoString(","));
  // The press still selects the blank row, although no drag starts from it.
  EXPECT_EQ(list().getSelectedRow(), 3);
}

TEST_F(EntryListTest, TheMarkerStandsAboveTheBlankRowBelowTheLastRow) {
  // The steps are written out instead of calling dragRow, because the marker has to be examined
  // while the button is still down.
  const juce::Point<float> start(40.0f, rowY(0.5f));
  mouse.move(list(), start);
  mouse.press(list(), start);
  for (int step = 1; step <= 10; ++step) {
    mouse.drag(list(), {40.0f, start.y + (rowY(6.0f) - start.y) * static_cast<float>(step) / 10.0f});
    test::pumpFor(10);
  }
  auto* listBox = &editor->getListBox();
  auto* marker = listBox->getInsertPointHighlight();
  ASSERT_NE(marker, nullptr);
  // The pointer is at 6.0 rows, yet the marker stays at 3.0, the boundary between C and the blank
  // row.
  EXPECT_EQ(marker->getBounds().getCentreY(), static_cast<int>(rowY(3.0f)));
  test::writeSnapshot(*editor, "entry_list_drag_marker", "user_dictionary");
  mouse.release(list(), {40.0f, rowY(6.0f)});
  test::pumpFor(50);
  // The marker is asked for again, because the pointer taken during the drag may no longer be
  // valid after the release.
  EXPECT_EQ(listBox->getInsertPointHighlight(), nullptr);
}

TEST_F(EntryListTest, RemovingRowsKeepsTheSelectedEntry) {
  list().selectRow(2);  // C
  test::pumpFor(20);
  auto* first = dynamic_cast<UserDictEditor::ListBox::RowComponent*>(list().getComponentForRowNumber(0));
  ASSERT_NE(first, nullptr);
  // The button's bounds are relative to its row, and the click is sent to the row, so the point
  // needs no conversion.
  const auto centre = first->getRemoveButton().getBounds().getCentre().toFloat();
  mouse.click(*first, centre);
  test::pumpFor(50);
  EXPECT_EQ(representations(dictionary).joinIntoString(","), juce::StringArray({"B", "C", ""}).joinIntoString(","));
  // C was in row 2 and moves up to row 1 when A goes, so the selected index has to change with it.
  EXPECT_EQ(list().getSelectedRow(), 1);
  // Removing the selected row: the selection stays on the index, the next entry.
  editor->removeRow(1);
  test::pumpFor(50);
  EXPECT_EQ(representations(dictionary).joinIntoString(","), juce::StringArray({"B", ""}).joinIntoString(","));
  // With C gone, index 1 is the blank row.
  EXPECT_EQ(list().getSelectedRow(), 1);
}

TEST_F(EntryListTest, ABurstOfTreeChangesRefreshesOnce) {
  // Refreshes still pending from the set-up must finish first, or they would be counted with the
  // burst.
  test::pumpFor(50);
  const int before = editor->getListRefreshCount();
  // The values 0 to 9 all differ, because setting an equal value sends no change. The loop does
  // not pump, so the ten changes are made before a refresh can run.
  for (int i = 0; i < 10; ++i) dictionary.tree.getChild(0).setProperty(DictionaryIds::pronunciation, juce::String(i), nullptr);
  test::pumpFor(100);
  EXPECT_EQ(editor->getListRefreshCount(), before + 1);
}

}  // namespace
}  // namespace loquen

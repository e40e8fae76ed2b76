// The table header: columns from definitions, the one-line layout text
// written and read back, "Reset Columns", and renaming on a language switch.

#include <gtest/gtest.h>

#include "app/support/app_test_support.h"
#include "translations/translations.h"
#include "panels/table/loquen_table_header_component.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

using H = juce::TableHeaderComponent;
constexpr int usual = H::visible | H::resizable | H::draggable | H::appearsOnColumnMenu;

// Each definition gives the title first and the layout key second, then width, minimum, maximum
// and flags. Column ids count from 1 in this order, so Track is 1 and the column titled Sentence,
// with the key Text, is 2.
std::vector<LoquenTableHeaderComponent::ColumnDefinition> trackAndText() {
  return {{"Track", "Track", 100, 20, -1, usual | H::sortable}, {"Sentence", "Text", 350, 20, -1, usual}};
}

struct Header : ::testing::Test {
  explicit Header(std::vector<LoquenTableHeaderComponent::ColumnDefinition> definitions = trackAndText())
      : header(std::move(definitions)) {
    header.setSize(600, 24);
    header.resetColumns();
  }
  // Passing false counts hidden columns too, so the result is the full order and not just what is
  // on screen.
  juce::Array<int> order() const {
    juce::Array<int> ids;
    for (int i = 0; i < header.getNumColumns(false); ++i) ids.add(header.getColumnIdOfIndex(i, false));
    return ids;
  }
  LoquenTableHeaderComponent header;
};

TEST_F(Header, WritesTheDocumentedExampleExactly) {
  // A hidden column stays in the text with its width, so showing it again later can bring back the
  // 350 pixels.
  header.setColumnVisible(2, false);
  header.setSortColumnId(1, true);
  EXPECT_EQ(header.toLayoutString(),
            "<TABLELAYOUT sortedCol=\"Track\" sortForward=\"1\"><COLUMN id=\"Track\" visible=\"1\" width=\"100\"/>"
            "<COLUMN id=\"Text\" visible=\"0\" width=\"350\"/></TABLELAYOUT>");
}

TEST_F(Header, WithoutSortTheTextHasNoSortedColumnButSortsForward) {
  const juce::String text = header.toLayoutString();
  EXPECT_FALSE(text.contains("sortedCol"));
  EXPECT_TRUE(text.contains("sortForward=\"1\""));
}

TEST_F(Header, XmllintAcceptsTheText) {
  PLLOQUEN2_REQUIRE_TOOL("xmllint");
  header.setSortColumnId(1, false);
  const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("layout", ".xml");
  ASSERT_TRUE(file.replaceWithText(header.toLayoutString()));
  const auto result = plloquen2::test::RunCommand("xmllint --noout '" + file.getFullPathName().toStdString() + "'");
  // The file is removed before the exit code is checked, so a failed check leaves nothing behind
  // in the temporary directory.
  file.deleteFile();
  EXPECT_EQ(result.exitCode, 0);
}

TEST_F(Header, ReadingBackRestoresOrderVisibilityWidthsAndSort) {
  header.moveColumn(2, 0);
  header.setColumnWidth(1, 77);
  header.setColumnVisible(1, false);
  header.setSortColumnId(1, false);
  const juce::String saved = header.toLayoutString();

  // The second header starts from the plain definitions and shares nothing with the first but the
  // saved text. Whatever differs from the definitions afterwards must have come through that text.
  LoquenTableHeaderComponent other(trackAndText());
  other.setSize(600, 24);
  other.resetColumns();
  other.restoreFromLayoutString(saved);
  EXPECT_EQ(other.toLayoutString(), saved);
  EXPECT_EQ(other.getColumnIdOfIndex(0, false), 2);
  EXPECT_FALSE(other.isColumnVisible(1));
  EXPECT_EQ(other.getColumnWidth(1), 77);
  EXPECT_EQ(other.getSortColumnId(), 1);
  EXPECT_FALSE(other.isSortedForwards());
}

TEST_F(Header, ForeignOrDamagedTextsChangeNothing) {
  header.setSortColumnId(1, true);
  const juce::String before = header.toLayoutString();
  // The third text is well formed and names a known column, so a reader that ignored the root tag
  // would hide Text and narrow it to 50. The last one has the right root but breaks off inside an
  // element. The sort set above would show a reader that clears state before it has parsed the
  // text.
  for (const char* text : {"", "not xml", "<OTHER><COLUMN id=\"Text\" visible=\"0\" width=\"50\"/></OTHER>",
                           "<TABLELAYOUT><COLUMN id=\"Text\""}) {
    header.restoreFromLayoutString(text);
    EXPECT_EQ(header.toLayoutString(), before) << text;
  }
}

struct ThreeColumns : Header {
  ThreeColumns()
      : Header({{"A", "a", 50, 20, -1, usual}, {"B", "b", 60, 20, -1, usual}, {"C", "c", 70, 20, -1, usual}}) {}
};

TEST_F(ThreeColumns, UnknownKeysAreSkippedWithoutAdvancingAndUnnamedColumnsKeepTheirState) {
  header.setColumnWidth(2, 99);
  // The first two entries match no column and use up no position. So c goes to index 0 and a to
  // index 1, which leaves b, not named here, at the end: 3, 1, 2. The width "x" reads as 0 and is
  // raised to the minimum of 20, while b keeps its 99.
  header.restoreFromLayoutString(
      "<TABLELAYOUT><COLUMN id=\"gone\" visible=\"1\" width=\"10\"/><COLUMN id=\"\" width=\"10\"/>"
      "<COLUMN id=\"c\" visible=\"1\" width=\"40\"/><COLUMN id=\"a\" visible=\"0\" width=\"x\"/></TABLELAYOUT>");
  EXPECT_EQ(order(), juce::Array<int>({3, 1, 2}));
  EXPECT_EQ(header.getColumnWidth(3), 40);
  EXPECT_FALSE(header.isColumnVisible(1));
  EXPECT_EQ(header.getColumnWidth(1), 20) << "a width that is no number falls to the minimum";
  EXPECT_TRUE(header.isColumnVisible(2));
  EXPECT_EQ(header.getColumnWidth(2), 99);
}

TEST_F(ThreeColumns, SortedColumnWithoutDirectionSortsForwards) {
  header.restoreFromLayoutString("<TABLELAYOUT sortedCol=\"b\"/>");
  EXPECT_EQ(header.getSortColumnId(), 2);
  EXPECT_TRUE(header.isSortedForwards());
  header.restoreFromLayoutString("<TABLELAYOUT sortedCol=\"nothing\"/>");
  EXPECT_EQ(header.getSortColumnId(), 2) << "an unknown sort key keeps the sort";
}

TEST_F(ThreeColumns, ResetColumnsRestoresTheDefinitions) {
  // Order, visibility, width and sort are each changed once, so that a reset which forgets one of
  // them fails. A sort column id of 0 means that no column is sorted.
  header.moveColumn(1, 2);
  header.setColumnVisible(2, false);
  header.setColumnWidth(3, 150);
  header.setSortColumnId(3, false);
  header.resetColumns();
  EXPECT_EQ(order(), juce::Array<int>({1, 2, 3}));
  EXPECT_TRUE(header.isColumnVisible(2));
  EXPECT_EQ(header.getColumnWidth(3), 70);
  EXPECT_EQ(header.getSortColumnId(), 0);
}

TEST_F(ThreeColumns, TheMenuEndsWithResetColumnsWhichResets) {
  // The hidden column must still be listed, since the menu is where a user can show it again.
  header.setColumnVisible(1, false);
  juce::PopupMenu menu;
  header.addMenuItems(menu, 1);
  juce::PopupMenu::MenuItemIterator it(menu);
  juce::Array<int> ids;
  juce::String last;
  while (it.next())
    if (!it.getItem().isSeparator) {
      ids.add(it.getItem().itemID);
      last = it.getItem().text;
    }
  EXPECT_EQ(ids, juce::Array<int>({1, 2, 3, LoquenTableHeaderComponent::resetColumnsMenuItemId}));
  EXPECT_EQ(last, "Reset Columns");
  header.reactToMenuItem(LoquenTableHeaderComponent::resetColumnsMenuItemId, 1);
  EXPECT_TRUE(header.isColumnVisible(1));
}

TEST(HeaderWidths, MinusTwoMeansAsWideAsTheHeaderIsTall) {
  LoquenTableHeaderComponent header({{"Play", "Play", -2, -2, -2, usual}, {"Sentence", "Text", 200, 20, -1, usual}});
  // The size is set before the reset, so the height of 24 is known when the widths are worked out.
  header.setSize(400, 24);
  header.resetColumns();
  EXPECT_EQ(header.getColumnWidth(1), 24);
  header.setColumnWidth(1, 100);
  EXPECT_EQ(header.getColumnWidth(1), 24) << "its limits are the header height too";
}

TEST_F(Header, ALanguageSwitchRenamesTitlesOnly) {
  header.moveColumn(2, 0);
  header.setColumnWidth(1, 90);
  // The layout is taken after the move and the resize, so that rebuilding the columns from their
  // definitions on a language switch would show as a difference. The text holds keys and not
  // titles, which is why it can stay equal across languages.
  const juce::String layout = header.toLayoutString();
  installTranslations("ja");
  // Installing a language does not by itself tell the header. The look-and-feel change is what
  // makes it read its titles again, so one follows each installation.
  header.sendLookAndFeelChange();
  const juce::String japanese = header.getColumnName(2);
  installTranslations("en");
  header.sendLookAndFeelChange();
  EXPECT_NE(japanese, "Sentence");
  EXPECT_EQ(header.getColumnName(2), "Sentence");
  EXPECT_EQ(header.toLayoutString(), layout);
}

TEST_F(Header, TakesItsColoursFromTheLookAndFeelIds) {
  juce::LookAndFeel_V4 look;
  look.setColour(1187, juce::Colours::red);
  look.setColour(1188, juce::Colours::green);
  header.setLookAndFeel(&look);
  EXPECT_EQ(header.findColour(H::textColourId), juce::Colours::red);
  EXPECT_EQ(header.findColour(H::backgroundColourId), juce::Colours::green);
  // The look is local to this test while the header lives on in the fixture, so it must be
  // detached before it is destroyed.
  header.setLookAndFeel(nullptr);
  EXPECT_TRUE(header.shouldDrawColumnHeader(1));
  EXPECT_FLOAT_EQ(header.getColumnHeaderFont().getHeight(), 18.0f);
}

}  // namespace
}  // namespace loquen::test

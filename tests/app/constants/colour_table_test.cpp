// The look-and-feel colour table: its records in application order, grouped
// by colour pair as the table is specified, its derived colours, and its
// application to a look-and-feel in both themes.

#include "constants/colour_table.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace juce;

// Holds a second, independently arranged copy of the colour table and compares the real one with
// it. One test checks the sequence of ids, the next looks up each record's dark and light colours
// in the groups, and the last applies the table to a look-and-feel, first dark and then light. A
// changed colour has to be changed in the groups too, and an added record needs a place in the
// groups, in the expected order and in the count of 85.
struct Group {
  // Both colours are written alpha first, so 0x80eb7f00 is the orange of 0xffeb7f00 at about half
  // opacity.
  uint32 dark;
  uint32 light;
  // Mixes the table's own ids, the plain numbers 0 to 33, with JUCE's colour ids. An id may stand
  // in one group only.
  std::vector<int> ids;
};

// Every record of the table, grouped by its colour pair.
const std::vector<Group>& groups() {
  // Built on the first call and kept, so the returned reference stays valid. Groups are told apart
  // by the whole pair: dark 0xff505050 occurs in three groups because their light colours differ.
  static const std::vector<Group> all{
      {0xffeb7f00, 0xfff8960a,
       {0, 1, Slider::thumbColourId, Slider::textBoxHighlightColourId, ScrollBar::thumbColourId,
        TextButton::buttonOnColourId, PopupMenu::highlightedBackgroundColourId, TextEditor::highlightColourId}},
      {0xffda2a2a, 0xffda2a2a, {2}},
      {0xffc048c0, 0xffc048c0, {3}},
      {0xff7a40ff, 0xff7a40ff, {4}},
      {0xff3a56ff, 0xff3a56ff, {5}},
      {0xff1dc0c0, 0xff1dc0c0, {6}},
      {0xff2c8be0, 0xff2c8be0, {7}},
      {0xff21d57d, 0xff21d57d, {8}},
      {0xff9ee228, 0xff9ee228, {9}},
      {0xff5b4c7c, 0xff947bca, {10}},
      {0xff4a527c, 0xff7b84ca, {11}},
      {0xff436c6c, 0xff6fafb0, {12}},
      {0xff44715b, 0xff71b796, {13}},
      {0xff647546, 0xffa3bc74, {14}},
      {0x80eb7f00, 0x80f8960a,
       {Slider::trackColourId, ProgressBar::foregroundColourId, TreeView::selectedItemBackgroundColourId}},
      {0xff505050, 0xffa6a3a6, {18, Slider::backgroundColourId, TextButton::buttonColourId}},
      {0xff282830, 0xfffafafa,
       {15, Slider::textBoxBackgroundColourId, PopupMenu::backgroundColourId, TabbedComponent::backgroundColourId,
        TooltipWindow::backgroundColourId, ResizableWindow::backgroundColourId, BubbleComponent::backgroundColourId,
        AlertWindow::backgroundColourId, ProgressBar::backgroundColourId,
        BooleanPropertyComponent::backgroundColourId}},
      {0xffffffff, 0xff000000,
       {Slider::textBoxTextColourId, TextButton::textColourOffId, TextButton::textColourOnId, ComboBox::textColourId,
        ComboBox::arrowColourId, PopupMenu::textColourId, PopupMenu::highlightedTextColourId,
        PopupMenu::headerTextColourId, Label::textColourId, Label::textWhenEditingColourId,
        TooltipWindow::textColourId, DocumentWindow::textColourId, TextEditor::textColourId,
        AlertWindow::textColourId, ToggleButton::textColourId, ToggleButton::tickColourId, ListBox::textColourId,
        PropertyComponent::labelTextColourId}},
      {0xff02020a, 0xffc7cdde, {16}},
      {0xff6b6b70, 0xff9ea2aa, {17}},
      {0xff303038, 0xffdee3ef, {19, TextEditor::backgroundColourId}},
      {0xff606060, 0xff5e6a8c,
       {20, AlertWindow::outlineColourId, ListBox::outlineColourId, BooleanPropertyComponent::outlineColourId}},
      {0xff505050, 0xff818daf, {21}},
      {0xff393939, 0xffabb3c9, {22}},
      {0xff505050, 0xffbfbdbf, {ComboBox::backgroundColourId, ListBox::backgroundColourId}},
      {0x00000000, 0x00000000, {ComboBox::outlineColourId}},
      {0xfff17100, 0xfff8960a, {23}},
      {0xffffa61b, 0xffffbd20, {24}},
      {0xffffd400, 0xffffd400, {25}},
      {0xffffff00, 0xffffff00, {26}},
      {0xffb6b6b6, 0xfffafafa, {27}},
      {0xffa81417, 0xfffd0b0b, {28}},
      {0xff663d7f, 0xffefa2c2, {29}},
      {0xffbfb511, 0xffeb6202, {30}},
      {0xffb8540f, 0xfff19d11, {31}},
      {0xf2ffffff, 0xcc000000, {32}},
      {0x00ffffff, 0x00000000, {TooltipWindow::outlineColourId}},
      {0xffffffff, 0xff505050, {33}},
      {0xff000000, 0xffffffff, {TextEditor::highlightedTextColourId}},
      {0x80ffffff, 0x80000000, {ToggleButton::tickDisabledColourId}},
      {0x0dffffff, 0x0d000000, {TreeView::evenItemsColourId}},
      {0xff9999ff, 0xff000065, {HyperlinkButton::textColourId}},
      {0xff36363d, 0xffe3e3e3, {PropertyComponent::backgroundColourId}},
  };
  return all;
}

TEST(ColourTable, RecordsAreInApplicationOrder) {
  // The sequence is built in runs: 15 plain ids, 7 of JUCE's, 8 plain, 14 of JUCE's, 10 plain, and
  // a last run of 31 that has the plain id 33 among JUCE's. Together that makes 85.
  std::vector<int> expected;
  for (int id = 0; id <= 14; ++id) expected.push_back(id);
  // The element type has to be spelled out, because the ids come from the separate enums of
  // several JUCE classes and a bare braced list would have no common type to deduce.
  for (int id : std::initializer_list<int>{Slider::thumbColourId, Slider::trackColourId, Slider::backgroundColourId,
                 Slider::textBoxBackgroundColourId, Slider::textBoxHighlightColourId, Slider::textBoxTextColourId,
                 ScrollBar::thumbColourId})
    expected.push_back(id);
  for (int id = 15; id <= 22; ++id) expected.push_back(id);
  for (int id : std::initializer_list<int>{TextButton::buttonOnColourId, TextButton::buttonColourId, TextButton::textColourOffId,
                 TextButton::textColourOnId, ComboBox::backgroundColourId, ComboBox::textColourId,
                 ComboBox::arrowColourId, ComboBox::outlineColourId, PopupMenu::backgroundColourId,
                 PopupMenu::highlightedBackgroundColourId, PopupMenu::textColourId,
                 PopupMenu::highlightedTextColourId, PopupMenu::headerTextColourId,
                 TabbedComponent::backgroundColourId})
    expected.push_back(id);
  for (int id = 23; id <= 32; ++id) expected.push_back(id);
  for (int id : std::initializer_list<int>{Label::textColourId, Label::textWhenEditingColourId, TooltipWindow::backgroundColourId,
                 TooltipWindow::textColourId, TooltipWindow::outlineColourId, 33,
                 ResizableWindow::backgroundColourId, DocumentWindow::textColourId, TextEditor::backgroundColourId,
                 TextEditor::highlightColourId, TextEditor::highlightedTextColourId, TextEditor::textColourId,
                 BubbleComponent::backgroundColourId, AlertWindow::backgroundColourId, AlertWindow::textColourId,
                 AlertWindow::outlineColourId, ToggleButton::textColourId, ToggleButton::tickColourId,
                 ToggleButton::tickDisabledColourId, ProgressBar::backgroundColourId,
                 ProgressBar::foregroundColourId, TreeView::selectedItemBackgroundColourId,
                 TreeView::evenItemsColourId, HyperlinkButton::textColourId, ListBox::backgroundColourId,
                 ListBox::textColourId, ListBox::outlineColourId, BooleanPropertyComponent::backgroundColourId,
                 BooleanPropertyComponent::outlineColourId, PropertyComponent::labelTextColourId,
                 PropertyComponent::backgroundColourId})
    expected.push_back(id);

  const auto& table = loquen::getColourTable();
  // Both sizes are settled before the loop, which indexes the expected ids by the table's size.
  ASSERT_EQ(table.size(), 85);
  ASSERT_EQ(expected.size(), 85u);
  // Only the ids are compared here; the colours are left to the next test.
  for (int i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].colourId, expected[static_cast<std::size_t>(i)]) << i;
}

TEST(ColourTable, EveryRecordHoldsItsGroupsColours) {
  // Turns the groups around into a lookup from id to its dark and light colour.
  std::map<int, std::pair<uint32, uint32>> pairs;
  // The second member of emplace's result is false when the id is already there, so an id listed
  // in two groups is reported instead of silently keeping its first colours.
  for (const auto& group : groups())
    for (int id : group.ids) EXPECT_TRUE(pairs.emplace(id, std::make_pair(group.dark, group.light)).second) << id;
  ASSERT_EQ(pairs.size(), 85u);
  for (const auto& record : loquen::getColourTable()) {
    // An id that no group lists makes at() throw, which fails the test.
    const auto& pair = pairs.at(record.colourId);
    // The message gives the id in hex, the form in which JUCE's headers write their colour ids.
    EXPECT_EQ(record.dark.getARGB(), pair.first) << String::toHexString(record.colourId);
    EXPECT_EQ(record.light.getARGB(), pair.second) << String::toHexString(record.colourId);
  }
}

TEST(ColourTable, ThemeSwitchLeavesEveryIdAtTheNewThemesColour) {
  // The same object serves both themes, so the second call must overwrite everything the first one
  // set. A record skipped by the switch would still show its dark colour, which the light loop
  // notices wherever the two colours differ.
  LookAndFeel_V4 lookAndFeel;
  // The flag chooses the column: true applies the dark colours, false the light ones.
  loquen::applyColourTable(lookAndFeel, true);
  for (const auto& record : loquen::getColourTable()) EXPECT_EQ(lookAndFeel.findColour(record.colourId), record.dark);
  loquen::applyColourTable(lookAndFeel, false);
  for (const auto& record : loquen::getColourTable())
    EXPECT_EQ(lookAndFeel.findColour(record.colourId), record.light) << String::toHexString(record.colourId);
  // These outlines must stay invisible. The tooltip's dark colour is 0x00ffffff and its light one
  // 0x00000000, so it is the alpha that has to be 0, whatever the other channels hold.
  EXPECT_EQ(lookAndFeel.findColour(ComboBox::outlineColourId).getAlpha(), 0);
  EXPECT_EQ(lookAndFeel.findColour(TooltipWindow::outlineColourId).getAlpha(), 0);
}

}  // namespace

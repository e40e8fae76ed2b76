// The accent-row building blocks driven through the window's peer: focus by
// any click, the colours of each state (probe colours per colour id), the
// fallbacks under another look-and-feel, the command rules against the real
// main editor, cursors, swallowed wheels and the stress tooltip.

#include "app/panels/accent_editors/blocks/accent_block_fixture.h"

namespace loquen::test {
namespace {

using Probe = TestLookAndFeel;

// Hover is read from the pointer of the X server, so the pointer moves there
// too before the event goes through the peer.
void hover(MouseDriver& mouse, juce::Component& component, juce::Point<float> position) {
  juce::Desktop::setMousePosition(component.localPointToGlobal(position.roundToInt()));
  mouse.move(component, position);
  pumpFor(20);
}

// JUCE's own focus-on-click is expected to be off for these items, so the focus seen after a press
// must come from the items themselves.
TEST_F(AccentBlockFixture, AClickWithAnyButtonGivesTheItemTheFocus) {
  juce::Component* items[] = {&splitter, &joiner, &pause, &mora, &stress};
  const juce::ModifierKeys buttons[] = {juce::ModifierKeys::leftButtonModifier,
                                        juce::ModifierKeys::rightButtonModifier,
                                        juce::ModifierKeys::middleButtonModifier};
  for (auto* item : items) {
    EXPECT_TRUE(item->getWantsKeyboardFocus());
    EXPECT_FALSE(item->getMouseClickGrabsKeyboardFocus());
    for (const auto& button : buttons) {
      SCOPED_TRACE(item->getName() + " " + juce::String(button.getRawFlags()));
      // Moves the focus away first; otherwise an item still focused from the previous button would
      // pass without reacting.
      ASSERT_TRUE(focus(text));
      const auto centre = item->getLocalBounds().getCentre().toFloat();
      mouse.press(*item, centre, button);
      EXPECT_TRUE(item->hasKeyboardFocus(false));
      mouse.release(*item, centre);
      // Releasing the right button can open a command menu, which must not stay open for the next
      // press.
      juce::PopupMenu::dismissAllActiveMenus();
      pumpFor(20);
    }
  }
  // Gaining and losing the focus repaint the item.
  for (const bool gain : {true, false}) {
    // The count is taken before the focus moves, because the repaint only arrives later through
    // the message loop. The second pass focuses the text editor, so there the splitter is
    // repainted for losing the focus.
    const int before = splitter.paints;
    ASSERT_TRUE(focus(gain ? static_cast<juce::Component&>(splitter) : text));
    EXPECT_TRUE(pumpUntil([&] { return splitter.paints > before; }, 2000)) << gain;
  }
  const int before = mora.paints;
  ASSERT_TRUE(focus(mora));
  EXPECT_TRUE(pumpUntil([&] { return mora.paints > before; }, 2000));
}

TEST_F(AccentBlockFixture, EachStateHasItsColour) {
  hover(mouse, row, {295, 30});  // the mouse away from every item
  const auto at = [&](juce::Component& item) { return centreColour(item); };
  // The middle of the mora label may be covered by its glyph, so its background is sampled 3
  // pixels in from the left edge instead.
  const auto moraColour = [&] {
    const juce::Image image = row.createComponentSnapshot(row.getLocalBounds(), true, 1.0f);
    return image.getPixelAt(mora.getX() + 3, mora.getBounds().getCentreY());  // beside the text
  };
  EXPECT_EQ(at(splitter), Probe::probeColour(1061));
  EXPECT_EQ(at(joiner), Probe::probeColour(1058));
  EXPECT_EQ(at(pause), Probe::probeColour(1055));
  // The plain boundary component is expected to share the joiner's normal colour.
  EXPECT_EQ(at(inserter), Probe::probeColour(1058));
  EXPECT_EQ(moraColour(), Probe::probeColour(1045));

  // The splitter stays edited for the rest of the test, so the later checks also show that the
  // highlighted and disabled colours win over the edited one.
  splitter.edited = true;
  EXPECT_EQ(at(splitter), Probe::probeColour(1062));
  mora.marked = true;
  EXPECT_EQ(moraColour(), Probe::probeColour(1051));
  mora.marked = false;

  // Keyboard focus highlights a handle and a pause mark, not a label.
  for (auto* item : std::initializer_list<juce::Component*>{&splitter, &joiner, &pause, &mora}) {
    ASSERT_TRUE(focus(*item));
  }
  ASSERT_TRUE(focus(splitter));
  EXPECT_EQ(at(splitter), Probe::probeColour(1063));
  ASSERT_TRUE(focus(joiner));
  EXPECT_EQ(at(joiner), Probe::probeColour(1059));
  ASSERT_TRUE(focus(pause));
  EXPECT_EQ(at(pause), Probe::probeColour(1056));
  ASSERT_TRUE(focus(mora));
  // The focused label keeps its normal colour 1045, unlike the handles and the pause mark.
  EXPECT_EQ(moraColour(), Probe::probeColour(1045));

  // The mouse over an item.
  hover(mouse, mora, mora.getLocalBounds().getCentre().toFloat());
  EXPECT_EQ(moraColour(), Probe::probeColour(1052));
  hover(mouse, joiner, joiner.getLocalBounds().getCentre().toFloat());
  EXPECT_EQ(at(joiner), Probe::probeColour(1059));
  hover(mouse, row, {295, 30});

  // A disabled row disables its items.
  row.setEnabled(false);
  // The splitter is still edited here, yet the disabled colour is expected.
  EXPECT_EQ(at(splitter), Probe::probeColour(1064));
  EXPECT_EQ(at(joiner), Probe::probeColour(1060));
  EXPECT_EQ(at(pause), Probe::probeColour(1057));
  EXPECT_EQ(moraColour(), Probe::probeColour(1053));
  row.setEnabled(true);
}

TEST_F(AccentBlockFixture, AnotherLookAndFeelHidesTheHandlesAndShowsPlainLabels) {
  juce::LookAndFeel_V4 other;
  // The items have no look-and-feel of their own, so they take the row's.
  row.setLookAndFeel(&other);
  for (auto* item : std::initializer_list<juce::Component*>{&splitter, &joiner, &pause, &inserter})
    EXPECT_EQ(centreColour(*item), TestRow::background);

  // A stock label with the same text, font, justification and bounds is the reference, and the
  // mora label has to match it pixel by pixel.
  juce::Label plain({}, mora.getText());
  plain.setJustificationType(mora.getJustificationType());
  plain.setFont(mora.getFont());
  plain.setBounds(mora.getLocalBounds());
  plain.setLookAndFeel(&other);
  const juce::Image mine = mora.createComponentSnapshot(mora.getLocalBounds(), false, 1.0f);
  const juce::Image reference = plain.createComponentSnapshot(plain.getLocalBounds(), false, 1.0f);
  int differing = 0, inked = 0;
  for (int y = 0; y < mine.getHeight(); ++y)
    for (int x = 0; x < mine.getWidth(); ++x) {
      if (mine.getPixelAt(x, y) != reference.getPixelAt(x, y)) ++differing;
      // Counts the visible pixels of the reference, since two empty images would also show no
      // difference.
      if (reference.getPixelAt(x, y).getAlpha() != 0) ++inked;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 0);  // the text is drawn
  // The row is a fixture member and outlives the local look-and-feel, so both components are
  // detached from it before it goes out of scope.
  plain.setLookAndFeel(nullptr);
  row.setLookAndFeel(&lookAndFeel);
}

TEST_F(AccentBlockFixture, CommandInformationComesFromTheMainEditorWithTheItemsOwnNames) {
  // This precondition gives the later check its meaning: the item has to offer the command as
  // enabled although the editor itself has it disabled.
  ASSERT_FALSE(isActive(CommandIds::insertPause));  // disabled in the editor's own table
  juce::ApplicationCommandInfo split(CommandIds::deleteClips);
  splitter.getCommandInfo(CommandIds::deleteClips, split);
  EXPECT_EQ(split.shortName, "Split Accent Phrase");
  EXPECT_EQ(split.description, TRANS("Split Accent Phrase"));
  EXPECT_EQ(split.categoryName, "Edit");
  EXPECT_TRUE(split.defaultKeypresses.contains(juce::KeyPress(juce::KeyPress::deleteKey)));
  EXPECT_EQ(split.flags & juce::ApplicationCommandInfo::isDisabled, 0);

  juce::ApplicationCommandInfo insert(CommandIds::insertPause);
  splitter.getCommandInfo(CommandIds::insertPause, insert);
  // TestSplitter passes an empty name for this command, so the editor's own name is expected,
  // whereas deleteClips above gets the item's name.
  EXPECT_EQ(insert.shortName, infoFor(CommandIds::insertPause).shortName);
  EXPECT_EQ(insert.categoryName, "Sentence");
  EXPECT_EQ(insert.flags & juce::ApplicationCommandInfo::isDisabled, 0);

  // The command manager asks the focused item.
  ASSERT_TRUE(focus(splitter));
  juce::ApplicationCommandInfo found(CommandIds::insertPause);
  EXPECT_EQ(commands.getTargetForCommand(CommandIds::insertPause, found), &splitter);
  // A command the item does not list goes on to the editor.
  EXPECT_EQ(splitter.getTargetForCommand(CommandIds::joinAccentPhrases), editor.get());

  // This joiner has no parent and so no main editor to ask. The info starts out disabled, so the
  // check fails unless getCommandInfo enables it.
  TestJoiner alone;
  juce::ApplicationCommandInfo lonely(CommandIds::joinAccentPhrases);
  lonely.setActive(false);
  alone.getCommandInfo(CommandIds::joinAccentPhrases, lonely);
  EXPECT_EQ(lonely.flags & juce::ApplicationCommandInfo::isDisabled, 0);
}

TEST_F(AccentBlockFixture, ACommandLeavesAForeignFocusAloneAndGivesAwayItsOwn) {
  const juce::ApplicationCommandTarget::InvocationInfo split(CommandIds::deleteClips);
  ASSERT_TRUE(focus(text));
  // Calling perform directly tests the focus rule without the key mappings or the command manager.
  EXPECT_TRUE(splitter.perform(split));
  EXPECT_TRUE(text.hasKeyboardFocus(true));

  ASSERT_TRUE(focus(splitter));
  EXPECT_TRUE(splitter.perform(split));
  // After its own command the item leaves nothing focused, rather than passing the focus to a
  // neighbour.
  EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
  // An unlisted command returns false before anything is logged, which is why the log below holds
  // exactly two entries.
  EXPECT_FALSE(splitter.perform(juce::ApplicationCommandTarget::InvocationInfo(CommandIds::resetMoraAccent)));
  EXPECT_EQ(row.log, juce::StringArray({"split", "split"}));
}

TEST_F(AccentBlockFixture, TheDeleteKeyOnAFocusedItemReachesItsCommand) {
  KeyDriver keys(row);
  ASSERT_TRUE(focus(splitter));
  keys.press(juce::KeyPress(juce::KeyPress::deleteKey));
  // Waits for the command to travel from the key press through the mappings to the focused item.
  EXPECT_TRUE(pumpUntil([&] { return row.log.contains("split"); }, 2000)) << row.log.joinIntoString(", ");
  EXPECT_FALSE(splitter.hasKeyboardFocus(false));
  // A focused mora label swallows it.
  ASSERT_TRUE(focus(mora));
  keys.press(juce::KeyPress(juce::KeyPress::deleteKey));
  // The label's perform returns true without writing to the row's log, so the command counts as
  // handled and the log still holds only the splitter's entry.
  EXPECT_EQ(mora.swallowedDeletes, 1);
  EXPECT_EQ(row.log, juce::StringArray({"split"}));
}

TEST_F(AccentBlockFixture, ARightClickShowsTheMenuOnlyUnderTheMainEditor) {
  mouse.press(splitter, {5, 5}, juce::ModifierKeys::rightButtonModifier);
  mouse.release(splitter, {5, 5});
  pumpFor(100);
  // dismissAllActiveMenus returns true only if a menu was open, so this call both checks for the
  // menu and closes it.
  EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
  pumpFor(50);

  TestRow loose;
  TestSplitter orphan;
  loose.setSize(40, 40);
  loose.addAndMakeVisible(orphan);
  orphan.setBounds(10, 10, 11, 11);
  // The loose row gets a window of its own so that mouse events can reach the orphan, while no
  // main editor is among its parents. Being declared last, the window is destroyed before the
  // components it shows.
  WindowHost other(loose, "no editor");
  mouse.press(orphan, {5, 5}, juce::ModifierKeys::rightButtonModifier);
  mouse.release(orphan, {5, 5});
  pumpFor(100);
  EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
  EXPECT_EQ(orphan.getMouseCursor(), juce::MouseCursor());  // no editor: no cursor of its own
}

TEST_F(AccentBlockFixture, HandlesTakeTheEditorsCursors) {
  EXPECT_EQ(splitter.getMouseCursor(), editor->getEditingCursors().cut);
  EXPECT_EQ(joiner.getMouseCursor(), editor->getEditingCursors().connect);
  // Without this, the two checks above could pass even if both handles had the same cursor.
  EXPECT_NE(editor->getEditingCursors().cut, editor->getEditingCursors().connect);
}

TEST_F(AccentBlockFixture, LabelsSwallowTheWheel) {
  mouse.wheel(mora, {5, 5}, 0, 0.5f);
  mouse.wheel(stress, {5, 5}, 0, 0.5f);
  // Has to be checked before the splitter's turn, which adds the same entry. That later entry also
  // proves that the row does log a wheel that reaches it.
  EXPECT_FALSE(row.log.contains("row wheel"));
  mouse.wheel(splitter, {5, 5}, 0, 0.5f);  // a handle passes it on
  EXPECT_TRUE(row.log.contains("row wheel"));
}

// Uses no fixture, so these are the values the constructor alone sets, without a parent or an
// editor.
TEST(AccentBlocks, ANewSyllableLabel) {
  HLAccentEditorBase::SyllableLabel label;
  EXPECT_EQ(label.getWidth(), 26);
  EXPECT_EQ(label.getHeight(), 19);
  EXPECT_EQ(label.getJustificationType(), juce::Justification(juce::Justification::centred));
  EXPECT_FALSE(label.marked);
  EXPECT_TRUE(label.getText().isEmpty());
  EXPECT_TRUE(label.getName().isEmpty());
}

TEST(AccentBlocks, TheStressTooltipHasThreeLinesAndFollowsTheLanguage) {
  TestStressLabel label;
  const juce::StringArray lines = juce::StringArray::fromLines(label.getTooltip());
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "click: " + TRANS("Set Primary Stress"));
  EXPECT_EQ(lines[1], "shift+click: " + TRANS("Set Secondary Stress"));
  EXPECT_EQ(lines[2], "ctrl+click: " + TRANS("Change Stress Level"));
  EXPECT_EQ(lines[3], "");  // the text ends with a line break

  // The mapping leaves out "Set Secondary Stress", so that line falls back to its English key.
  // setCurrentMappings takes ownership of the new object.
  juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
      "language: test\n\"Set Primary Stress\" = \"first\"\n\"Change Stress Level\" = \"other\"\n", false));
  // The tooltip is stored text, so changing the language alone doesn't alter it; this notification
  // makes the label build it again.
  label.sendLookAndFeelChange();
  EXPECT_EQ(label.getTooltip(), "click: first\nshift+click: Set Secondary Stress\nctrl+click: other\n");
  // Removes the test language, which is global and would otherwise leak into later tests.
  juce::LocalisedStrings::setCurrentMappings(nullptr);
}

}  // namespace
}  // namespace loquen::test

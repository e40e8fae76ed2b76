// The sentence list panel in a real editor on the desktop: the cells (the
// line-break filter, dimmed read-only audio rows, the derived export name,
// the Track list with mixed languages, Ctrl+Return at a track's end, an
// over-long text), the commands (the exchange under a backwards sort, the
// paste and insert tests, Select All, the row menu) and the stored header
// layout. Snapshots go to build/gui-snapshots/sentence_list/.

#include "app/panels/sentence_list/sentence_list_fixture.h"
#include "data/clipboard.h"
#include "editor/command_ids.h"

namespace loquen::test {
namespace {

using namespace UtteranceListPanelImpl;

class SentenceListPanelTest : public SentenceListFixture {
 protected:
  Clip row(int r) { return model().getClip(r); }
  bool panelCommandActive(juce::CommandID id) {
    juce::ApplicationCommandInfo info(id);
    panel().getCommandInfo(id, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
  }
  void putOnClipboard(const juce::String& text, const juce::ValueTree& tree = {}) {
    ClipboardWriter writer(*editor->getClipboardHook());
    writer.writeText(text);
    if (tree.isValid()) writer.writeTree(tree);
  }
  juce::KeyPress returnKey(juce::ModifierKeys mods = {}) { return juce::KeyPress(juce::KeyPress::returnKey, mods, 0); }
};

TEST_F(SentenceListPanelTest, IsTheEditorsSentenceList) {
  addSpeechTrack({juce::String::fromUTF8("今日は晴れです。"), juce::String::fromUTF8("明日は雨です。")});
  addAudioTrack(5.0, 2.0);
  rebuild();
  ASSERT_EQ(model().getNumRows(), 3);
  showInWindow();
  editor->setSelectedClips({row(1)});
  settle();
  juce::File shot = writeSnapshot(*editor, "editor-dark", "sentence_list");
  EXPECT_TRUE(shot.existsAsFile());
  lookAndFeel.setDarkMode(false);
  editor->sendLookAndFeelChange();
  settle();
  writeSnapshot(*editor, "editor-light", "sentence_list");
  lookAndFeel.setDarkMode(true);
  editor->sendLookAndFeelChange();
}

TEST_F(SentenceListPanelTest, TextCellsFilterLineBreaksAndDimWhatIsNotTheirs) {
  addSpeechTrack({"one", ""});
  addAudioTrack();
  rebuild();
  showInWindow();
  EXPECT_EQ(EditableTextCellComponent::LineBreakFilter::clean("a\r\nb\r\n"), "a b");
  EXPECT_EQ(EditableTextCellComponent::LineBreakFilter::clean("a\rb\nc"), "a b c");
  auto* sentence = textCell(sentenceColumn, 1);
  ASSERT_NE(sentence, nullptr);
  sentence->insertTextAtCaret("a\r\nb");
  EXPECT_EQ(sentence->getText(), "a b");

  // The audio row: its path, dimmed and read-only; an empty read-only name.
  auto* path = textCell(sentenceColumn, 2);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->isReadOnly());
  EXPECT_TRUE(path->isDimmed());
  EXPECT_EQ(path->getText(), "/nonexistent/sound.wav");
  EXPECT_TRUE(textCell(exportNameColumn, 2)->isReadOnly());

  // The derived export name is dimmed; focused, the raw (empty) value shows.
  auto* name = textCell(exportNameColumn, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->isDimmed());
  EXPECT_EQ(name->getText(), row(0).asUtterance()->makeExportFileName());
  EXPECT_NE(name->getText(), "");
  settle();
  name->grabKeyboardFocus();
  // The focus reaches the cell once the window has it: wait for it.
  pumpUntil([&] { return name->hasKeyboardFocus(true) && name->getText().isEmpty(); }, 5000);
  EXPECT_EQ(name->getText(), "");
  EXPECT_FALSE(name->isDimmed());
  EXPECT_TRUE(name->getTooltip().contains("%T"));
}

TEST_F(SentenceListPanelTest, TrackListWithMixedLanguagesShowsTheReasonWhileOpen) {
  const SpeechTrack ja = addSpeechTrack({"a", "b"}, "ja_JP", "ja");
  const SpeechTrack en = addSpeechTrack({"c"}, "en_US", "en");
  setProperty(addSpeechTrack({"d"}, "ja_JP"), ids::name, "", nullptr);  // a track without a name is not offered
  rebuild();
  showInWindow();
  editor->setSelectedClips({ja.getClip(0), en.getClip(0)});
  settle();
  ASSERT_TRUE(model().hasMixedLanguages());
  auto* selector = dynamic_cast<SelectableCellComponent*>(cell(trackColumn, 0));
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->getNumItems(), 2);
  for (int i = 0; i < selector->getNumItems(); ++i) EXPECT_FALSE(selector->isItemEnabled(selector->getItemId(i)));

  // A press on the already selected row keeps the selection and opens the list.
  MouseDriver mouse;
  mouse.click(*selector, {20.0f, 10.0f});
  settle();
  EXPECT_TRUE(selector->isListOpen());
  EXPECT_EQ(editor->getSelectedClipList().size(), 2u);
  EXPECT_EQ(editor->getStatusBar()->getMessageText(),
            "Sentences in different languages are selected, so the track cannot be changed.");
  writeSnapshot(*editor, "track-list-mixed-languages", "sentence_list");
  juce::PopupMenu::dismissAllActiveMenus();
  ASSERT_TRUE(pumpUntil([&] { return !selector->isListOpen(); }, 3000));
  EXPECT_FALSE(editor->getStatusBar()->getMessageText().contains("different languages"));
}

TEST_F(SentenceListPanelTest, CtrlReturnAtTheLastSentenceAddsOneAndOverLongTextsAreRefused) {
  const SpeechTrack track = addSpeechTrack({"a", "b"});
  rebuild();
  showInWindow();
  editor->setSelectedClips({row(1)});
  settle();
  auto* last = textCell(sentenceColumn, 1);
  ASSERT_NE(last, nullptr);
  last->grabKeyboardFocus();
  last->setCaretVisible(true);
  last->setText("b2", juce::dontSendNotification);
  EXPECT_TRUE(last->keyPressed(returnKey(juce::ModifierKeys::ctrlModifier)));
  settle();
  EXPECT_EQ(track.getNumClips(), 3);
  EXPECT_EQ(track.getUtterance(1).getText(), "b2");
  EXPECT_EQ(table().getAnchorRow(), 2);
  EXPECT_EQ(table().getAnchorColumnId(), sentenceColumn);
  undo().undo();
  settle();
  EXPECT_EQ(track.getNumClips(), 2);

  // 501 characters: the alert, and the cell goes on editing.
  auto* first = textCell(sentenceColumn, 0);
  first->grabKeyboardFocus();
  first->setCaretVisible(true);
  first->setText(juce::String::repeatedString("x", 501), juce::dontSendNotification);
  const int alerts = lookAndFeel.alertSounds;
  EXPECT_TRUE(first->keyPressed(returnKey()));
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 1);
  EXPECT_TRUE(first->isEditing());
  EXPECT_EQ(track.getUtterance(0).getText(), "a");

  // A time that is no number: the alert, and the stored value shows again.
  // Leaving the over-long text drops it with the alert.
  auto* start = textCell(startColumn, 0);
  start->grabKeyboardFocus();
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 2);
  EXPECT_EQ(first->getText(), "a");
  start->setText("12,5", juce::dontSendNotification);
  EXPECT_TRUE(start->keyPressed(returnKey()));
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 3);
  EXPECT_EQ(start->getText(), row(0).getStartText());
}

TEST_F(SentenceListPanelTest, CommandsExchangeUnderABackwardsSortAndTestTheClipboard) {
  addSpeechTrack({"a", "b"});
  const Clip audioClip = addAudioTrack().getClip(0);
  rebuild();
  editor->setSelectedClips({row(0)});
  settle();
  juce::Array<juce::CommandID> ids;
  panel().getAllCommands(ids);
  EXPECT_EQ(ids, (juce::Array<juce::CommandID>{38, 39, 40, 18, 46, 49, 16, 17, 61}));
  EXPECT_EQ(panel().mapForSortDirection(CommandIds::insert), CommandIds::insert);
  panel().getHeader()->setSortColumnId(startColumn, false);
  settle();
  EXPECT_EQ(panel().mapForSortDirection(CommandIds::insert), CommandIds::insertBelow);
  EXPECT_EQ(panel().mapForSortDirection(CommandIds::insertBelow), CommandIds::insert);
  EXPECT_EQ(panel().mapForSortDirection(CommandIds::insertNewSentence), CommandIds::insertNewSentenceBelow);
  EXPECT_EQ(panel().mapForSortDirection(CommandIds::insertNewSentenceBelow), CommandIds::insertNewSentence);
  EXPECT_EQ(panel().mapForSortDirection(CommandIds::paste), CommandIds::paste);
  panel().getHeader()->setSortColumnId(startColumn, true);
  settle();

  // Names come from the editor; the category of Paste stays the editor's.
  juce::ApplicationCommandInfo info(CommandIds::paste);
  panel().getCommandInfo(CommandIds::paste, info);
  EXPECT_EQ(info.shortName, "Paste");
  EXPECT_EQ(info.defaultKeypresses.size(), 1);

  // Text enables Paste and both inserts; style weights disable all three.
  ClipboardWriter(*editor->getClipboardHook()).writeText("");
  EXPECT_FALSE(panelCommandActive(CommandIds::paste));
  EXPECT_FALSE(panelCommandActive(CommandIds::insert));
  putOnClipboard("x");
  EXPECT_TRUE(panelCommandActive(CommandIds::paste));
  EXPECT_TRUE(panelCommandActive(CommandIds::insert));
  EXPECT_TRUE(panelCommandActive(CommandIds::insertBelow));
  putOnClipboard("x", juce::ValueTree(ids::StyleContainer));
  EXPECT_FALSE(panelCommandActive(CommandIds::paste));
  EXPECT_FALSE(panelCommandActive(CommandIds::insert));
  EXPECT_FALSE(panelCommandActive(CommandIds::insertBelow));

  // A tree of audio clips on a sentence row: Paste only with text beside it.
  juce::ValueTree clips(ids::Clips);
  clips.appendChild(audioClip.createPortableTree(), nullptr);
  putOnClipboard("", clips);
  EXPECT_FALSE(panelCommandActive(CommandIds::paste));
  EXPECT_FALSE(panelCommandActive(CommandIds::insert));
  putOnClipboard("x", clips);
  EXPECT_TRUE(panelCommandActive(CommandIds::paste));
  editor->setSelectedClips({audioClip});
  settle();
  putOnClipboard("", clips);
  EXPECT_TRUE(panelCommandActive(CommandIds::paste));

  // Delete follows the editor's selection.
  EXPECT_TRUE(panelCommandActive(CommandIds::deleteClips));
  editor->setSelectedClips({});
  EXPECT_FALSE(panelCommandActive(CommandIds::deleteClips));
}

TEST_F(SentenceListPanelTest, SelectAllSelectsHiddenColumnsAndTheRowMenuFollowsTheColumn) {
  addSpeechTrack({"a"});
  addAudioTrack();
  rebuild();
  auto* header = panel().getHeader();
  header->setColumnVisible(commentColumn, false);
  juce::ApplicationCommandTarget::InvocationInfo selectAll(CommandIds::selectAll);
  EXPECT_TRUE(panel().perform(selectAll));
  EXPECT_TRUE(table().getSelectedColumns().contains(commentColumn));
  EXPECT_EQ(table().getSelectedColumns().size(), 10);

  auto insertEnabled = [&](int r, int column) {
    const juce::PopupMenu menu = model().makeRowMenu(r, column);
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
      if (it.getItem().subMenu != nullptr && it.getItem().text == "Insert") return std::optional<bool>(it.getItem().isEnabled);
    return std::optional<bool>();
  };
  EXPECT_EQ(insertEnabled(0, sentenceColumn), std::optional<bool>(true));
  EXPECT_EQ(insertEnabled(0, commentColumn), std::optional<bool>(false));
  EXPECT_EQ(insertEnabled(0, 0), std::optional<bool>(false));
  EXPECT_EQ(insertEnabled(1, sentenceColumn), std::optional<bool>());  // the audio row has none
  EXPECT_EQ(model().makeRowMenu(5, sentenceColumn).getNumItems(), 0);
}

TEST_F(SentenceListPanelTest, ClosingTheEditorStoresTheHeaderLayoutAndANewOneRestoresIt) {
  config.setUtteranceListHeaderState("");
  panel().getHeader()->setColumnWidth(sentenceColumn, 333);
  editor.reset();
  const juce::String stored = config.getUtteranceListHeaderState();
  EXPECT_TRUE(stored.contains("TABLELAYOUT"));
  getPanelFactories().utteranceListPanel = [](LoquenProcessorEditor& e) { return std::make_unique<UtteranceListPanel>(e); };
  editor = std::make_unique<LoquenProcessorEditor>(*processor);
  getPanelFactories().utteranceListPanel = nullptr;
  EXPECT_EQ(panel().getHeader()->getColumnWidth(sentenceColumn), 333);
}

}  // namespace
}  // namespace loquen::test

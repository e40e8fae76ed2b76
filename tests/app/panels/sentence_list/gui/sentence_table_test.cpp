// The sentence table's model in a real editor: rows of every clip in
// project order, the Track and Start sorts (trailing empty sentences last,
// the exact reverse backwards), the selection both ways with its fallback
// after a delete, the selection language, and the edits with their undo
// steps.

#include "app/panels/sentence_list/sentence_list_fixture.h"

namespace loquen::test {
namespace {

using namespace UtteranceListPanelImpl;

class SentenceTableTest : public SentenceListFixture {
 protected:
  std::vector<juce::String> rowTexts() {
    std::vector<juce::String> texts;
    for (int row = 0; row < model().getNumRows(); ++row) {
      const Clip clip = model().getClip(row);
      texts.push_back(clip.getKind() == Clip::kAudioClip ? juce::String("audio") : clip.asUtterance()->getText());
    }
    return texts;
  }
  void select(const std::vector<Clip>& clips) {
    editor->setSelectedClips(clips);
    settle();
  }
  Clip row(int r) { return model().getClip(r); }
};

TEST_F(SentenceTableTest, RowsOfEveryClipInProjectOrderAndTheStartSort) {
  const SpeechTrack speech = addSpeechTrack({"a", "b", "c"});
  const AudioTrack audio = addAudioTrack(1.0, 2.0);
  rebuild();
  EXPECT_EQ(rowTexts(), (std::vector<juce::String>{"a", "b", "c", "audio"}));

  // Starts: a 4, b 1 (ties with the audio clip at 1), c 9, and an empty
  // sentence at the end of a second track, which sorts after everything.
  setProperty(speech.getClip(0), ids::start, "4.000", nullptr);
  setProperty(speech.getClip(1), ids::start, "1.000", nullptr);
  setProperty(speech.getClip(2), ids::start, "9.000", nullptr);
  const SpeechTrack second = addSpeechTrack({"", "d", ""});
  setProperty(second.getClip(0), ids::start, "0.500", nullptr);
  setProperty(second.getClip(1), ids::start, "3.000", nullptr);
  rebuild();
  auto* header = panel().getHeader();
  header->columnClicked(startColumn, {});
  settle();
  // The empty sentence before "d" sorts by its own start (0.5 s: the start
  // of the nearest non-empty one before it, none, so 0); the trailing one last.
  const std::vector<juce::String> forwards{"", "b", "audio", "d", "a", "c", ""};
  EXPECT_EQ(rowTexts(), forwards);
  EXPECT_EQ(model().getClip(6), second.getClip(2));
  // Clicking Start again keeps it forwards; backwards is the exact reverse.
  header->columnClicked(startColumn, {});
  EXPECT_TRUE(header->isSortedForwards());
  header->setSortColumnId(startColumn, false);
  settle();
  std::vector<juce::String> backwards(forwards.rbegin(), forwards.rend());
  EXPECT_EQ(rowTexts(), backwards);
  EXPECT_EQ(model().getClip(0), second.getClip(2));
  // A right click on Track does not sort; a left click sorts by project order.
  header->columnClicked(trackColumn, juce::ModifierKeys::rightButtonModifier);
  EXPECT_EQ(header->getSortColumnId(), startColumn);
  header->columnClicked(trackColumn, {});
  settle();
  EXPECT_EQ(rowTexts(), (std::vector<juce::String>{"a", "b", "c", "audio", "", "d", ""}));
  // Play and Delete show no title.
  EXPECT_FALSE(header->shouldDrawColumnHeader(playColumn));
  EXPECT_FALSE(header->shouldDrawColumnHeader(deleteColumn));
  EXPECT_TRUE(header->shouldDrawColumnHeader(sentenceColumn));
}

TEST_F(SentenceTableTest, SelectionFollowsBothWaysAndFallsBackAfterADelete) {
  const SpeechTrack speech = addSpeechTrack({"0", "1", "2", "3", "4", "5", "6", "7"});
  rebuild();
  // Rows 5, 2 and 7 with the anchor on 7 reach the editor as 7, 2, 5.
  juce::SparseSet<int> rows;
  for (int r : {5, 2, 7}) rows.addRange({r, r + 1});
  table().setAnchorAndCursorRow(7);
  table().setSelectedRows(rows, false, true);
  EXPECT_EQ(editor->getSelectedClipList(), (std::vector<Clip>{row(7), row(2), row(5)}));

  // The editor's selection selects rows and puts the anchor on the first.
  select({row(3), row(1)});
  EXPECT_TRUE(table().isRowSelected(1) && table().isRowSelected(3) && table().getNumSelectedRows() == 2);
  EXPECT_EQ(table().getAnchorRow(), 3);

  // Deleting every selected clip: the first survivor at or after the old
  // row of the first selected one.
  const Clip four = row(4);
  EXPECT_TRUE(model().deleteClips({row(3), row(1)}));
  settle();
  EXPECT_EQ(editor->getSelectedClipList(), std::vector<Clip>{four});
  EXPECT_EQ(undo().getUndoDescription(), "Delete Sentence");
  // The last row deleted: the one before it.
  ASSERT_EQ(model().getNumRows(), 6);
  const Clip beforeLast = row(4);
  select({row(5)});
  model().deleteClips({row(5)});
  settle();
  EXPECT_EQ(editor->getSelectedClipList(), std::vector<Clip>{beforeLast});

  // A clip removed behind the model's back: the rebuild falls back too.
  select({row(2)});
  const Clip expected = row(3);
  speech.removeUtterance(row(2), nullptr);
  // (At once: the editor repairs its own selection when the removal's
  // notification arrives.)
  model().rebuildRows();
  EXPECT_EQ(table().getFirstSelectedRow(), model().findRow(expected));
}

TEST_F(SentenceTableTest, NothingSelectedSelectsRowZeroOnlyForASpeechTrack) {
  const SpeechTrack speech = addSpeechTrack({"a"});
  const Track audio = root().appendAudioTrack(nullptr);  // an empty one: selecting it selects no clip
  rebuild();
  table().deselectAllRows(false);
  editor->setSelectedTrack(audio);
  rebuild();
  EXPECT_EQ(table().getNumSelectedRows(), 0);
  editor->setSelectedTrack(speech);
  rebuild();
  EXPECT_EQ(table().getFirstSelectedRow(), 0);
  EXPECT_EQ(editor->getSelectedClipList(), std::vector<Clip>{speech.getClip(0)});
}

TEST_F(SentenceTableTest, AnOpenedOrNewProjectStartsWithItsFirstSentenceSelected) {
  const SpeechTrack speech = addSpeechTrack({"a", "b"});
  const juce::File file = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("two.plqprj");
  ASSERT_TRUE(processor->saveProject(file));
  rebuild();
  editor->setSelectedClips({speech.getClip(1)});
  settle();
  ASSERT_TRUE(processor->openProject(file));
  settle();
  ASSERT_EQ(model().getNumRows(), 2);
  EXPECT_EQ(table().getFirstSelectedRow(), 0);
  ASSERT_EQ(editor->getSelectedClipList().size(), 1u);
  EXPECT_EQ(editor->getSelectedClipList().front().asUtterance()->getText(), "a");
  EXPECT_EQ(editor->getSelectedClipList().front().getTree(), root().getTrack(0).getClip(0).getTree());

  processor->newProject();
  settle();
  ASSERT_GT(model().getNumRows(), 0);
  EXPECT_EQ(table().getFirstSelectedRow(), 0);
  ASSERT_EQ(editor->getSelectedClipList().size(), 1u);
  EXPECT_EQ(editor->getSelectedClipList().front().getTree(), model().getClip(0).getTree());
}

TEST_F(SentenceTableTest, SelectionLanguageAndMixedLanguages) {
  const SpeechTrack ja = addSpeechTrack({"a", ""});
  const SpeechTrack en = addSpeechTrack({"b"}, "en_US");
  rebuild();
  select({ja.getClip(0), ja.getClip(1)});
  ASSERT_TRUE(model().getSelectedLanguage().has_value());
  EXPECT_EQ(*model().getSelectedLanguage(), "ja_JP");
  EXPECT_FALSE(model().hasMixedLanguages());
  // The empty sentence of the English track does not count; its text does.
  select({ja.getClip(0), en.getClip(0)});
  EXPECT_TRUE(model().hasMixedLanguages());
}

TEST_F(SentenceTableTest, TimeAndTextEditsAreNamedStepsAndUnchangedValuesMakeNone) {
  const SpeechTrack speech = addSpeechTrack({"text"});
  addAudioTrack(10.0, 5.0);
  rebuild();
  const int audioRow = 1;
  // End 3 of a 5 s clip at 10 s: the end becomes 5, the start 0.
  model().setCellText(audioRow, endColumn, "3");
  EXPECT_EQ(undo().getUndoDescription(), "Change End Time");
  EXPECT_EQ(row(audioRow).getStartTime(), 0);
  undo().clearUndoHistory();
  model().setCellText(audioRow, startColumn, " 12.5 ");
  EXPECT_EQ(row(audioRow).getStartTime(), 337'500'000);
  EXPECT_EQ(undo().getUndoDescription(), "Change Start Time");
  undo().clearUndoHistory();
  // A refused number and the same value change nothing and leave no step.
  for (const char* text : {"12,5", "12.5", "1e3"}) model().setCellText(audioRow, startColumn, text);
  model().setCellText(audioRow, durationColumn, "1");
  EXPECT_FALSE(undo().canUndo());
  EXPECT_EQ(row(audioRow).getStartTime(), 337'500'000);
  // Blanks and ideographic spaces store an empty text.
  model().setCellText(0, sentenceColumn, juce::String::fromUTF8(" \t\xe3\x80\x80 "));
  EXPECT_EQ(undo().getUndoDescription(), "Change Sentence");
  EXPECT_EQ(speech.getUtterance(0).getText(), "");
  // An audio row shows its path in Sentence and nothing in Export Name.
  EXPECT_EQ(model().getCellText(audioRow, sentenceColumn, false), "/nonexistent/sound.wav");
  EXPECT_EQ(model().getCellText(audioRow, exportNameColumn, false), "");
}

TEST_F(SentenceTableTest, EnableTicksEverySelectedRowOrOnlyAnUnselectedOne) {
  addSpeechTrack({"a", "b", "c", "d"});
  rebuild();
  select({row(0), row(1), row(2)});
  undo().clearUndoHistory();
  model().setCellToggleState(1, enableColumn, false);
  EXPECT_EQ(undo().getUndoDescription(), "Disable Sentence");
  EXPECT_TRUE(row(0).isDisabled() && row(1).isDisabled() && row(2).isDisabled());
  EXPECT_FALSE(row(3).isDisabled());
  undo().undo();
  EXPECT_FALSE(row(0).isDisabled() || row(1).isDisabled() || row(2).isDisabled());
  model().setCellToggleState(3, enableColumn, false);
  EXPECT_TRUE(row(3).isDisabled());
  EXPECT_FALSE(row(0).isDisabled());
  EXPECT_FALSE(model().getCellToggleState(3, enableColumn));
}

TEST_F(SentenceTableTest, ChangeOfTrackMovesOnlyWhatMayMove) {
  const SpeechTrack ja = addSpeechTrack({"full", ""}, "ja_JP", "ja");
  const AudioTrack audio = addAudioTrack();
  const SpeechTrack en = addSpeechTrack({"x"}, "en_US", "en");
  rebuild();
  const Clip full = ja.getClip(0), empty = ja.getClip(1), clip = audio.getClip(0);
  select({full, empty, clip});
  undo().clearUndoHistory();
  model().changeTrack(model().findRow(full), trackColumn, 3);
  settle();
  EXPECT_EQ(undo().getUndoDescription(), "Change Track");
  EXPECT_TRUE(full.getTrack() == ja);
  EXPECT_TRUE(empty.getTrack() == en);
  EXPECT_TRUE(clip.getTrack() == audio);
  // An item outside the tracks or a row that is not selected moves nothing.
  undo().clearUndoHistory();
  model().changeTrack(model().findRow(full), trackColumn, 9);
  EXPECT_FALSE(undo().canUndo());
}

TEST_F(SentenceTableTest, DeletingASelectionWithAnAudioClipIsDeleteClip) {
  addSpeechTrack({"a"});
  addAudioTrack();
  rebuild();
  select({row(0), row(1)});
  model().deleteClips(editor->getSelectedClipList());
  EXPECT_EQ(undo().getUndoDescription(), "Delete Clip");
  settle();
  EXPECT_EQ(model().getNumRows(), 0);
}

}  // namespace
}  // namespace loquen::test

// The user-dictionary panel on a real editor: it follows the selected
// track's voice, saves once after a burst of edits, removes entries without
// pronunciation when focus leaves, and the Japanese entry editor's fields,
// guess and accent row as a user drives them.

#include "app/panels/user_dictionary/gui/user_dict_panel_fixture.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "panels/user_dictionary/panel/ja_user_dict_editor.h"

namespace loquen::test {
namespace {

// Checks the panel from track selection to file, and the Japanese entry editor inside it. A
// selected track leads to a voice, the voice to a dictionary and its editor, and edits of the tree
// to a delayed save, so a test begins by selecting a track or by expecting no editor. Tests that
// type or click also open the window, since fields need keyboard focus; the others work on the
// tree directly. Waits are part of the checks: short ones let the list and fields catch up, and
// those above a second outlast the save delay.
class JaPanelTest : public UserDictPanelTest {
 protected:
  JaUserDictEditor* japanese() { return dynamic_cast<JaUserDictEditor*>(panel->getEntryEditor()); }
  JaUserDictionary* dictionary() { return dynamic_cast<JaUserDictionary*>(panel->getDictionary()); }
};

TEST_F(JaPanelTest, TheVoiceOfTheSelectedTrackChoosesTheEditor) {
  // Nothing is selected yet, so the panel has its title but no entry editor.
  EXPECT_EQ(panel->getEntryEditor(), nullptr);
  EXPECT_EQ(panel->getTitle().getText(), "User Dictionary");
  const SpeechTrack japaneseTrack = trackWith("kana", "ja_JP");
  select(japaneseTrack);
  EXPECT_EQ(panel->getCurrentLanguage(), "ja_JP");
  ASSERT_NE(japanese(), nullptr);
  // Three ways to have no editor: a language without one, a speaker that the processor does not
  // have, and a track with a language but no voice.
  for (const SpeechTrack& other : {trackWith("bruce", "en_AU"), trackWith("nobody", "ja_JP"), trackWith("", "ja_JP")}) {
    select(other);
    EXPECT_EQ(panel->getEntryEditor(), nullptr);
  }
  select(japaneseTrack);
  ASSERT_NE(japanese(), nullptr);
  // An audio clip has no voice to follow, so the Japanese editor must go away, as it must for an
  // empty selection.
  editor->setSelectedClips({addAudioTrackWithClip().getClip(0)});
  pumpFor(20);
  EXPECT_EQ(panel->getEntryEditor(), nullptr);
  editor->setSelectedClips({});
  pumpFor(20);
  EXPECT_EQ(panel->getEntryEditor(), nullptr);
}

TEST_F(JaPanelTest, ABurstOfEditsWritesOnceAndAnUnchangedSaveWritesNothing) {
  select(trackWith("kana", "ja_JP"));
  ASSERT_NE(dictionary(), nullptr);
  pumpFor(1200);  // the save after the load's history reset finds nothing to write
  EXPECT_EQ(panel->getWriteCount(), 0);
  juce::ValueTree blank = dictionary()->tree.getChild(0);
  dictionary()->undoManager.beginNewTransaction();
  blank.setProperty(DictionaryIds::representation, u8("語"), &dictionary()->undoManager);
  // The filled row stays child 0, and the new blank row comes after it.
  juce::ValueTree word = dictionary()->tree.getChild(0);
  for (int i = 0; i < 10; ++i) {
    dictionary()->undoManager.beginNewTransaction();
    // The value alternates so that each pass is a real change. The last pass has i = 9, which is
    // odd, so the short form is the one expected in the file.
    word.setProperty(DictionaryIds::pronunciation, u8(i % 2 ? "ゴ" : "ゴー"), &dictionary()->undoManager);
    pumpFor(50);
  }
  // The ten edits take about half a second, and none of them may have been written yet.
  EXPECT_EQ(panel->getWriteCount(), 0);
  EXPECT_TRUE(pumpUntil([&] { return panel->getWriteCount() == 1; }, 3000));
  // The poll stops at the first write, so a longer wait is needed to see that no second one
  // follows.
  pumpFor(1200);
  EXPECT_EQ(panel->getWriteCount(), 1);
  // The part-of-speech fields are in the file although the test sets none of them.
  EXPECT_EQ(getFolders().jaJpUserDictionaryFile.loadFileAsString(),
            u8("語 [ゴ] POS=\"名詞\",POS_GROUP1=\"固有名詞\",POS_GROUP2=\"一般\",POS_GROUP3=\"*\"\n"));
  // Back to the saved content: nothing written.
  dictionary()->undoManager.beginNewTransaction();
  // An empty accent is a change in the tree but gives the same file text, so the save that follows
  // has nothing new to write.
  word.setProperty(DictionaryIds::accent, "", &dictionary()->undoManager);
  pumpFor(1300);
  EXPECT_EQ(panel->getWriteCount(), 1);
}

TEST_F(JaPanelTest, LeavingThePanelRemovesWordsWithoutPronunciation) {
  const SpeechTrack track = trackWith("kana", "ja_JP");
  select(track);
  show();
  typeAndReturn(japanese()->getRepresentationEditor(), u8("謎謎謎謎"));
  japanese()->getPronunciationEditor().setText({}, false);
  // Typing the word may have brought a guessed reading, so it is taken out of both the field and
  // the tree to leave a word without one.
  dictionary()->tree.getChild(0).removeProperty(DictionaryIds::pronunciation, nullptr);
  ASSERT_EQ(dictionary()->tree.getNumChildren(), 2);
  // Called directly, so the test does not depend on how the focus moves.
  panel->validateAndSave();
  EXPECT_EQ(dictionary()->tree.getNumChildren(), 1);
  // With just the blank row left, saving must not create a file.
  EXPECT_FALSE(getFolders().jaJpUserDictionaryFile.existsAsFile());
}

TEST_F(JaPanelTest, TheJapaneseEditorNormalisesGuessesAndStores) {
  select(trackWith("kana", "ja_JP"));
  show();
  JaUserDictEditor& entry = *japanese();
  // The blank row shows "<New>" and is selected.
  EXPECT_EQ(entry.getListBox().getSelectedRow(), 0);
  writeSnapshot(*panel, "panel_blank_row", "user_dictionary");

  typeAndReturn(entry.getRepresentationEditor(), u8("東京タワー"));
  ASSERT_EQ(dictionary()->tree.getNumChildren(), 2) << "typing into the blank row adds a new one";
  // This handle stays with its entry, whatever is selected or edited later.
  const juce::ValueTree tokyo = dictionary()->tree.getChild(0);
  EXPECT_EQ(tokyo[DictionaryIds::representation].toString(), u8("東京タワー"));
  // Just the presence of a guess is checked, since the reading itself depends on the analyser.
  EXPECT_TRUE(tokyo[DictionaryIds::pronunciation].toString().isNotEmpty());
  EXPECT_TRUE(tokyo.hasProperty(DictionaryIds::accent));
  pumpFor(50);
  writeSnapshot(*panel, "panel_entry_selected", "user_dictionary");

  // Representation rules.
  entry.getListBox().selectRow(1);
  pumpFor(30);
  // Latin letters and digits are widened and the space is dropped.
  typeAndReturn(entry.getRepresentationEditor(), "ABC 1");
  EXPECT_EQ(dictionary()->tree.getChild(1)[DictionaryIds::representation].toString(), u8("ＡＢＣ１"));
  // Row 1 is now the entry just stored and the blank row is row 2, so the next text replaces this
  // entry instead of adding one.
  entry.getListBox().selectRow(1);
  pumpFor(30);
  // Besides the letters, the minus sign and the wave dash are replaced by their full-width
  // counterparts.
  typeAndReturn(entry.getRepresentationEditor(), u8("A−B〜"));
  EXPECT_EQ(dictionary()->tree.getChild(1)[DictionaryIds::representation].toString(), u8("Ａ－Ｂ～"));

  // Pronunciation rules: hiragana become katakana, Latin letters are dropped.
  typeAndReturn(entry.getPronunciationEditor(), u8("はし"));
  EXPECT_EQ(dictionary()->tree.getChild(1)[DictionaryIds::pronunciation].toString(), u8("ハシ"));
  typeAndReturn(entry.getPronunciationEditor(), u8("ハabシ"));
  EXPECT_EQ(dictionary()->tree.getChild(1)[DictionaryIds::pronunciation].toString(), u8("ハシ"));
  EXPECT_EQ(entry.getPronunciationEditor().getText(), u8("ハシ"));
  typeAndReturn(entry.getPronunciationEditor(), "");
  // Clearing the field removes the property instead of storing an empty text.
  EXPECT_FALSE(dictionary()->tree.getChild(1).hasProperty(DictionaryIds::pronunciation));
}

TEST_F(JaPanelTest, TheAccentRowPlacesMoraeAndTakesClicks) {
  select(trackWith("kana", "ja_JP"));
  show();
  JaUserDictEditor& entry = *japanese();
  JaUserDictEditor::AccentEditor& accent = entry.getAccentEditor();
  accent.setPronunciation(u8("ハシ"));
  // Two morae and one empty slot at the end make three labels, 30 pixels wide each.
  ASSERT_EQ(accent.getNumLabels(), 3);
  EXPECT_EQ(accent.getContent().getWidth(), 90);
  const auto levels = [&] {
    juce::String out;
    for (int i = 0; i < accent.getNumLabels(); ++i) out << (accent.isHigh(i) ? "H" : "L");
    return out;
  };
  // Nucleus 0 has no fall: the first mora is low and the rest is high, slot included. With 1 the
  // fall comes right after the first mora, and with 2 after the second, so just the slot is low.
  accent.setNucleus(0);
  EXPECT_EQ(levels(), "LHH");
  accent.setNucleus(1);
  EXPECT_EQ(levels(), "HLL");
  accent.setNucleus(2);
  EXPECT_EQ(levels(), "LHL");
  // Two morae have no ninth, so the nucleus stays 2, which is also the largest value possible
  // here.
  accent.setNucleus(9);
  EXPECT_EQ(accent.nucleus, 2);
  EXPECT_TRUE(accent.getLabel(2).marked);
  EXPECT_EQ(accent.getLabel(2).getText(), "");
  // A high mora is drawn above a low one, so its y is smaller.
  EXPECT_TRUE(accent.getLabel(1).getY() < accent.getLabel(2).getY());
  accent.setPronunciation(u8("ア"));
  // With a single mora the first one is not lowered, so mora and slot are both high.
  accent.setNucleus(0);
  EXPECT_EQ(levels(), "HH");
  accent.setPronunciation({});
  EXPECT_EQ(accent.getNumLabels(), 0);
  EXPECT_EQ(accent.getContent().getWidth(), 0);

  // Clicks on an entry: the second mora stores 2, the slot 0.
  typeAndReturn(entry.getRepresentationEditor(), u8("橋"));
  entry.getListBox().selectRow(0);
  typeAndReturn(entry.getPronunciationEditor(), u8("ハシ"));
  pumpFor(50);
  // The row was emptied above, so three labels show that it was filled again from the entry.
  ASSERT_EQ(accent.getNumLabels(), 3);
  MouseDriver mouse;
  mouse.click(accent.getLabel(1), {5.0f, 5.0f});
  pumpFor(30);
  EXPECT_EQ(dictionary()->tree.getChild(0)[DictionaryIds::accent].toString(), "2");
  mouse.click(accent.getLabel(2), {5.0f, 5.0f});
  pumpFor(30);
  EXPECT_EQ(dictionary()->tree.getChild(0)[DictionaryIds::accent].toString(), "0");
  writeSnapshot(*panel, "panel_accent_row_dark", "user_dictionary");
  lookAndFeel.setDarkMode(false);
  panel->sendLookAndFeelChange();
  pumpFor(50);
  writeSnapshot(*panel, "panel_accent_row_light", "user_dictionary");
}

// The accent is the position of the last high mora before a fall: LHL gives 2 and HLL gives 1. A
// pattern that stays high to its end, or has no high mora, gives 0. Lower case counts the same, so
// lhhhl gives 4. The function is static, so no panel is needed.
TEST(JaUserDictEditorRules, AccentNumberOfAGuessedPattern) {
  EXPECT_EQ(JaUserDictEditor::accentOfPattern("LHL"), 2);
  EXPECT_EQ(JaUserDictEditor::accentOfPattern("LHH"), 0);
  EXPECT_EQ(JaUserDictEditor::accentOfPattern("HLL"), 1);
  EXPECT_EQ(JaUserDictEditor::accentOfPattern("LLL"), 0);
  EXPECT_EQ(JaUserDictEditor::accentOfPattern("lhhhl"), 4);
}

}  // namespace
}  // namespace loquen::test

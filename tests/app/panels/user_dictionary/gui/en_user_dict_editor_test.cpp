// The English entry editor on the panel of a real editor: field rules, the
// guess from the installed English front end, the notation help, and the
// stress field's squares and clicks as a user drives them.

#include "app/panels/user_dictionary/gui/user_dict_panel_fixture.h"
#include "panels/accent_editors/markup/pronunciation_checks.h"
#include "panels/user_dictionary/model/en_user_dictionary.h"
#include "panels/user_dictionary/panel/en_user_dict_editor.h"
#include "plml/plml_utilities.h"
#include "processor/loquen_text_analyzer.h"

namespace loquen::test {
namespace {

// Drives the English entry editor with typed text, list selections and mouse clicks, then checks
// that the dictionary's tree, the text fields and the stress squares agree. The panel makes its
// entry editor from the voice of the selected track, so showEnglish selects an en_US track before
// it opens the window. The accessors cast whatever the panel holds at that moment, so they are
// read again after a track change. Fields and squares follow the tree through the message loop,
// which is why the tests pump it between an action and its check. The last row is kept blank for
// the next new word.
class EnPanelTest : public UserDictPanelTest {
 protected:
  EnUserDictEditor* english() { return dynamic_cast<EnUserDictEditor*>(panel->getEntryEditor()); }
  // The cast goes to the common base, not to the English class, because the switching test also
  // reads the Japanese dictionary through it.
  ValueTreeUserDictionary* dictionary() { return dynamic_cast<ValueTreeUserDictionary*>(panel->getDictionary()); }
  // A ValueTree is a handle to shared data, so an edit through the returned copy reaches the
  // dictionary itself.
  juce::ValueTree words() { return dictionary()->tree; }
  void showEnglish() {
    select(trackWith("alice", "en_US"));
    show();
    ASSERT_NE(english(), nullptr);
  }
  void selectBlankRow() {
    // The blank row is the last child, so its row number is the child count less one.
    english()->getListBox().selectRow(words().getNumChildren() - 1);
    pumpFor(30);
  }
};

// The word pronunciations of one analysis by the installed front end.
juce::StringArray wordPronunciations(EnTextAnalyzer& analyzer, const juce::String& text) {
  // Stays empty when the markup does not parse. Words without a pronunciation are skipped, so the
  // size counts the pronounced words: "hello,world" has to give 2.
  juce::StringArray out;
  if (const auto root = PlmlUtilities::parseMarkup(analyzer.analyze(text, {}))) {
    for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase"))
      for (auto* word : phrase->getChildWithTagNameIterator("word"))
        if (word->getStringAttribute("pronunciation").isNotEmpty()) out.add(word->getStringAttribute("pronunciation"));
  }
  return out;
}

TEST_F(EnPanelTest, AnAmericanVoiceShowsTheEnglishEditorAndSwitchingSavesFirst) {
  const SpeechTrack japaneseTrack = trackWith("kana", "ja_JP");
  select(japaneseTrack);
  ASSERT_NE(dictionary(), nullptr);
  juce::ValueTree blank = words().getChild(0);
  blank.setProperty(DictionaryIds::representation, u8("鏡"), &dictionary()->undoManager);
  // Filling the blank row adds a new one after it, so the entry is still child 0.
  words().getChild(0).setProperty(DictionaryIds::pronunciation, u8("カガミ"), &dictionary()->undoManager);
  select(trackWith("alice", "en_US"));
  EXPECT_EQ(panel->getCurrentLanguage(), "en_US");
  ASSERT_NE(english(), nullptr);
  EXPECT_NE(dynamic_cast<EnUserDictionary*>(panel->getDictionary()), nullptr);
  // Selecting a track pumps the loop for just 20 ms, too short for the delayed save, so the text
  // must come from a save made by the switch itself.
  EXPECT_TRUE(getFolders().jaJpUserDictionaryFile.loadFileAsString().startsWith(u8("鏡 [カガミ]")))
      << "the Japanese file is written before the switch";
  select(japaneseTrack);
  // Two children are the saved entry and the blank row after it.
  ASSERT_EQ(words().getNumChildren(), 2) << "switching back loads the file";
  EXPECT_EQ(words().getChild(0)[DictionaryIds::representation].toString(), u8("鏡"));
}

TEST_F(EnPanelTest, TheWrittenFormIsStoredInPlainAscii) {
  showEnglish();
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Full-width letters become ASCII, the space is dropped, curly quotes become straight and four
  // semicolons shrink to two. The last case is the exception: its full-width signs are kept as
  // typed.
  const Case cases[] = {
      {"ＡＢＣ", "ABC"},
      {"New York", "NewYork"},
      {"\xE2\x80\x9Cquote\xE2\x80\x9D", "\"quote\""},
      {"a;;;;b", "a;;b"},
      {"＜x＼", "＜x＼"},
  };
  for (const Case& c : cases) {
    selectBlankRow();
    typeAndReturn(english()->getRepresentationEditor(), u8(c.typed));
    // Typing into the blank row turns it into an entry and appends a new blank one, so the entry
    // just written is last but one. After the first case there are 2 rows and it is row 0.
    const juce::ValueTree entry = words().getChild(words().getNumChildren() - 2);
    EXPECT_EQ(entry[DictionaryIds::representation].toString(), u8(c.stored)) << c.typed;
  }
}

TEST_F(EnPanelTest, ANewWrittenFormGetsTheAnalysersPronunciation) {
  showEnglish();
  // A second analyser supplies the expected text, so the test does not depend on the phonemes of
  // one installed front end.
  EnTextAnalyzer analyzer(false);
  ASSERT_TRUE(analyzer.isLoaded());
  const juce::StringArray hello = wordPronunciations(analyzer, "hello");
  const juce::StringArray world = wordPronunciations(analyzer, "world");
  // One pronunciation per single word is a precondition: the joined text expected below takes just
  // the first element of each list.
  ASSERT_EQ(hello.size(), 1);
  ASSERT_EQ(world.size(), 1);
  ASSERT_EQ(wordPronunciations(analyzer, "hello,world").size(), 2);

  typeAndReturn(english()->getRepresentationEditor(), "hello,world");
  const juce::ValueTree entry = words().getChild(0);
  EXPECT_EQ(entry[DictionaryIds::pronunciation].toString(), hello[0] + "|" + world[0]);
  pumpFor(50);
  EXPECT_EQ(english()->getPronunciationEditor().getText(), hello[0] + "|" + world[0]);
  EXPECT_EQ(english()->getAccentEditor().getPronunciation(), hello[0] + "|" + world[0]);
  EXPECT_FALSE(entry.hasProperty(DictionaryIds::pos)) << "the editor never writes a part of speech";
  writeSnapshot(*panel, "panel_english_entry_selected", "user_dictionary");
}

TEST_F(EnPanelTest, PronunciationsAreStoredInTheNormalFormAndBadOnesSoundTheAlert) {
  getFolders().enUsUserDictionaryFile.getParentDirectory().createDirectory();
  // The file has to be in place before the panel opens the dictionary, because the entry is read
  // from it at that point.
  ASSERT_TRUE(getFolders().enUsUserDictionaryFile.replaceWithText("hello [HH AH0 | L OW1]\n"));
  showEnglish();
  EnUserDictEditor& entry = *english();
  entry.getListBox().selectRow(0);
  pumpFor(30);
  // Leaving the field unchanged keeps the stored text as the file has it.
  entry.getPronunciationEditor().grabKeyboardFocus();
  entry.getRepresentationEditor().grabKeyboardFocus();
  pumpFor(30);
  // The text in the file has capitals and spaces, so it differs from the normal form and a
  // needless rewrite would show here.
  EXPECT_EQ(words().getChild(0)[DictionaryIds::pronunciation].toString(), "HH AH0 | L OW1");
  EXPECT_EQ(lookAndFeel.alerts, 0);

  // The expected text comes from the normaliser with lower-case input without spaces. The capitals
  // and spaces typed next must lead to the same result.
  const juce::String normal = normaliseEnglishPronunciation("hh,ah0|l,ow1").text;
  typeAndReturn(entry.getPronunciationEditor(), "HH , AH0 | L , OW1");
  EXPECT_EQ(words().getChild(0)[DictionaryIds::pronunciation].toString(), normal);
  EXPECT_EQ(entry.getPronunciationEditor().getText(), normal);
  EXPECT_EQ(lookAndFeel.alerts, 0);
  // The alert does not refuse the input: it sounds once and the normalised text is stored all the
  // same.
  typeAndReturn(entry.getPronunciationEditor(), "hh,ah|qq");
  EXPECT_EQ(lookAndFeel.alerts, 1);
  EXPECT_EQ(words().getChild(0)[DictionaryIds::pronunciation].toString(),
            normaliseEnglishPronunciation("hh,ah|qq").text);
}

TEST_F(EnPanelTest, ThePronunciationFieldExplainsTheNotation) {
  showEnglish();
  const juce::StringArray lines = juce::StringArray::fromLines(english()->getPronunciationEditor().getTooltip());
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "Phoneme separator: \",\"");
  EXPECT_EQ(lines[1], "Syllable separator: \"|\"");
  EXPECT_TRUE(lines[2].startsWith("Vowel: \"aa\" | \"ae\" | \"ax\" | \"axr\""));
  EXPECT_TRUE(lines[2].endsWith("\"uh\" | \"uw\""));
  EXPECT_EQ(lines[3], "Strength of accent: \"1\" (primary) | \"2\" (secondary) | \"0\" (weak)");
  EXPECT_TRUE(lines[4].startsWith("Consonant: \"b\" | \"ch\"") && lines[4].endsWith("\"tt\" | \"dd\""));
  // Counting the bars counts the list: 25 separators stand between 26 consonants.
  EXPECT_EQ(lines[4].retainCharacters("|").length(), 25);
  EXPECT_EQ(lines[5], "NOTE: Strength of accent must be specified for all vowels.");
}

TEST_F(EnPanelTest, TheStressFieldSizesSquaresAndTakesClicks) {
  showEnglish();
  EnUserDictEditor& entry = *english();
  EnUserDictEditor::AccentEditor& stress = entry.getAccentEditor();
  typeAndReturn(entry.getRepresentationEditor(), "tomato");
  entry.getListBox().selectRow(0);
  pumpFor(30);
  typeAndReturn(entry.getPronunciationEditor(), "t,ax2|m,ey1|t,ow0");
  pumpFor(50);
  ASSERT_EQ(stress.getNumSyllables(), 3);
  // A syllable takes 48 pixels, so the labels start at 0, 48 and 96 and the content is 3 * 48 =
  // 144 wide.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stress.getSyllableLabel(i).getX(), 48 * i);
  EXPECT_EQ(stress.getContent().getWidth(), 144);
  // The side of a square shows the stress: 23 for the secondary ax2, 35 for the primary ey1 and 11
  // for the weak ow0.
  const int sides[] = {23, 35, 11};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stress.getStressLabel(i).getWidth(), sides[i]);
    // Squares are centred on the middle of their 48 pixels, with the half side rounded down: 24 -
    // 11 = 13, 48 + 24 - 17 = 55 and 96 + 24 - 5 = 115.
    EXPECT_EQ(stress.getStressLabel(i).getX(), 48 * i + 24 - sides[i] / 2);
  }
  writeSnapshot(*panel, "panel_english_stress_dark", "user_dictionary");

  int reports = 0;
  // The wrapper counts a report and then passes it to the handler that was set before, so the
  // handler's own work goes on.
  const auto previous = stress.onChange;
  stress.onChange = [&] {
    ++reports;
    previous();
  };
  struct Click {
    int syllable;
    juce::ModifierKeys keys;
    const char* after;
  };
  const juce::ModifierKeys none, shift(juce::ModifierKeys::shiftModifier), ctrl(juce::ModifierKeys::ctrlModifier),
      both(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
  // The rows build on one another, starting from t,ax2|m,ey1|t,ow0. A plain click or Shift moves
  // the one primary or secondary stress and weakens its former holder. Ctrl steps the clicked
  // syllable through 0, 1, 2, 0, and Ctrl with Shift runs the other way; neither touches the ow2
  // here.
  const Click clicks[] = {
      {2, none, "t,ax2|m,ey0|t,ow1"},   // primary moves, secondary stays
      {2, shift, "t,ax0|m,ey0|t,ow2"},  // secondary: no primary left
      {0, ctrl, "t,ax1|m,ey0|t,ow2"},   // weak -> primary
      {0, ctrl, "t,ax2|m,ey0|t,ow2"},   // primary -> secondary
      {0, ctrl, "t,ax0|m,ey0|t,ow2"},   // secondary -> weak
      {0, both, "t,ax2|m,ey0|t,ow2"},   // weak -> secondary
      {0, both, "t,ax1|m,ey0|t,ow2"},   // secondary -> primary
      {0, both, "t,ax0|m,ey0|t,ow2"},   // primary -> weak
  };
  MouseDriver mouse;
  int expectedReports = 0;
  for (const Click& click : clicks) {
    mouse.keys = click.keys;
    const ScopedModifiers held(click.keys);
    mouse.click(stress.getStressLabel(click.syllable), {5.0f, 5.0f});
    pumpFor(30);
    EXPECT_EQ(words().getChild(0)[DictionaryIds::pronunciation].toString(), click.after);
    EXPECT_EQ(entry.getPronunciationEditor().getText(), click.after) << "the field follows after the list update";
    // No row of the table leaves the text as it was, so the count must rise by exactly one per
    // click.
    EXPECT_EQ(reports, ++expectedReports);
  }
  EXPECT_EQ(stress.getStressLabel(2).getWidth(), 23);

  // A plain click on the primary syllable changes nothing and reports nothing.
  mouse.keys = none;
  mouse.click(stress.getStressLabel(1), {2.0f, 2.0f});
  mouse.click(stress.getStressLabel(1), {2.0f, 2.0f});
  pumpFor(30);
  // The one extra report is from the first click, which turns ey0 into ey1. The second finds the
  // syllable already primary.
  EXPECT_EQ(reports, expectedReports + 1);
  EXPECT_EQ(words().getChild(0)[DictionaryIds::pronunciation].toString(), "t,ax0|m,ey1|t,ow2");

  EXPECT_TRUE(stress.getStressLabel(0).getTooltip().startsWith("click: Set Primary Stress\n"));
  lookAndFeel.setDarkMode(false);
  // The look-and-feel object stays the same, so the panel and its children have to be told that
  // its colours changed.
  panel->sendLookAndFeelChange();
  pumpFor(50);
  writeSnapshot(*panel, "panel_english_stress_light", "user_dictionary");

  stress.setPronunciation({});
  EXPECT_EQ(stress.getNumSyllables(), 0);
  EXPECT_EQ(stress.getContent().getWidth(), 0);
}

TEST_F(EnPanelTest, APressOnAStressSquareCommitsTheFieldBeingTyped) {
  showEnglish();
  EnUserDictEditor& entry = *english();
  typeAndReturn(entry.getRepresentationEditor(), "go");
  entry.getListBox().selectRow(0);
  pumpFor(30);
  typeAndReturn(entry.getPronunciationEditor(), "g,ow1");
  pumpFor(30);
  entry.getRepresentationEditor().grabKeyboardFocus();
  // No Return follows, so the new text is still uncommitted when the mouse goes down.
  entry.getRepresentationEditor().setText("going", true);
  MouseDriver mouse;
  // The syllable is already primary, so this click changes no stress. The new written form can
  // reach the tree only through the commit of the field.
  mouse.click(entry.getAccentEditor().getStressLabel(0), {2.0f, 2.0f});
  pumpFor(30);
  EXPECT_EQ(words().getChild(0)[DictionaryIds::representation].toString(), "going");
}

}  // namespace
}  // namespace loquen::test

// The Japanese pronunciation row on the real processor: the Japanese
// analyser re-analyses every edit and the synthetic test voice gives the
// timing. Items and layout, typed readings, pauses typed, cleared and
// clicked, splits and joins, the word reset, the deferred refresh, and the
// analyser's contract the edits rely on.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "app/support/gui_drivers.h"
#include "app/support/test_folder_provider.h"
#include "data/text_analyzer.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/rows/en_pron_editor.h"
#include "panels/accent_editors/rows/ja_pron_editor.h"
#include "plml/plml_utilities.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

using UtteranceEditorImpl::JaPronEditor;
using UtteranceEditorImpl::PronEditor;

// Two halves of 24 pixels: the characters of the words above, the pronunciation labels below.
constexpr int kRowHeight = 48;

// A fixed 500 pixels per second at 27,000,000 ticks per second, so a phoneme of 0.1 s is 50 pixels
// wide.
struct FixedScale : TimelineScaleSliderAndScrollBar {
  double getScale() const override { return 500.0 / 27'000'000.0; }
  TickRange getTotalTimeRange() const override { return {0, 27'000'000LL * 60}; }
  TickRange getVisibleTimeRange() const override { return {0, 27'000'000LL * 60}; }
};

juce::String u8(const char* text) { return juce::String::fromUTF8(text); }

// "[word word][word]" of a markup, with one attribute of each word when asked.
juce::String picture(const juce::String& markup, const char* attribute = nullptr) {
  auto root = PlmlUtilities::parseMarkup(markup);
  // A word instead of a null access, so that a failed comparison shows what went wrong.
  if (root == nullptr) return "unparsable";
  juce::String text;
  for (auto* phrase : root->getChildIterator()) {
    juce::StringArray words;
    for (auto* word : phrase->getChildIterator()) {
      auto w = word->getAllSubText();
      // A missing attribute and an empty one look alike: both leave nothing after the "=".
      if (attribute != nullptr) w << "=" << word->getStringAttribute(attribute);
      words.add(w);
    }
    text << "[" << words.joinIntoString(" ") << "]";
  }
  return text;
}

// The usual path of a test is an edit through a label or handle, the analyser's new markup stored
// in the clip, and a rebuild of the row from it. picture() checks the stored side, label() and the
// items the shown side. Labels do not survive a rebuild, so they are looked up by index after an
// edit.
class PronEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip ends SetUp here, but TearDown still runs and meets null pointers, on which reset()
    // does nothing.
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    // The program's face for Japanese text, as the program loads it; fonts
    // find their face through the default look-and-feel.
    juce::MemoryBlock fontData;
    if (installationLayout().getChildFile("font/NotoSansCJKjp-Regular.otf").loadFileAsData(fontData))
      lookAndFeel.setTypeface(juce::Typeface::createSystemTypefaceFor(fontData.getData(), fontData.getSize()));
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    installTestVoice(*processor);
    track = addSpeechTrack(*processor, "T", utf8Texts({"今日は晴れです。", "今日は、晴れです。"}));
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    row = std::make_unique<JaPronEditor>(editor.get(), &scale);
    host.setSize(900, kRowHeight);
    host.addAndMakeVisible(*row);
    row->setBounds(host.getLocalBounds());
    // The row gets its sentence before the window is opened, and the history is cleared after
    // both, so tests count undo steps from 0.
    show(0);
    window = std::make_unique<WindowHost>(host);
    processor->getUndoManager().clearUndoHistory();
  }
  // Takes things down in the reverse order of their creation. The default look-and-feel is a
  // member of this fixture and has to be unset before the fixture is destroyed.
  void TearDown() override {
    window.reset();
    row.reset();
    editor.reset();
    processor.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }
  // Builds a handle on the clip's utterance in the project tree; edits made by the row are seen
  // through it without fetching it again.
  Utterance sentenceAt(int index) {
    return Utterance(DataNode::fromTree(processor.get(), track.getChildWithName(ids::Clips).getChild(index),
                                        ids::Utterance, &processor->getProjectLock()));
  }
  void show(int index) {
    sentence = sentenceAt(index);
    row->setUtterance(sentence);
    row->rebuild();
  }
  // Waits for the row to be rebuilt from a stored edit.
  void settle() { pumpUntil([&] { return !row->getItems().empty(); }, 3000); }
  juce::UndoManager& undo() { return processor->getUndoManager(); }
  int undoSteps() { return undo().getUndoDescriptions().size(); }
  // Items without a pronunciation label exist as a case, so the index has to be one that has a
  // label.
  PronEditor::PronunciationLabel& label(size_t item) { return *row->getItems().at(item).pronunciationLabel; }
  void type(size_t item, const juce::String& text) {
    // The synchronous notification stores the text before setText returns, as a finished edit by
    // the user would. The label may be deleted during that call and must not be used after it.
    label(item).setText(text, juce::sendNotificationSync);
    settle();
  }
  // Clicks a splitter or joiner with the given modifiers.
  void clickOn(juce::Component& handle, juce::ModifierKeys keys = {}) {
    ScopedModifiers held(keys);
    MouseDriver mouse;
    mouse.keys = keys;
    // Splitters and joiners are 5 pixels wide, so x = 2 is their middle column.
    mouse.click(handle, {2.0f, 5.0f});
    settle();
  }

  // Members are destroyed from the bottom up, so what the processor, the editor and the row point
  // to is declared above them.
  LoquenLookAndFeel lookAndFeel;
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  juce::ValueTree track;
  Utterance sentence;
  FixedScale scale;
  juce::Component host;
  std::unique_ptr<JaPronEditor> row;
  std::unique_ptr<WindowHost> window;
};

TEST_F(PronEditorTest, ItemsLabelsAndLayout) {
  const auto& items = row->getItems();
  ASSERT_EQ(items.size(), 5u);  // four words, then the final pause with "。"
  juce::StringArray labels, characters;
  for (const auto& item : items) {
    labels.add(item.pronunciationLabel != nullptr ? item.pronunciationLabel->getText() : "-");
    juce::String chars;
    // A "|" marks a splitter after the character. It appears between two characters of one word,
    // so "今|日" has one and the single は has none.
    for (const auto& pair : item.characters) chars << pair.first->getText() << (pair.second ? "|" : "");
    characters.add(chars);
    if (item.pronunciationLabel != nullptr) EXPECT_TRUE(item.pronunciationLabel->getEditedRanges().empty());
  }
  EXPECT_EQ(labels.joinIntoString(" "), u8("キョー ワ ハレ デス’ 。"));
  EXPECT_EQ(characters.joinIntoString(" "), u8("今|日 は 晴|れ で|す 。"));
  EXPECT_EQ(items[3].joiner != nullptr, true);
  // A joiner belongs to the item on its left; nothing follows the final pause, so it has none.
  EXPECT_EQ(items[4].joiner, nullptr);

  // 今日 spans its three phonemes; its two characters share the span.
  const auto states = sentence.getPhonemeTiming(CurveKind::kTiming);
  // The timing holds five states per phoneme: 3 * 5 = 15 entries lie between the left edge of 今日
  // at index 4 and its right edge at index 19.
  const int g = row->timeToX(states[4]), t = row->timeToX(states[4 + 15]);
  EXPECT_EQ(items[0].pronunciationLabel->getBounds(), juce::Rectangle<int>(g, 24, t - g, 24));
  EXPECT_EQ(items[0].characters[0].first->getBounds(), juce::Rectangle<int>(g, 0, (t - g) / 2, 24));
  // The handles are centred on their boundary. With g = 100 and t = 250 the characters meet at
  // 175, the splitter covers 173 to 177 and the joiner 248 to 252.
  EXPECT_EQ(items[0].characters[0].second->getBounds(), juce::Rectangle<int>(g + (t - g) / 2 - 2, 0, 5, 24));
  EXPECT_EQ(items[0].joiner->getBounds(), juce::Rectangle<int>(t - 2, 24, 5, 24));
}

TEST_F(PronEditorTest, ATypedHiraganaReadingIsStoredInKatakanaAndShowsAsEdited) {
  type(2, u8("はし"));
  EXPECT_EQ(undo().getUndoDescription(), "Change Pronunciation");
  // The other words keep their readings although the whole sentence was analysed again.
  EXPECT_EQ(picture(sentence.getAnalysedData(), "pronunciation"),
            u8("[今日=キョー は=ワ 晴れ=ハシ です=デス’ 。=、]"));
  EXPECT_EQ(label(2).getText(), u8("ハシ"));
  // Edited means different from the analyser's own reading, so the untouched は stays unmarked.
  EXPECT_FALSE(label(2).getEditedRanges().empty());
  EXPECT_TRUE(label(1).getEditedRanges().empty());

  // Back to the analyser's reading.
  row->resetWordPronunciation(&label(2));
  settle();
  EXPECT_EQ(undo().getUndoDescription(), "Reset Word Pronunciation");
  EXPECT_EQ(label(2).getText(), u8("ハレ"));
}

TEST_F(PronEditorTest, APauseTypedIntoAWordSplitsThePhrase) {
  type(1, u8("、"));
  EXPECT_EQ(undo().getUndoDescription(), "Insert Pause");
  // The pause is not stored as the reading of は. It ends the phrase after that word and adds no
  // word of its own, unlike the 、 written in the second sentence.
  EXPECT_EQ(picture(sentence.getAnalysedData()), u8("[今日 は][晴れ です 。]"));
}

TEST_F(PronEditorTest, ClearingTheFinalPauseChangesNothingOtherPausesGo) {
  // The sentence has to keep its final pause: the cleared label shows "。" again and no undo step
  // is made.
  type(4, "");
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(label(4).getText(), u8("。"));

  show(1);
  ASSERT_EQ(picture(sentence.getAnalysedData()), u8("[今日 は 、][晴れ です 。]"));
  ASSERT_EQ(label(2).getText(), u8("、"));
  type(2, "");
  EXPECT_EQ(undo().getUndoDescription(), "Delete Pause");
  // What counts is that the phrases became one; whether 、 stays as a word is left open. "は 、 晴れ"
  // loses the mark, and the two spaces left behind shrink to one.
  EXPECT_EQ(picture(sentence.getAnalysedData()).removeCharacters(u8("、")).replace("  ", " "),
            u8("[今日 は 晴れ です 。]"));
}

TEST_F(PronEditorTest, SplittersAndJoiners) {
  // Split 晴れ after 晴.
  clickOn(*row->getItems()[2].characters[0].second);
  EXPECT_EQ(undo().getUndoDescription(), "Split Word");
  EXPECT_TRUE(picture(sentence.getAnalysedData()).contains(u8("晴 れ")));
  undo().undo();
  // settle() would accept the row with the split word too, as it waits for any items at all; the
  // undo is shown once there are five again.
  pumpUntil([&] { return row->getItems().size() == 5; }, 3000);
  ASSERT_EQ(row->getItems().size(), 5u);

  // Ctrl on the joiner before the final pause: nothing, no step.
  const int steps = undoSteps();
  clickOn(*row->getItems()[3].joiner, juce::ModifierKeys::ctrlModifier);
  EXPECT_EQ(undoSteps(), steps);

  // Ctrl on the joiner before a pause merges the phrases.
  show(1);
  // The joiner after は stands before the pause, which is item 2 of this sentence.
  clickOn(*row->getItems()[1].joiner, juce::ModifierKeys::ctrlModifier);
  EXPECT_EQ(undo().getUndoDescription(), "Delete Pause");
  // Splitting at "[" gives an empty token before the first bracket and one token per phrase, so 2
  // means one phrase and 3 would mean two.
  EXPECT_EQ(juce::StringArray::fromTokens(picture(sentence.getAnalysedData()), "[", "").size(), 2);  // one phrase

  // Shift on the joiner after 今日 inserts a pause there.
  clickOn(*row->getItems()[0].joiner, juce::ModifierKeys::shiftModifier);
  EXPECT_EQ(undo().getUndoDescription(), "Insert Pause");
  EXPECT_TRUE(picture(sentence.getAnalysedData()).startsWith(u8("[今日]")));
}

TEST_F(PronEditorTest, ARefreshWaitsForTheOpenLabelEditor) {
  label(0).showEditor();
  ASSERT_TRUE(label(0).isBeingEdited());
  // A rebuild now would delete the label together with its open text editor, so the row just notes
  // that a refresh is due.
  row->refresh();
  EXPECT_TRUE(row->isRefreshPending());
  auto* before = &label(0);
  // True discards the typed text, so no edit is stored and the rebuild below comes from the
  // waiting refresh alone.
  label(0).hideEditor(true);
  EXPECT_TRUE(row->isRefreshPending());  // posted, not yet run
  pumpUntil([&] { return !row->isRefreshPending(); }, 2000);
  EXPECT_FALSE(row->isRefreshPending());
  // The old pointer is compared but must not be dereferenced, as its label is gone.
  EXPECT_NE(&label(0), before);  // rebuilt
}

TEST_F(PronEditorTest, TheLabelClaimsDeleteAndGreysOutAnUneditedReset) {
  juce::ApplicationCommandInfo info(CommandIds::resetWordPronunciation);
  label(2).getCommandInfo(CommandIds::resetWordPronunciation, info);
  EXPECT_NE(info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
  juce::ApplicationCommandTarget::InvocationInfo del(CommandIds::deleteClips);
  // Delete counts as handled by the label, yet it stores nothing and the word stays.
  EXPECT_TRUE(label(2).perform(del));
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(row->getItems().size(), 5u);
}

TEST_F(PronEditorTest, SnapshotsInBothThemes) {
  // Gives the pictures an edited label next to unedited ones.
  type(2, u8("はし"));
  for (const bool dark : {true, false}) {
    lookAndFeel.setDarkMode(dark);
    host.sendLookAndFeelChange();
    const auto file = writeSnapshot(host, dark ? "pron-row-dark" : "pron-row-light", "accent");
    EXPECT_GT(file.getSize(), 0);
  }
}

// What the edits rely on: the analyser keeps the given phrases, words,
// pronunciations and chains and fills only what was removed.
TEST_F(PronEditorTest, TheAnalyserFillsOnlyWhatWasRemoved) {
  auto* analyzer = sentence.getTrackTextAnalyzer();
  ASSERT_NE(analyzer, nullptr);
  auto root = PlmlUtilities::parseMarkup(sentence.getAnalysedData());
  // Removes the levels alone; words, phrases, readings and chains stay in the tree for the
  // analyser to keep.
  for (auto* phrase : root->getChildIterator())
    for (auto* word : phrase->getChildIterator()) word->removeAttribute("hl");
  const auto filled = analyzer->analyzeInner(PlmlUtilities::getInnerMarkup(*root));
  // One letter per mora: hl, l, lh and ll join to "hlllhll" for キョーワハレデス. The final pause has no
  // mora and so no letters.
  EXPECT_EQ(picture(filled, "hl"), u8("[今日=hl は=l 晴れ=lh です=ll 。=]"));
  EXPECT_EQ(picture(filled, "chain"), picture(sentence.getAnalysedData(), "chain"));

  // The same tree is used again, so the levels are still missing and the readings are now missing
  // too.
  PlmlUtilities::removePronunciations(*root);
  const auto again = analyzer->analyzeInner(PlmlUtilities::getInnerMarkup(*root));
  // Compares the texts and their grouping into phrases, not the readings filled in.
  EXPECT_EQ(picture(again), picture(sentence.getAnalysedData()));

}

TEST(EnPronEditorHooks, APauseTextIsNoEnglishPronunciation) {
  // Neither an editor nor a scale is given, so the hooks called below have to work without them.
  UtteranceEditorImpl::EnPronEditor row(nullptr, nullptr);
  EXPECT_TRUE(row.normalizePronunciation(u8("、")).isEmpty());
  EXPECT_EQ(row.normalizePronunciation("hh,ah0|l,ow1"), "hh,ah0|l,ow1");
  // Capitals and spaces go, and the vowel AH without a stress digit gets 0, while OW1 keeps its 1
  // and the consonants stay without a digit.
  EXPECT_EQ(row.normalizePronunciation("HH, AH | L, OW1"), "hh,ah0|l,ow1");
  EXPECT_EQ(row.getCharacterMargin(), 1);
  // The Japanese pause mark means nothing to this row, which is why it is refused above as a
  // reading and does not insert a pause.
  EXPECT_FALSE(row.isPauseText(u8("、")));
}

}  // namespace
}  // namespace loquen::test

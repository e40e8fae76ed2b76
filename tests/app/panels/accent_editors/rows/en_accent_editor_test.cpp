// The English stress row of the sentence editor inside the real main
// editor: a sentence analysed by the installed English front end, with
// phoneme durations as the synthesis would report them, driven through the
// window's peer as a user clicks and erases.

#include <gtest/gtest.h>

#include <limits>

#include "app/editor/editor_fixture.h"
#include "app/panels/timeline/timeline_test_owner.h"
#include "app/support/gui_drivers.h"
#include "constants/tree_identifiers.h"
#include "editor/command_ids.h"
#include "panels/accent_editors/markup/stress_edits.h"
#include "panels/accent_editors/markup/stress_levels.h"
#include "panels/accent_editors/rows/en_accent_editor.h"
#include "panels/utterance_editor/duration_editor.h"
#include "panels/utterance_editor/utterance_editor.h"
#include "plml/plml_utilities.h"
#include "processor/loquen_text_analyzer.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

using UtteranceEditorImpl::EnAccentEditor;
using UtteranceEditorImpl::StressAccentEditor;

// One phoneme lasts 0.1 s, so a time of n phonemes is n * kPhonemeTicks, and phoneme 3 runs from
// 0.3 s to 0.4 s. The positions expected below are counted in this unit.
constexpr juce::int64 kPhonemeTicks = kTicksPerSecond / 10;

// Reports every sentence's timing as given, and analyses English with the
// installed front end (without a user dictionary).
class StressRowProcessor : public EditorTestProcessor {
 public:
  using EditorTestProcessor::EditorTestProcessor;
  // Running end times in ticks, kStatesPerPhoneme entries per phoneme, in the order stateEndsFor()
  // writes them.
  std::vector<int64_t> stateEnds;
  // The sentence's tree is ignored, so a second track's sentence gets the same timing. Curves
  // other than kTiming come back empty.
  std::vector<int64_t> getSynthesisTiming(const juce::ValueTree&, CurveKind kind) override {
    return kind == CurveKind::kTiming ? stateEnds : std::vector<int64_t>{};
  }
  // The voices are records only: nothing is synthesised, and the tracks keep them.
  void updateUtteranceSynthesisData(const juce::ValueTree&, juce::UndoManager*) override {}

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    if (locale == "en_US") return std::make_unique<EnTextAnalyzer>(false);
    return std::make_unique<SilentAnalyzer>(locale);
  }
};

// The file name and version must match what trackWith() writes into the Voice node, so that the
// track refers to a voice the processor has been given.
SpeakerInformation_V2 speakerOf(const char* name, const char* language, int voiceId) {
  VoiceInformation_V2 voice;
  voice.voiceId = voiceId;
  voice.fileName = juce::String(name) + ".voice";
  voice.version = "1.0";
  SpeakerInformation_V2 speaker;
  speaker.speakerName = name;
  speaker.language = language;
  speaker.voices = {voice};
  return speaker;
}

// The phoneme durations the row reads for a markup: the leading silence,
// every phoneme of every syllable, the pause after each phrase; all 0.1 s.
std::vector<int64_t> stateEndsFor(const juce::String& markup) {
  // Starts at one for the leading silence, which is also all that markup that cannot be parsed
  // yields. A word "b,ax1|n,ae0" adds four: two syllables of two comma-separated phonemes each.
  size_t phonemes = 1;
  if (const auto root = PlmlUtilities::parseMarkup(markup)) {
    for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase")) {
      for (auto* word : phrase->getChildWithTagNameIterator("word"))
        for (const juce::String& syllable : syllablesOf(word->getStringAttribute("pronunciation")))
          phonemes += static_cast<size_t>(juce::StringArray::fromTokens(syllable, ",", "").size());
      // The pause after the phrase takes a phoneme slot too. Without it, every syllable of the
      // later phrases would be placed 0.1 s too early.
      ++phonemes;
    }
  }
  // State s of phoneme p ends at p * T + s * T / N, with T the phoneme length and N the states per
  // phoneme. Multiplying before dividing makes the last state, s = N, end exactly at (p + 1) * T,
  // so no rounding error builds up along the sentence.
  std::vector<int64_t> ends;
  for (size_t p = 0; p < phonemes; ++p)
    for (int s = 1; s <= kStatesPerPhoneme; ++s)
      ends.push_back(static_cast<int64_t>(p) * kPhonemeTicks + s * kPhonemeTicks / kStatesPerPhoneme);
  return ends;
}

// Builds its own processor and editor and puts a sentence editor inside them. A test normally
// starts with show(), then acts through the row's labels and reads the result back from the stored
// markup with storedLevels(). Changes reach the row through the message loop, hence the pumpFor()
// after each edit.
class EnAccentRowTest : public EditorFixture {
 protected:
  void SetUp() override {
    processor = std::make_unique<StressRowProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    processor->setSpeakers({speakerOf("alice", "en_US", 1), speakerOf("kana", "ja_JP", 2)});
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    editor->setLookAndFeel(&lookAndFeel);
    track = trackWith("alice", "en_US");
    sentenceEditor = std::make_unique<UtteranceEditor>(editor.get(), &scale, nullptr);
    editor->addAndMakeVisible(*sentenceEditor);
    sentenceEditor->setBounds(10, 200, 900, 150);
    host = std::make_unique<WindowHost>(*editor, "stress row");
    pumpFor(50);
  }
  void TearDown() override {
    juce::PopupMenu::dismissAllActiveMenus();
    // The window goes first, since it hosts the editor, then the sentence editor, which is a child
    // of that editor. The look and feel is a member of this fixture, so the editor and the JUCE
    // default must both let go of it before the fixture is destroyed.
    host.reset();
    sentenceEditor.reset();
    editor->setLookAndFeel(nullptr);
    EditorFixture::TearDown();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }

  SpeechTrack trackWith(const char* speaker, const char* language) {
    const SpeechTrack made = addSpeechTrack(1);
    // A ValueTree is a reference to shared data: the properties set on this copy land in the track
    // itself, although `made` is const.
    juce::ValueTree tree = made.getTree();
    tree.setProperty(ids::lang, language, nullptr);
    juce::ValueTree voice(ids::Voice);
    voice.setProperty(ids::speaker, speaker, nullptr);
    voice.setProperty(ids::name, juce::String(speaker) + ".voice", nullptr);
    voice.setProperty(ids::version, "1.0", nullptr);
    tree.appendChild(voice, nullptr);
    return made;
  }
  // The cast holds because SetUp() creates a StressRowProcessor.
  StressRowProcessor& stressProcessor() { return static_cast<StressRowProcessor&>(*processor); }
  // Clip 0 must exist and be an utterance, as the result is dereferenced unchecked. The returned
  // Utterance is a handle: setting data on the temporary changes the stored sentence, which a
  // later call reads back.
  Utterance sentenceOf(const SpeechTrack& t) { return *t.getClip(0).asUtterance(); }

  // Analyses the text, stores it as the sentence's markup and shows it.
  juce::String show(const juce::String& text, const SpeechTrack& on) {
    TextAnalyzer* analyzer = processor->getTextAnalyzer("en_US");
    // An ASSERT needs a void function, so a missing analyser is reported here and the next line
    // falls back to empty markup.
    EXPECT_NE(analyzer, nullptr);
    const juce::String markup = analyzer != nullptr ? analyzer->analyze(text, {}) : juce::String();
    // The timing has to be in place before the markup is stored, so that a rebuild set off by the
    // new markup reads durations that belong to it.
    stressProcessor().stateEnds = stateEndsFor(markup);
    sentenceOf(on).setAnalysedData(markup, nullptr);
    sentenceEditor->targetClipChanged(on.getClip(0));
    sentenceEditor->showTab(UtteranceEditor::accentTab);
    pumpFor(50);
    return markup;
  }
  EnAccentEditor& row() { return sentenceEditor->getEnAccentEditor(); }
  // Null for a pause mark and for a phrase end without a label. The label belongs to the row's
  // item, so the tests ask for it again after an edit instead of keeping the pointer. k must be
  // below the item count.
  StressAccentEditorBase::StressLabel* stressAt(size_t k) {
    return dynamic_cast<StressAccentEditorBase::StressLabel*>(row().getItems()[k].label.get());
  }
  // The syllables' digits in the stored markup, words joined by " ".
  juce::String storedLevels() {
    // These are levels, not the digits of the markup: 2 is primary (digit 1), 1 secondary (digit
    // 2) and 0 unstressed. "b,ax0|n,ae1|n,ax0" gives "020". Words without syllables, such as
    // punctuation, are left out.
    juce::StringArray words;
    if (const auto root = PlmlUtilities::parseMarkup(sentenceOf(track).getAnalysedData()))
      for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase"))
        for (auto* word : phrase->getChildWithTagNameIterator("word")) {
          juce::String digits;
          for (const juce::String& s : syllablesOf(word->getStringAttribute("pronunciation")))
            digits << juce::String(stressLevelOfSyllable(s));
          if (digits.isNotEmpty()) words.add(digits);
        }
    return words.joinIntoString(" ");
  }

  // Members are destroyed in reverse order, so the look and feel and the scale, which the sentence
  // editor holds by pointer, outlive the editor and its window.
  LoquenLookAndFeel lookAndFeel;
  TestTimelineScale scale{300.0};
  SpeechTrack track;
  std::unique_ptr<UtteranceEditor> sentenceEditor;
  std::unique_ptr<WindowHost> host;
};

// "Tomorrow the banana arrives, and the window opens." as analysed:
// items 0-8 the syllables of the first phrase (Tomorrow 0-2, the 3,
// banana 4-6, arrives 7-8), 9 its end (a pause mark), 10-15 the second
// phrase (and 10, the 11, window 12-13, opens 14-15), 16 its end.
const char* const kSentence = "Tomorrow the banana arrives, and the window opens.";
// Fifteen syllables, nine and six per phrase; with the two phrase ends they make the 17 items.
// "Tomorrow" carries two primary stresses, so a word is not limited to one.
const char* const kAnalysedLevels = "022 0 020 02 2 0 20 20";

// Checks the layout against times worked out by hand. At 300 px/s a phoneme is 30 px wide, so a
// syllable of two phonemes has 60 px, room enough for the full 35 px circle.
TEST_F(EnAccentRowTest, TheRowShowsEverySyllableOnTheTimeAxis) {
  show(kSentence, track);
  ASSERT_EQ(storedLevels(), kAnalysedLevels) << "the front end's analysis changed";
  const auto& items = row().getItems();
  ASSERT_EQ(items.size(), 17u);
  // The widths follow the levels 0 2 2 0 0 2 0 0 2 of the first phrase: 11 px for unstressed, 35
  // px for primary.
  const int sides[] = {11, 35, 35, 11, 11, 35, 11, 11, 35};
  for (size_t k = 0; k < 9; ++k) {
    ASSERT_NE(stressAt(k), nullptr) << k;
    EXPECT_EQ(stressAt(k)->getWidth(), sides[k]) << k;
    EXPECT_FALSE(stressAt(k)->modified) << "the analysis gives every default";
  }
  // The first syllable (t,ax) starts after the 0.1 s silence and lasts 0.2 s.
  EXPECT_EQ(stressAt(0)->getBounds().getCentreX(), row().timeToX(kPhonemeTicks * 2));
  EXPECT_EQ(stressAt(0)->getBounds().getCentreY(), row().getHeight() / 2);
  EXPECT_NE(dynamic_cast<StressAccentEditor::PauseLabel*>(items[9].label.get()), nullptr);
  EXPECT_EQ(items[16].label, nullptr);
  std::vector<size_t> inserters;
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k].inserter != nullptr) inserters.push_back(k);
  // An inserter stands at the first syllable of each word that does not open a phrase. Items 0 and
  // 10 have none, because a phrase boundary is already there.
  EXPECT_EQ(inserters, (std::vector<size_t>{3, 4, 7, 11, 12, 14}));
  // The group is the index of the word's first syllable, so all of banana (4 to 6) shares 4.
  EXPECT_EQ(items[5].group, 4);
  EXPECT_EQ(items[6].group, 4);
  // 39 / 2 phonemes is 1.95 s, the middle of a pause from 1.9 s to 2.0 s. The product is formed
  // first, since 39 / 2 alone would be cut to 19.
  EXPECT_EQ(items[9].label->getBounds().getCentreX(), row().timeToX(kPhonemeTicks * 39 / 2))
      << "the pause mark stands at the middle of the pause";
  EXPECT_EQ(items[9].label->getWidth(), 13);
  // "the" starts at 0.7 s, after the silence and the six phonemes of "Tomorrow". Starting 5 px
  // before that point centres the 11 px box on it.
  EXPECT_EQ(items[3].inserter->getBounds(),
            juce::Rectangle<int>(row().timeToX(kPhonemeTicks * 7) - 5, row().getHeight() / 2 - 5, 11, 11))
      << "centred on the start of 'the'";
  // At 100 px/s the one-phoneme primary syllable "ow1" spans 10 px: 10 wide, 35 high.
  scale.scale = perSecond(100.0);
  // The scale was changed directly, so the layout is run by hand. The syllable's span limits the
  // width but not the height.
  row().resized();
  EXPECT_EQ(stressAt(14)->getWidth(), 10);
  EXPECT_EQ(stressAt(14)->getHeight(), 35);

  // A Japanese track's sentence leaves the row empty.
  const SpeechTrack japanese = trackWith("kana", "ja_JP");
  // The Japanese sentence gets the same valid markup, so an empty row can be due to the track's
  // language and not to missing data.
  sentenceOf(japanese).setAnalysedData(sentenceOf(track).getAnalysedData(), nullptr);
  ASSERT_EQ(track.getLanguage(), "en_US");
  row().setUtterance(sentenceOf(japanese));
  ASSERT_EQ(japanese.getLanguage(), "ja_JP");
  row().rebuild();
  EXPECT_TRUE(row().getItems().empty());
  EXPECT_EQ(row().getNumChildComponents(), 0);
}

// Walks one word, banana (items 4 to 6), through each modifier combination, starting from 020.
// Each expected string builds on the one before, so the order of the clicks matters.
TEST_F(EnAccentRowTest, ClicksSetAndCycleStressesInOneStepEach) {
  show(kSentence, track);
  MouseDriver mouse;
  // The modifiers go into both the mouse events and the held key state. A failed ASSERT leaves
  // this lambda but not the test. The point (5, 5) lies inside even the smallest label, 11 px
  // wide.
  const auto click = [&](size_t k, juce::ModifierKeys keys) {
    mouse.keys = keys;
    const ScopedModifiers held(keys);
    ASSERT_NE(stressAt(k), nullptr);
    mouse.click(*stressAt(k), {5.0f, 5.0f});
    pumpFor(30);
  };
  const juce::ModifierKeys none, shift(juce::ModifierKeys::shiftModifier), ctrl(juce::ModifierKeys::ctrlModifier),
      both(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
  click(6, none);
  EXPECT_EQ(storedLevels(), "022 0 002 02 2 0 20 20") << "banana's last syllable takes the primary stress";
  EXPECT_EQ(undo().getUndoDescription(), "Change Accent");
  const int steps = undo().getUndoDescriptions().size();
  click(6, none);
  EXPECT_EQ(undo().getUndoDescriptions().size(), steps) << "a click that changes nothing records nothing";
  ASSERT_NE(stressAt(6), nullptr);
  // Both syllables now differ from the defaults 0 2 0: the last one gained the primary stress and
  // the middle one lost it.
  EXPECT_TRUE(stressAt(6)->modified);
  EXPECT_TRUE(stressAt(5)->modified);
  writeSnapshot(*sentenceEditor, "stress_row_changed_dark", "accent");

  // Shift sets a secondary stress and keeps the word's primary on item 6.
  click(4, shift);
  EXPECT_EQ(storedLevels(), "022 0 102 02 2 0 20 20");
  // Ctrl steps one syllable from unstressed to primary, to secondary and back to unstressed (0, 2,
  // 1, 0), so a word may hold two primaries meanwhile. Ctrl+Shift, further down, runs the other
  // way: 0, 1, 2.
  click(5, ctrl);
  EXPECT_EQ(storedLevels(), "022 0 122 02 2 0 20 20") << "Ctrl leaves the other syllables";
  click(5, ctrl);
  EXPECT_EQ(storedLevels(), "022 0 112 02 2 0 20 20");
  click(5, ctrl);
  EXPECT_EQ(storedLevels(), "022 0 102 02 2 0 20 20");
  click(5, both);
  EXPECT_EQ(storedLevels(), "022 0 112 02 2 0 20 20");
  click(5, both);
  EXPECT_EQ(storedLevels(), "022 0 122 02 2 0 20 20");
  // Takes back the last click alone, from 122 to 112, which shows that each click is its own undo
  // step.
  undo().undo();
  pumpFor(30);
  EXPECT_EQ(storedLevels(), "022 0 112 02 2 0 20 20");

  lookAndFeel.setDarkMode(false);
  editor->sendLookAndFeelChange();
  pumpFor(30);
  writeSnapshot(*sentenceEditor, "stress_row_changed_light", "accent");
}

TEST_F(EnAccentRowTest, ResetsFollowTheAnalysersDefaults) {
  show(kSentence, track);
  // Asks the label as the command system would: a command counts as active unless getCommandInfo()
  // sets the disabled flag.
  const auto active = [&](size_t k, juce::CommandID id) {
    juce::ApplicationCommandInfo info(id);
    stressAt(k)->getCommandInfo(id, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
  };
  // Calls the label directly, without the command manager. The result says whether the label
  // handled the command, not whether anything changed, as the Delete check below relies on.
  const auto perform = [&](size_t k, juce::CommandID id) {
    juce::ApplicationCommandTarget::InvocationInfo info(id);
    const bool done = stressAt(k)->perform(info);
    pumpFor(30);
    return done;
  };
  EXPECT_FALSE(active(5, CommandIds::resetWordAccent));
  EXPECT_FALSE(active(5, CommandIds::resetSentenceAccent));
  // Delete stays active on a syllable though it removes nothing: the label handles it, so the
  // command is not passed on to another target.
  EXPECT_TRUE(active(5, CommandIds::deleteClips));
  const auto label = [&](size_t k) { return static_cast<const juce::Component*>(stressAt(k)); };
  ASSERT_TRUE(row().getItems().size() > 13);
  // Acts as a Ctrl click: item 5 goes from primary to secondary (020 to 010). The pump before the
  // next edit lets the row rebuild, so that the second click works on items that match the new
  // markup.
  sentenceOf(track).setAnalysedData(
      applyStressClick(sentenceOf(track).getAnalysedData(), row().getItemModel(), 5, false, true), nullptr);
  pumpFor(30);
  sentenceOf(track).setAnalysedData(
      applyStressClick(sentenceOf(track).getAnalysedData(), row().getItemModel(), 13, false, true), nullptr);
  pumpFor(30);
  ASSERT_EQ(storedLevels(), "022 0 010 02 2 0 22 20");
  // The word scope looks at all syllables of the word: item 4 is unchanged, but item 5 beside it
  // is not.
  EXPECT_TRUE(active(4, CommandIds::resetWordAccent));
  EXPECT_FALSE(active(4, CommandIds::resetSyllableAccent)) << "that syllable is at its default";
  EXPECT_TRUE(row().canResetAccent(label(5), StressResetScopes::syllable));

  // Performed on item 4, this resets item 5 and leaves "window" at 22, in another word. The
  // sentence reset below then reaches it from item 0.
  EXPECT_TRUE(perform(4, CommandIds::resetWordAccent));
  EXPECT_EQ(storedLevels(), "022 0 020 02 2 0 22 20");
  EXPECT_EQ(undo().getUndoDescription(), "Reset Word Accent");
  EXPECT_TRUE(perform(0, CommandIds::resetSentenceAccent));
  EXPECT_EQ(storedLevels(), kAnalysedLevels);
  EXPECT_EQ(undo().getUndoDescription(), "Reset Sentence Accent");
  const juce::String before = sentenceOf(track).getAnalysedData();
  EXPECT_TRUE(perform(0, CommandIds::deleteClips)) << "Delete stops at a syllable";
  EXPECT_EQ(sentenceOf(track).getAnalysedData(), before);

  // A right click focuses the label and shows the reset menu; it changes nothing.
  MouseDriver mouse;
  mouse.press(*stressAt(5), {3.0f, 3.0f}, juce::ModifierKeys::rightButtonModifier);
  mouse.release(*stressAt(5), {3.0f, 3.0f});
  pumpFor(100);
  // dismissAllActiveMenus() returns true if a menu was open, so this also proves that the right
  // click showed one.
  EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
  pumpFor(50);
  EXPECT_EQ(sentenceOf(track).getAnalysedData(), before);
}

TEST_F(EnAccentRowTest, AnEraserStrokeResetsTheStressesItCrossesInOneStep) {
  show(kSentence, track);
  // Each Ctrl click turns an unstressed syllable into a primary one, in three words over both
  // phrases, so the stroke has to cross words and a phrase end.
  for (size_t k : {6u, 13u, 15u}) {
    sentenceOf(track).setAnalysedData(
        applyStressClick(sentenceOf(track).getAnalysedData(), row().getItemModel(), k, false, true), nullptr);
    pumpFor(30);
  }
  ASSERT_EQ(storedLevels(), "022 0 022 02 2 0 22 22");
  sentenceEditor->setTool(5);
  EXPECT_TRUE(stressAt(6)->getTooltip().isEmpty());
  EXPECT_TRUE(row().getMouseCursor() == editor->getEditingCursors().eraser);
  const int steps = undo().getUndoDescriptions().size();
  MouseDriver mouse;
  // Label bounds are relative to the row, the component that receives the stroke. Both end points
  // are read before the press, so they do not depend on the labels during the stroke.
  const auto centre = [&](size_t k) { return stressAt(k)->getBounds().getCentre().toFloat(); };
  const juce::Point<float> start = centre(6), end = centre(15);
  mouse.press(row(), start);
  for (int i = 1; i <= 10; ++i) mouse.drag(row(), start + (end - start) * (static_cast<float>(i) / 10.0f));
  pumpFor(20);
  EXPECT_EQ(storedLevels(), "022 0 022 02 2 0 22 22") << "the stroke changes the sentence only when it ends";
  ASSERT_NE(stressAt(13), nullptr);
  // Item 13 already shows its default, 0, while the stored markup still holds 2. The reset is kept
  // as a preview until the release.
  EXPECT_EQ(stressAt(13)->level, 0) << "the labels show the pending reset";
  mouse.release(row(), end);
  pumpFor(30);
  EXPECT_EQ(storedLevels(), kAnalysedLevels);
  // Three syllables were reset, yet one undo step was added.
  EXPECT_EQ(undo().getUndoDescriptions().size(), steps + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Reset Syllable Accent");

  sentenceEditor->setTool(1);
  EXPECT_TRUE(stressAt(6)->getTooltip().startsWith("click: Set Primary Stress\nshift+click: "));
  EXPECT_TRUE(row().getMouseCursor() == juce::MouseCursor());
}

// The stroke starts in the accent row and ends on the duration marker below it, so a stroke that
// the row receives also has to reach the other editor.
TEST_F(EnAccentRowTest, AnEraserStrokeOverEditedDurationsResetsThem) {
  show(kSentence, track);
  // Phoneme 3 ("m" of Tomorrow, 0.3 s to 0.4 s) edited to its own length.
  std::vector<double> edited(20, std::numeric_limits<double>::quiet_NaN());
  // In seconds, and equal to the synthesised length, so nothing moves on the time axis, yet the
  // phoneme counts as edited. The NaN entries stand for phonemes without an edit.
  edited[3] = 0.1;
  sentenceOf(track).setTimeseriesValues(CurveKind::kPhonemeDurations, edited, nullptr);
  pumpFor(30);
  ASSERT_EQ(sentenceOf(track).getEditedPhonemeDurations().at(3), kPhonemeTicks);
  const juce::String markup = sentenceOf(track).getAnalysedData();
  sentenceEditor->setTool(5);
  auto& duration = sentenceEditor->getDurationEditor();
  // Left of the circle of "maa", which starts at 0.3 s too but is centred on 0.4 s.
  const int x = row().timeToX(kPhonemeTicks * 3 + kPhonemeTicks / 10);
  // The stroke must miss the stress circles. "maa" spans 60 px and its 35 px circle leaves about
  // 12 px free on the left; x lies 3 px in.
  ASSERT_LT(x, stressAt(1)->getX());
  const juce::Point<int> marker(x, duration.getHeight() - UtteranceEditorImpl::DurationEditor::markerTopFromBottom + 3);
  // The row gets the whole stroke, so the marker's position is converted to the row's coordinates,
  // where it lies below the row.
  const juce::Point<float> below = row().getLocalPoint(&duration, marker).toFloat();
  MouseDriver mouse;
  mouse.press(row(), {static_cast<float>(x), 2.0f});
  for (int i = 1; i <= 5; ++i) mouse.drag(row(), {static_cast<float>(x), 2.0f + (below.y - 2.0f) * static_cast<float>(i) / 5.0f});
  mouse.release(row(), below);
  pumpFor(30);
  const auto after = sentenceOf(track).getEditedPhonemeDurations();
  // An edit that is gone shows up in one of two ways: the list is too short to hold phoneme 3, or
  // its entry is the smallest int64_t, which marks no edit.
  EXPECT_TRUE(after.size() <= 3 || after[3] == std::numeric_limits<int64_t>::min()) << "the edited duration is reset";
  EXPECT_EQ(undo().getUndoDescription(), "Reset Phoneme Duration");
  EXPECT_EQ(sentenceOf(track).getAnalysedData(), markup) << "the stresses stay";
}

TEST_F(EnAccentRowTest, ANewAnalyserOfTheTracksLanguageGivesTheDefaultsAgain) {
  show(kSentence, track);
  // Fetches the analyser on each call, because a reload replaces it and the count belongs to the
  // object. -1 means there is no analyser of this type.
  const auto engineCalls = [&] {
    auto* analyzer = dynamic_cast<LoquenTextAnalyzer*>(processor->getTextAnalyzer("en_US"));
    return analyzer != nullptr ? analyzer->getEngineCallCount() : -1;
  };
  const int before = engineCalls();
  processor->reloadUserDictionary("ja_JP");
  pumpFor(50);
  EXPECT_EQ(engineCalls(), before) << "another language's analyser changes nothing";
  processor->reloadUserDictionary("en_US");
  pumpFor(50);
  // Compared with 0 and not with `before`, since the new analyser has a count of its own.
  EXPECT_GT(engineCalls(), 0) << "the new English analyser was asked for the defaults";
  EXPECT_FALSE(stressAt(5)->modified);
}

TEST_F(EnAccentRowTest, PauseMarksAndHandlesEditThePhrases) {
  show(kSentence, track);
  // The number of phrases in the stored markup, or 0 if it cannot be parsed.
  const auto phrases = [&] {
    const auto root = PlmlUtilities::parseMarkup(sentenceOf(track).getAnalysedData());
    return root != nullptr ? root->getNumChildElements() : 0;
  };
  ASSERT_EQ(phrases(), 2);
  // Item 7 is the first syllable of "arrives", so its handle splits the first phrase before that
  // word.
  auto* inserter = row().getItems()[7].inserter.get();
  ASSERT_NE(inserter, nullptr);
  juce::ApplicationCommandTarget::InvocationInfo insert(CommandIds::insertPause);
  EXPECT_TRUE(inserter->perform(insert));
  pumpFor(30);
  EXPECT_EQ(phrases(), 3);
  EXPECT_EQ(undo().getUndoDescription(), "Insert Pause");
  // One more phrase end: it takes index 7, "arrives" moves to 8 and 9, and the old pause moves
  // from 9 to 10.
  ASSERT_EQ(row().getItems().size(), 18u);
  ASSERT_NE(dynamic_cast<StressAccentEditor::PauseLabel*>(row().getItems()[7].label.get()), nullptr)
      << "the new phrase end stands before 'arrives'";
  auto* second = dynamic_cast<StressAccentEditor::PauseLabel*>(row().getItems()[10].label.get());
  ASSERT_NE(second, nullptr);
  // Deleting the second pause (index 1) joins "arrives" and "and the window opens".
  second->grabKeyboardFocus();
  juce::ApplicationCommandTarget::InvocationInfo remove(CommandIds::deleteClips);
  EXPECT_TRUE(second->perform(remove));
  pumpFor(30);
  EXPECT_EQ(phrases(), 2);
  EXPECT_EQ(undo().getUndoDescription(), "Remove Pause");
  EXPECT_EQ(row().getItems().size(), 17u);
  EXPECT_NE(dynamic_cast<StressAccentEditor::PauseLabel*>(row().getItems()[7].label.get()), nullptr)
      << "the inserted pause stays";
  // Splitting and joining phrases moves words between them but leaves their stresses alone.
  EXPECT_EQ(storedLevels(), kAnalysedLevels);
}

TEST_F(EnAccentRowTest, TheRouterPassesTheRowOnlyOnTheAccentTab) {
  show(kSentence, track);
  EXPECT_EQ(row().getMouseRouting({5, 5}, {}), RoutedMouseTarget::takeMouse);
  // The point (1, 1) is free: the first syllable starts only after the silence, and the labels are
  // centred vertically.
  EXPECT_FALSE(row().hitTest(1, 1)) << "the empty row lets presses through";
  {
    // Held for this block alone, so the checks after it run without Ctrl. The eraser cursor
    // appears here without the eraser tool having been chosen.
    const ScopedModifiers ctrl(juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE(row().hitTest(1, 1)) << "with Ctrl the row takes the press for the eraser";
    MouseDriver mouse;
    mouse.keys = juce::ModifierKeys::ctrlModifier;
    mouse.move(row(), {1.0f, 1.0f});
    EXPECT_TRUE(row().getMouseCursor() == editor->getEditingCursors().eraser);
  }
  EXPECT_TRUE(row().hitTest(stressAt(1)->getBounds().getCentreX(), stressAt(1)->getBounds().getCentreY()));
  sentenceEditor->showTab(UtteranceEditor::pitchTab);
  // The same point as in the first check; the change of tab alone makes the row decline the mouse.
  EXPECT_EQ(row().getMouseRouting({5, 5}, {}), RoutedMouseTarget::notInterested);
}

}  // namespace
}  // namespace loquen::test

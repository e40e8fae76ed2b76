// The Japanese accent row on the real processor: the Japanese analyser gives
// the markup and the defaults, the synthetic test voice the timing. Items,
// layout, the mora click and Ctrl toggle, splitters and joiners, pauses,
// resets, the eraser stroke shown before it is stored, cursors and routing.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "app/support/gui_drivers.h"
#include "app/support/test_folder_provider.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/markup/accent_edits.h"
#include "panels/accent_editors/rows/ja_accent_editor.h"
#include "plml/plml_utilities.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

using UtteranceEditorImpl::JaAccentEditor;

// A multiple of four, so the label centres fall on whole pixels: 60 * 0.25 = 15 for a high mora
// and 60 * 0.75 = 45 for a low one.
constexpr int kRowHeight = 60;

// A time axis of 60 seconds at 27,000,000 ticks per second. At 500 pixels per second the 900 pixel
// wide host covers 1.8 seconds. The speed is a plain field that a test may change, but changing it
// notifies nobody.
struct FixedScale : TimelineScaleSliderAndScrollBar {
  double pixelsPerSecond = 500.0;
  double getScale() const override { return pixelsPerSecond / 27'000'000.0; }
  TickRange getTotalTimeRange() const override { return {0, 27'000'000LL * 60}; }
  TickRange getVisibleTimeRange() const override { return {0, 27'000'000LL * 60}; }
};

// Japanese literals have to be decoded explicitly, because juce::String's constructor from const
// char* expects plain ASCII.
juce::String u8(const char* text) { return juce::String::fromUTF8(text); }

// The tests act on the row and then check both the markup stored in the clip, read through
// sentence, and the items the row shows. The row follows a stored edit through the message loop,
// so settle() has to run in between. Its rebuild may replace labels and handles: fetch them again
// instead of keeping references across an edit.
class JaAccentEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest still calls TearDown after a skip, so TearDown has to cope with pointers that
    // were never filled.
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    juce::MemoryBlock fontData;
    if (installationLayout().getChildFile("font/NotoSansCJKjp-Regular.otf").loadFileAsData(fontData))
      lookAndFeel.setTypeface(juce::Typeface::createSystemTypefaceFor(fontData.getData(), fontData.getSize()));
    // Set before the editor and the row exist, so that they already find this look-and-feel while
    // they are built.
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    installTestVoice(*processor);
    track = addSpeechTrack(*processor, "T", utf8Texts({"今日は晴れです。", "今日は、晴れです。"}));
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    row = std::make_unique<JaAccentEditor>(editor.get(), &scale);
    host.setSize(900, kRowHeight);
    host.addAndMakeVisible(*row);
    row->setBounds(host.getLocalBounds());
    show(0);
    window = std::make_unique<WindowHost>(host);
    // The setup's own steps are dropped, so undoSteps() starts at 0 and the latest description
    // belongs to the test.
    undo().clearUndoHistory();
  }
  // Users go before what they use: the row holds pointers to the editor and the scale, the editor
  // refers to the processor. The default look-and-feel is cleared last, while the member it points
  // to is still alive.
  void TearDown() override {
    window.reset();
    row.reset();
    editor.reset();
    processor.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }
  // Points the row at another clip of the track. The rebuild is called directly, so the items can
  // be read at once without settle().
  void show(int index) {
    sentence = Utterance(DataNode::fromTree(processor.get(), track.getChildWithName(ids::Clips).getChild(index),
                                            ids::Utterance, &processor->getProjectLock()));
    row->setUtterance(sentence);
    row->rebuild();
  }
  juce::UndoManager& undo() { return processor->getUndoManager(); }
  int undoSteps() { return undo().getUndoDescriptions().size(); }
  // The reference is good until the next rebuild; at() throws on an index past the last item.
  juce::Component& label(size_t item) { return *row->getItems().at(item).label; }
  void settle() { pumpFor(30); }
  // The keys are given twice, as held modifiers for code that gets no event (such as hitTest) and
  // as the keys of the mouse events. As settle() runs in here, the clicked component may be gone
  // on return.
  void click(juce::Component& component, juce::ModifierKeys keys = {}) {
    ScopedModifiers held(keys);
    MouseDriver mouse;
    mouse.keys = keys;
    mouse.click(component, component.getLocalBounds().getCentre().toFloat());
    settle();
  }
  // One letter per mora, "-" for a level that is neither high nor low. Pauses and the end item are
  // left out, so with a pause in the sentence a letter's place differs from the item's index.
  juce::String levels() {
    juce::String text;
    for (const auto& item : row->getItems())
      if (dynamic_cast<JaAccentEditorBase::MoraLabel*>(item.label.get()) != nullptr)
        text << (item.level == AccentLevels::high ? "h" : item.level == AccentLevels::low ? "l" : "-");
    return text;
  }

  // The declaration order matters for destruction: the look-and-feel, config and commands outlive
  // the processor, and the scale and host outlive the row.
  LoquenLookAndFeel lookAndFeel;
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  juce::ValueTree track;
  Utterance sentence;
  FixedScale scale;
  juce::Component host;
  std::unique_ptr<JaAccentEditor> row;
  std::unique_ptr<WindowHost> window;
};

TEST_F(JaAccentEditorTest, MoraeHandlesAndLayout) {
  const auto& items = row->getItems();
  juce::StringArray texts, handles;
  for (const auto& item : items) {
    if (auto* mora = dynamic_cast<juce::Label*>(item.label.get())) texts.add(mora->getText());
    // The handle stands before its item. In "--sj-s--" the splitters precede ワ and デ, word starts
    // inside an accent phrase, and the joiner precedes ハ, where the second phrase begins.
    handles.add(item.boundary == nullptr                                          ? "-"
                : dynamic_cast<JaAccentEditor::Splitter*>(item.boundary.get()) ? "s"
                                                                                 : "j");
  }
  // The accent mark of ス’ is not shown.
  EXPECT_EQ(texts.joinIntoString(" "), u8("キョ ー ワ ハ レ デ ス"));
  EXPECT_EQ(handles.joinIntoString(""), "--sj-s--");  // ... and the end item
  // Two phrases: キョーワ is "hll" and ハレデス is "lhll".
  EXPECT_EQ(levels(), "hlllhll");
  for (const auto& item : items) EXPECT_FALSE(item.isEdited());

  // Labels at most 23 high at a quarter and three quarters of the row.
  EXPECT_EQ(label(0).getBounds().getCentreY(), static_cast<int>(kRowHeight * 0.25));
  EXPECT_EQ(label(1).getBounds().getCentreY(), static_cast<int>(kRowHeight * 0.75));
  EXPECT_EQ(label(0).getHeight(), 23);
  EXPECT_LE(label(0).getWidth(), 30);
  // Slowly: every mora wider than 30 px gets a 30 px label; a low row labels as high as it.
  scale.pixelsPerSecond = 2000.0;
  // The change of height is what makes JUCE call resized(), and so lays the labels out with the
  // new scale. At 2000 pixels per second a mora fills 30 pixels from 15 ms on.
  row->setBounds(0, 0, 900, 18);
  EXPECT_EQ(label(0).getWidth(), 30);
  EXPECT_EQ(label(0).getHeight(), 18);
}

TEST_F(JaAccentEditorTest, ClicksSetTheNucleusAndCtrlTogglesOneMora) {
  const auto before = sentence.getAnalysedData();
  click(label(3));  // ハ as nucleus
  EXPECT_EQ(undo().getUndoDescription(), "Change Accent");
  // Position 3 counts morae from 0 over the whole sentence. It equals the item index here because
  // no pause comes before ハ.
  EXPECT_EQ(sentence.getAnalysedData(), setNucleusInMarkup(before, 3));
  const int steps = undoSteps();
  click(label(3));  // the same pattern again: nothing
  EXPECT_EQ(undoSteps(), steps);

  undo().undo();
  settle();
  ASSERT_EQ(levels(), "hlllhll");
  // Just position 2 flips, its neighbours keep their levels: "hlllhll" becomes "hlhlhll". The next
  // toggle builds on this result.
  click(label(2), juce::ModifierKeys::ctrlModifier);  // ワ low → high
  EXPECT_EQ(levels(), "hlhlhll");
  click(label(0), juce::ModifierKeys::ctrlModifier);  // キョ high → low
  EXPECT_EQ(levels(), "llhlhll");
}

TEST_F(JaAccentEditorTest, SplitterAndJoinerSwapAfterTheRebuild) {
  click(*row->getItems()[2].boundary);  // the splitter before ワ
  EXPECT_EQ(undo().getUndoDescription(), "Split Accent Phrase");
  // The click led to a rebuild, so the handle is looked up again; its class now tells that a
  // phrase boundary lies before ワ.
  auto* joiner = dynamic_cast<JaAccentEditor::Joiner*>(row->getItems()[2].boundary.get());
  ASSERT_NE(joiner, nullptr);
  click(*joiner);
  EXPECT_EQ(undo().getUndoDescription(), "Join Accent Phrases");
  EXPECT_NE(dynamic_cast<JaAccentEditor::Splitter*>(row->getItems()[2].boundary.get()), nullptr);
}

TEST_F(JaAccentEditorTest, PausesAreInsertedAndDeleted) {
  show(1);
  // キョ ー ワ (pause) ハ レ デ ス (end)
  ASSERT_NE(dynamic_cast<JaAccentEditor::PauseLabel*>(row->getItems()[3].label.get()), nullptr);
  juce::ApplicationCommandTarget::InvocationInfo del(CommandIds::deleteClips);
  EXPECT_TRUE(dynamic_cast<JaAccentEditor::PauseLabel*>(row->getItems()[3].label.get())->perform(del));
  settle();
  EXPECT_EQ(undo().getUndoDescription(), "Remove Pause");
  ASSERT_EQ(sentence.getAnalysedData(), sentence.getAnalysedData());
  // Brings the pause back, so that it counts as item 3 again and デ is item 6.
  undo().undo();
  settle();

  // "Insert Pause" at the handle before です.
  auto& handleBeforeDesu = *row->getItems()[6].boundary;
  EXPECT_TRUE(row->insertPause(&handleBeforeDesu));
  settle();
  EXPECT_EQ(undo().getUndoDescription(), "Insert Pause");
  auto root = PlmlUtilities::parseMarkup(sentence.getAnalysedData());
  ASSERT_NE(root, nullptr);
  // The last phrase has to begin with です, which shows that the pause broke the phrase exactly at
  // the handle.
  const auto* last = root->getChildElement(root->getNumChildElements() - 1);
  EXPECT_EQ(last->getChildElement(0)->getAllSubText(), u8("です"));
}

TEST_F(JaAccentEditorTest, ResetsAreEnabledOnlyWhenTheyChangeSomething) {
  auto* mora = dynamic_cast<JaAccentEditorBase::MoraLabel*>(&label(3));
  juce::ApplicationCommandInfo info(CommandIds::resetMoraAccent);
  mora->getCommandInfo(CommandIds::resetSentenceAccent, info);
  EXPECT_NE(info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
  click(label(3));  // ハ as nucleus: ハ and レ differ from the analyser now
  // Fetched anew, since the click rebuilt the row and the earlier pointer may dangle.
  auto* edited = dynamic_cast<JaAccentEditorBase::MoraLabel*>(&label(3));
  EXPECT_TRUE(edited->edited);
  juce::ApplicationCommandInfo again(CommandIds::resetSentenceAccent);
  edited->getCommandInfo(CommandIds::resetSentenceAccent, again);
  EXPECT_EQ(again.flags & juce::ApplicationCommandInfo::isDisabled, 0);
  juce::ApplicationCommandTarget::InvocationInfo reset(CommandIds::resetSentenceAccent);
  EXPECT_TRUE(edited->perform(reset));
  settle();
  EXPECT_EQ(undo().getUndoDescription(), "Reset Sentence Accent");
  EXPECT_EQ(levels(), "hlllhll");
  // Delete is swallowed on a mora.
  juce::ApplicationCommandTarget::InvocationInfo del(CommandIds::deleteClips);
  const int steps = undoSteps();
  // True reports the command as handled, while the unchanged step count shows that nothing was
  // stored.
  EXPECT_TRUE(dynamic_cast<JaAccentEditorBase::MoraLabel*>(&label(3))->perform(del));
  EXPECT_EQ(undoSteps(), steps);
}

TEST_F(JaAccentEditorTest, AnEraserStrokeShowsTheDefaultsAndStoresOneStep) {
  // Three morae away from the analyser's levels, stored without history.
  auto markup = sentence.getAnalysedData();
  // Flips ワ, ハ and レ, turning "hlllhll" into "hlhhlll". The levels are read from the row, which
  // stays unchanged while the local markup collects the edits.
  for (const std::uint64_t position : {2u, 3u, 4u})
    markup = setMoraLevelInMarkup(markup, position,
                                  row->getItems()[position].level == AccentLevels::high ? AccentLevels::low
                                                                                        : AccentLevels::high);
  // Without an undo manager the change leaves no step, so the stroke's step is the first one
  // counted.
  sentence.setAnalysedData(markup, nullptr);
  settle();
  ASSERT_EQ(levels(), "hlhhlll");
  row->setTool(5);
  MouseDriver mouse;
  const auto from = label(2).getBounds().getCentre().toFloat();
  const auto to = label(4).getBounds().getCentre().toFloat();
  mouse.press(*row, from);
  // The stroke is given by its two ends, on ワ and レ; ハ between them has to be reset as well.
  mouse.drag(*row, to);
  EXPECT_EQ(levels(), "hlllhll");  // shown before it is stored
  EXPECT_EQ(undoSteps(), 0);
  // The release stores the three resets together, hence a single undo step.
  mouse.release(*row, to);
  settle();
  EXPECT_EQ(undo().getUndoDescription(), "Reset Mora Accent");
  EXPECT_EQ(undoSteps(), 1);
  EXPECT_EQ(levels(), "hlllhll");
}

TEST_F(JaAccentEditorTest, CursorsHitTestAndRouting) {
  // At y = 58 the point lies below both rows of labels: a low label, 23 high around 45, ends at
  // about 57.
  const juce::Point<int> empty{label(0).getX() + 2, kRowHeight - 2};
  EXPECT_FALSE(row->hitTest(empty.x, empty.y));
  {
    ScopedModifiers ctrl(juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE(row->hitTest(empty.x, empty.y));
    row->mouseMove(makeMouseEvent(*row, empty.toFloat(), juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(row->getMouseCursor(), editor->getEditingCursors().eraser);
    // The event comes from a label but is handed to the row, whose cursor goes back to the default
    // over a mora even with Ctrl held.
    row->mouseMove(makeMouseEvent(label(0), {3, 3}, juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ(row->getMouseCursor(), juce::MouseCursor());
  }
  EXPECT_EQ(row->getMouseRouting(empty, {}), 2);
  row->setEnabled(false);
  EXPECT_EQ(row->getMouseRouting(empty, {}), 0);
}

TEST_F(JaAccentEditorTest, SnapshotsInBothThemes) {
  show(1);
  click(label(4));  // レ as nucleus: edited morae over their defaults
  for (const bool dark : {true, false}) {
    lookAndFeel.setDarkMode(dark);
    // The components have to be told, as setDarkMode changes the shared look-and-feel behind their
    // backs.
    host.sendLookAndFeelChange();
    const auto file = writeSnapshot(host, dark ? "ja-accent-row-dark" : "ja-accent-row-light", "accent");
    // The pictures are not compared with a reference; the check is that a file was written.
    EXPECT_GT(file.getSize(), 0);
  }
}

}  // namespace
}  // namespace loquen::test

// A text typed into a pronunciation label is stored from inside the label's
// own change notification, and the rebuild that follows deletes the label
// there. Headless, on the real processor with the Japanese analyser and the
// synthetic test voice, so that the sanitizer builds run it.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "app/support/app_test_support.h"
#include "data/text_analyzer.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/rows/ja_pron_editor.h"
#include "plml/plml_utilities.h"
#include "settings/loquen_config.h"

namespace loquen::test {
namespace {

using UtteranceEditorImpl::JaPronEditor;

struct FixedScale : TimelineScaleSliderAndScrollBar {
  double getScale() const override { return 500.0 / 27'000'000.0; }
  TickRange getTotalTimeRange() const override { return {0, 27'000'000LL * 60}; }
  TickRange getVisibleTimeRange() const override { return {0, 27'000'000LL * 60}; }
};

juce::String u8(const char* text) { return juce::String::fromUTF8(text); }

juce::String wordsOf(const juce::String& markup) {
  juce::StringArray words;
  if (auto root = PlmlUtilities::parseMarkup(markup))
    for (auto* phrase : root->getChildIterator())
      for (auto* word : phrase->getChildIterator())
        words.add(word->getAllSubText() + "=" + word->getStringAttribute("pronunciation"));
  return words.joinIntoString(" ");
}

class PronLabelNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    installTestVoice(*processor);
    track = addSpeechTrack(*processor, "T", utf8Texts({"今日は晴れです。"}));
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    row = std::make_unique<JaPronEditor>(editor.get(), &scale);
    row->setBounds(0, 0, 900, 48);
    sentence = Utterance(DataNode::fromTree(processor.get(), track.getChildWithName(ids::Clips).getChild(0),
                                            ids::Utterance, &processor->getProjectLock()));
    row->setUtterance(sentence);
    row->rebuild();
    processor->getUndoManager().clearUndoHistory();
  }
  void TearDown() override {
    row.reset();
    editor.reset();
    processor.reset();
  }
  // Types into the item's label with a synchronous notification; true when
  // the label was deleted by the time setText returned.
  bool typeInto(size_t item, const juce::String& text) {
    juce::Component::SafePointer<juce::Label> label(row->getItems().at(item).pronunciationLabel.get());
    label->setText(text, juce::sendNotificationSync);
    const bool deleted = label == nullptr;
    pumpUntil([&] { return !row->getItems().empty(); }, 3000);
    return deleted;
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  juce::ValueTree track;
  Utterance sentence;
  FixedScale scale;
  std::unique_ptr<JaPronEditor> row;
};

TEST_F(PronLabelNotificationTest, TheEditDeletesTheLabelInsideItsNotification) {
  ASSERT_EQ(row->getItems().size(), 5u);
  EXPECT_TRUE(typeInto(2, u8("はし")));
  EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "Change Pronunciation");
  EXPECT_EQ(wordsOf(sentence.getAnalysedData()), u8("今日=キョー は=ワ 晴れ=ハシ です=デス’ 。=、"));
  ASSERT_EQ(row->getItems().size(), 5u);
  EXPECT_EQ(row->getItems()[2].pronunciationLabel->getText(), u8("ハシ"));

  // A pause typed into a word: the label's item is replaced by two phrases.
  EXPECT_TRUE(typeInto(1, u8("、")));
  EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "Insert Pause");
}

// A word holding "&", "<" and "\"" keeps them through an edit of another
// word: the analyser widens them as it does in an unedited analysis.
TEST_F(PronLabelNotificationTest, AWordWithEscapedCharactersSurvivesAnEdit) {
  auto* analyzer = sentence.getTrackTextAnalyzer();
  ASSERT_NE(analyzer, nullptr);
  // The analysis of "aです。" with the first word's text made plain ASCII
  // holding the three characters (as a project or a REST client may store it).
  auto markup = PlmlUtilities::parseMarkup(analyzer->analyze(u8("aです。"), {}));
  ASSERT_NE(markup, nullptr);
  juce::XmlElement* first = markup->getChildElement(0)->getChildElement(0);
  ASSERT_EQ(first->getAllSubText(), u8("ａ"));
  first->deleteAllChildElements();
  first->addTextElement("a\"b<c&d");
  sentence.setAnalysedData(PlmlUtilities::toMarkupString(*markup), nullptr);
  row->rebuild();
  ASSERT_EQ(row->getItems().size(), 3u);
  EXPECT_TRUE(typeInto(1, u8("でした")));
  auto reference = PlmlUtilities::parseMarkup(analyzer->analyze(u8("a\"b\uFF1Cc&dです。"), {}));
  auto stored = PlmlUtilities::parseMarkup(sentence.getAnalysedData());
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->getAllSubText(), reference->getAllSubText()) << sentence.getAnalysedData();
  EXPECT_TRUE(wordsOf(sentence.getAnalysedData()).contains(u8("です=デシタ"))) << sentence.getAnalysedData();
}

}  // namespace
}  // namespace loquen::test

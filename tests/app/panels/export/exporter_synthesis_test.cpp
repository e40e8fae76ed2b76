// The export worker on the real processor with the synthetic test voice:
// it waits for the background synthesis and writes the WAV, text and label
// files of a Japanese sentence; a voice that fails its check ends the row
// failed without a stop.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "data/value_lists.h"
#include "export_fixture.h"

namespace loquen::test {
namespace {

// Runs the worker on a real LoquenProcessor, so the audio comes from its background synthesis and
// not from entries a test puts in.
class ExporterSynthesisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests can rely on the voice
    // and dictionary being there.
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    folder = testHome().getChildFile("synthesis-export");
    folder.deleteRecursively();
  }

  std::unique_ptr<UtteranceFileExporter> exportFirstSentence(const juce::ValueTree& track, int fileTypes) {
    // The node carries the processor's project lock, the one that guards this tree while the
    // worker reads it from its thread.
    const Utterance sentence(DataNode::fromTree(&processor, track.getChildWithName(ids::Clips).getChild(0),
                                                ids::Utterance, &processor.getProjectLock()));
    items = {sentence};
    auto exporter = std::make_unique<UtteranceFileExporter>(
        std::make_shared<ProcessorSentenceAudioSource>(processor), items, std::vector<juce::String>{"s"},
        std::vector<bool>{true}, folder, fileTypes, true, 16, "\n");
    exporter->start();
    // Keeps the message loop turning while it waits, where ExportFixture::run blocks the calling
    // thread until the worker ends.
    EXPECT_TRUE(pumpUntil([&] { return !exporter->isThreadRunning(); }, 60'000));
    return exporter;
  }

  // Declared before items, so it is destroyed after them: the sentence handles point to the
  // processor and its lock.
  LoquenProcessor processor{nullptr, nullptr};
  std::vector<Utterance> items;
  juce::File folder;
};

TEST_F(ExporterSynthesisTest, AJapaneseSentenceGivesItsWavTextAndLabels) {
  installTestVoice(processor);
  const auto track = addSpeechTrack(processor, "T", utf8Texts({"今日は晴れです。"}));
  const auto exporter = exportFirstSentence(track, 1 | 2 | 4);
  ASSERT_EQ(exporter->getRowState(0), UtteranceFileExporter::done);

  const juce::String wav = folder.getChildFile("s.wav").getFullPathName();
  EXPECT_EQ(runTool({"soxi", "-r", wav}), "48000");
  EXPECT_EQ(runTool({"soxi", "-c", wav}), "1");
  const double seconds = runTool({"soxi", "-D", wav}).getDoubleValue();
  EXPECT_GT(seconds, 0.3);
  EXPECT_EQ(folder.getChildFile("s.txt").loadFileAsString(), juce::String::fromUTF8("今日は晴れです。"));

  juce::StringArray lines;
  lines.addLines(folder.getChildFile("s.lab").loadFileAsString());
  lines.removeEmptyStrings();
  ASSERT_FALSE(lines.isEmpty());
  juce::StringArray symbols;
  for (const auto& line : lines) {
    juce::StringArray fields;
    fields.addTokens(line, " ", "");
    // Each line must split into start, end and symbol. The assertion is fatal because the next
    // line reads the third field.
    ASSERT_EQ(fields.size(), 3) << line;
    symbols.add(fields[2]);
  }
  // Compares the whole list, so a missing, extra or swapped label fails, not just a wrong one.
  EXPECT_EQ(symbols, phonemesFromAnalysedMarkup(items[0].getAnalysedData()));
  juce::StringArray last;
  last.addTokens(lines[lines.size() - 1], " ", "");
  // Label times are in units of 100 ns: an end of 12,500,000 is 1.25 s. The last end may differ
  // from the WAV's length by up to 5 ms.
  EXPECT_NEAR(last[1].getLargeIntValue() * 1e-7, seconds, 0.005) << "the labels span the audio";
}

TEST_F(ExporterSynthesisTest, AVoiceFailingItsCheckFailsTheRowWithoutAStop) {
  installTestVoice(processor, "00000000000000000000000000000000");
  const auto track = addSpeechTrack(processor, "T", utf8Texts({"今日は晴れです。"}));
  // Text is requested along with WAV, so that the missing s.txt below shows that a row without
  // audio writes nothing at all, not merely no WAV.
  const auto exporter = exportFirstSentence(track, 1 | 2);
  EXPECT_EQ(exporter->getRowState(0), UtteranceFileExporter::failed);
  EXPECT_FALSE(exporter->hasWrittenFiles());
  EXPECT_FALSE(folder.getChildFile("s.txt").exists()) << "the row ends before any file";
}

}  // namespace
}  // namespace loquen::test

// The export worker reads the project while the message thread edits it and
// undoes the edits under the project lock, as the editor's perform and undo
// do: texts changed, sentences inserted and removed. Every row still ends
// done, each text file holds either text the sentence had, and in the
// ThreadSanitizer build (scripts/test-sanitizers.sh thread -R race) the run
// reports no data race.

#include <gtest/gtest.h>

#include <thread>

#include "export_fixture.h"

namespace loquen::test {
namespace {

using Exporter = UtteranceFileExporter;

TEST_F(ExportFixture, ExportWhileTheMessageThreadEditsAndUndoes) {
  constexpr int kSentences = 60;
  std::vector<juce::String> names;
  for (int i = 0; i < kSentences; ++i) {
    const Utterance sentence = addSentence("text" + juce::String(i));
    audio->put(sentence.getTree(), toneEntry(12'000));
    names.push_back("s" + juce::String(i));
  }
  Exporter exporter(audio, items, names, std::vector<bool>(kSentences, true), folder,
                    Exporter::wavFile | Exporter::textFile | Exporter::labelFile, true, 16, "\n");

  juce::UndoManager undo;
  juce::ValueTree clips = project.speech.getChildWithName(ids::Clips);
  const auto edit = [&](int step) {
    const juce::ScopedLock held(*project.lock());
    undo.beginNewTransaction();
    juce::ValueTree sentence = items[static_cast<size_t>(step % kSentences)].getTree();
    sentence.setProperty(ids::text, "edited", &undo);
    juce::ValueTree inserted(ids::Utterance);
    inserted.setProperty(ids::text, "inserted", nullptr);
    clips.addChild(inserted, step % (kSentences + 1), &undo);
  };
  const auto undoLast = [&] {
    const juce::ScopedLock held(*project.lock());
    undo.undo();
  };

  exporter.start();
  int steps = 0;
  // Until the export ends, each step giving the worker a turn at the lock.
  while (exporter.isThreadRunning() && steps < 1'000'000) {
    edit(steps++);
    undoLast();
    std::this_thread::yield();
  }
  ASSERT_TRUE(exporter.waitForThreadToExit(60'000));
  RecordProperty("edits", steps);

  EXPECT_EQ(exporter.getRowStates(), std::vector<int>(kSentences, Exporter::done));
  EXPECT_EQ(clips.getNumChildren(), kSentences) << "every edit undone";
  for (int i = 0; i < kSentences; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[static_cast<size_t>(i)].getTree()[ids::text].toString(), "text" + juce::String(i));
    const juce::String text = folder.getChildFile(names[static_cast<size_t>(i)] + ".txt").loadFileAsString();
    EXPECT_TRUE(text == "text" + juce::String(i) || text == "edited") << text;
    EXPECT_EQ(folder.getChildFile(names[static_cast<size_t>(i)] + ".wav").getSize(),
              folder.getChildFile(names[0] + ".wav").getSize());
    EXPECT_TRUE(folder.getChildFile(names[static_cast<size_t>(i)] + ".lab").existsAsFile());
  }
}

}  // namespace
}  // namespace loquen::test

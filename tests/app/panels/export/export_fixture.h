/*
 * Runs the export worker to its end on sentences a test builds, and reads back what it wrote. A
 * test adds sentences, puts audio for their trees into the source or blocks them, and then calls
 * run with one name for each sentence, in the order they were added. The worker asks the audio
 * source from its own thread while the test may still change it, so the source guards its state
 * with a lock. The free functions turn files, byte lists and tool output into values a test can
 * compare.
 */
#pragma once

// Sentences on a fake processor and an audio source whose complete entries
// and blocked sentences a test sets, for driving the export worker.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/support/app_test_support.h"
#include "data/project_fixture.h"
#include "data/utterance.h"
#include "panels/export/utterance_file_exporter.h"

namespace loquen::test {

class TestAudioSource : public SentenceAudioSource {
 public:
  std::shared_ptr<const ClipAudioBuffer> findCompleteAudio(const Utterance& sentence) override {
    const juce::ScopedLock held(lock);
    // Counts misses as well as hits, so a test can see how often the worker asked.
    ++lookups;
    // ValueTree's == compares the underlying shared node, not the content, so two sentences with
    // the same text stay apart. The search stops at the first match: a second put for the same
    // tree does not replace the first entry.
    for (const auto& [tree, audio] : entries)
      if (tree == sentence.getTree()) return audio;
    return nullptr;
  }
  bool isSynthesisBlocked(const Utterance& sentence) override {
    const juce::ScopedLock held(lock);
    return std::find(blocked.begin(), blocked.end(), sentence.getTree()) != blocked.end();
  }
  void put(const juce::ValueTree& tree, std::shared_ptr<const ClipAudioBuffer> audio) {
    const juce::ScopedLock held(lock);
    entries.emplace_back(tree, std::move(audio));
  }
  void block(const juce::ValueTree& tree) {
    const juce::ScopedLock held(lock);
    blocked.push_back(tree);
  }
  int getLookups() const {
    // CriticalSection can be locked through a const reference, so the member needs no mutable.
    const juce::ScopedLock held(lock);
    return lookups;
  }

 private:
  juce::CriticalSection lock;
  std::vector<std::pair<juce::ValueTree, std::shared_ptr<const ClipAudioBuffer>>> entries;
  std::vector<juce::ValueTree> blocked;
  int lookups = 0;
};

// One second of a 440 Hz sine at 48 kHz, amplitude 0.5.
inline std::shared_ptr<ClipAudioBuffer> toneEntry(int samples = 48'000) {
  auto audio = std::make_shared<ClipAudioBuffer>();
  audio->samples.setSize(1, samples);
  for (int i = 0; i < samples; ++i)
    audio->samples.setSample(
        0, i, 0.5f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 440.0 * i / 48'000.0)));
  audio->sampleRate = 48'000.0;
  // The whole buffer counts as valid: 12,000 samples give a complete quarter of a second.
  audio->validEnd = samples;
  return audio;
}

struct ExportFixture : ::testing::Test {
  void SetUp() override {
    // The export folder lies one level below the root, so that filesUnderRoot also finds a file
    // written beside it, for example through a name with "../".
    root = testHome().getChildFile("export-root");
    root.deleteRecursively();
    folder = root.getChildFile("out");
    ASSERT_TRUE(folder.createDirectory());
    // Drops the clips SmallProject comes with, so that items and the project's sentences match one
    // to one.
    project.speech.getChildWithName(ids::Clips).removeAllChildren(nullptr);
    // sil a sil of 1,350,000 ticks (50 ms) each, for every sentence.
    project.processor.stateEnds = {1, 2, 3, 4, 1'350'000, 1, 2, 3, 4, 2'700'000, 1, 2, 3, 4, 4'050'000};
  }

  // Appends a sentence with analysed data.
  Utterance addSentence(const juce::String& text, const juce::String& exportName = {}) {
    juce::ValueTree tree(ids::Utterance);
    tree.setProperty(ids::text, text, nullptr);
    tree.setProperty(ids::start, "0.000", nullptr);
    // An empty name leaves the property unset, which is not the same as storing an empty one.
    if (exportName.isNotEmpty()) tree.setProperty(ids::export_name, exportName, nullptr);
    tree.getOrCreateChildWithName(ids::SynthesisData, nullptr)
        .setProperty(ids::data, "<plml><acoustic_phrase><word phoneme=\"a\">x</word></acoustic_phrase></plml>",
                     nullptr);
    project.speech.getChildWithName(ids::Clips).appendChild(tree, nullptr);
    // The tree is already in the project when it is wrapped. Its place in items is the row number
    // that names and targets refer to.
    items.emplace_back(project.node(tree));
    return items.back();
  }

  // Runs an export of every sentence so far to its end.
  std::unique_ptr<UtteranceFileExporter> run(std::vector<juce::String> names, int fileTypes, bool overwrite = true,
                                             int bits = 16, juce::String eol = "\n",
                                             std::vector<bool> targets = {}) {
    // An empty list stands for all rows. To export none, pass a list of false values of the same
    // length.
    if (targets.empty()) targets.assign(items.size(), true);
    auto exporter = std::make_unique<UtteranceFileExporter>(audio, items, std::move(names), targets, folder,
                                                            fileTypes, overwrite, bits, eol);
    exporter->start();
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(exporter->waitForThreadToExit(30'000));
    return exporter;
  }

  // Every file below the test root, relative to it, sorted.
  juce::StringArray filesUnderRoot() const {
    juce::StringArray found;
    for (const auto& file : root.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
      found.add(file.getRelativePathFrom(root));
    found.sort(false);
    return found;
  }

  SmallProject project;
  std::vector<Utterance> items;
  std::shared_ptr<TestAudioSource> audio = std::make_shared<TestAudioSource>();
  juce::File root, folder;
};

// A file that does not exist gives an empty block, not an error, so a comparison with expected
// bytes fails.
inline juce::MemoryBlock bytesOf(const juce::File& file) {
  juce::MemoryBlock block;
  file.loadFileAsData(block);
  return block;
}

inline juce::MemoryBlock bytes(std::initializer_list<unsigned char> values) {
  juce::MemoryBlock block;
  for (unsigned char value : values) block.append(&value, 1);
  return block;
}

// Standard output of a command, trimmed; "(failed: ...)" when it did not run.
inline juce::String runTool(const juce::StringArray& command) {
  juce::ChildProcess process;
  if (!process.start(command, juce::ChildProcess::wantStdOut)) return "(failed: " + command[0] + ")";
  // Reads until the process closes its output and waits for its end afterwards. In the other
  // order, a command that fills the pipe would block while this side waits for it.
  const juce::String out = process.readAllProcessOutput().trim();
  process.waitForProcessToFinish(10'000);
  return out;
}

}  // namespace loquen::test

#pragma once

// A processor with the synthetic test voice and one empty Japanese speech
// track on it, an importer, and the helpers the import tests share. The
// sentences are analysed and synthesised by the real engine.

#include <gtest/gtest.h>

#include <optional>

#include "app/rdx_reader/rdx_fixture.h"
#include "app/processor/synthesis_fixture.h"
#include "data/scoped_undo_transaction.h"
#include "data/speech_track.h"
#include "import/rdx_importer.h"

namespace loquen::test {

class ImportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    installTestVoice(processor);
    trackTree = addSpeechTrack(processor, "Target", {});
    track = SpeechTrack(DataNode::fromTree(&processor, trackTree, ids::Track, &processor.getProjectLock()));
    ASSERT_NE(track.getTextAnalyzer(), nullptr);
  }

  juce::UndoManager& undo() { return processor.getUndoManager(); }

  // Loads a fixture and imports it as the editor's command does (one step).
  void importFixture(const juce::String& name, juce::Component* parent = nullptr) {
    ASSERT_TRUE(importer.loadFile(rdxFixture(name))) << name;
    undo().beginNewTransaction("Import RDX/RDXT File");
    importer.importInto(track, &undo(), parent, track.getTextAnalyzer());
  }

  std::vector<Utterance> sentences() const {
    std::vector<Utterance> list;
    for (int i = 0; i < track.getNumClips(); ++i) list.push_back(track.getUtterance(i));
    return list;
  }

  std::optional<Utterance> sentenceWithText(const juce::String& text) const {
    for (const Utterance& sentence : sentences()) {
      if (sentence.getText() == text) return sentence;
    }
    return std::nullopt;
  }

  LoquenProcessor processor{nullptr, nullptr};
  juce::ValueTree trackTree;
  SpeechTrack track;
  RdxImporter importer;
};

inline juce::String u8(const char* text) { return juce::String::fromUTF8(text); }

}  // namespace loquen::test

#pragma once

// An editor on a processor of its own, with a real command manager and the
// settings of the test's home folder. The processor's analysers analyse
// nothing, so sentences have analysed data only where a test puts it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/support/app_test_support.h"
#include "app/support/silent_analyzer.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/text_analyzer.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "facade/pl_analyzed_text.h"
#include "processor/loquen_processor.h"

namespace loquen::test {

// Sets a property of a handle's node (through a copy of the tree handle).
inline void setProperty(const DataNode& node, const juce::Identifier& id, const juce::var& value,
                        juce::UndoManager* undoManager) {
  juce::ValueTree tree = node.getTree();
  tree.setProperty(id, value, undoManager);
}
template <class Node>
void setProperty(const std::optional<Node>& node, const juce::Identifier& id, const juce::var& value,
                 juce::UndoManager* undoManager) {
  setProperty(*node, id, value, undoManager);
}

class EditorTestProcessor : public LoquenProcessor {
 public:
  EditorTestProcessor(LoquenConfig* settings, juce::ApplicationCommandManager* commands)
      : LoquenProcessor(settings, commands) {}
  juce::StringArray errors;
  void showProjectError(const juce::String& text) override { errors.add(text); }

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    return std::make_unique<SilentAnalyzer>(locale);
  }
};

// Counts what the selection listeners hear.
struct RecordingSelectionListener : SelectionListener {
  int trackCalls = 0, clipCalls = 0;
  Track lastTrack;
  std::vector<Clip> lastClips;
  void selectedTrackChanged(const Track& track) override {
    ++trackCalls;
    lastTrack = track;
  }
  void selectedClipsChanged(const std::vector<Clip>& clips) override {
    ++clipCalls;
    lastClips = clips;
  }
};

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    processor = std::make_unique<EditorTestProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    pumpFor(20);
  }
  void TearDown() override {
    editor.reset();
    processor.reset();
  }

  PluginData root() const { return processor->getPluginData(); }
  juce::UndoManager& undo() { return processor->getUndoManager(); }

  // A speech track with `sentences` sentences (the first one comes with the
  // track), added without history.
  SpeechTrack addSpeechTrack(int sentences = 1) {
    const SpeechTrack track = root().appendSpeechTrack(nullptr).asSpeechTrack();
    for (int i = 1; i < sentences; ++i) track.appendNewUtterance(nullptr);
    return track;
  }
  AudioTrack addAudioTrackWithClip() {
    const AudioTrack track = root().appendAudioTrack(nullptr).asAudioTrack();
    juce::ValueTree clip(ids::AudioClip);
    clip.setProperty(ids::start, "1.000", nullptr);
    clip.setProperty(ids::duration, "2.000", nullptr);
    clip.setProperty(ids::path, "/nonexistent/sound.wav", nullptr);
    track.getTree().getChildWithName(ids::Clips).appendChild(clip, nullptr);
    return track;
  }
  Clip sentence(const Track& track, int index) const { return track.getClip(index); }

  bool performCommand(juce::CommandID id) {
    juce::ApplicationCommandTarget::InvocationInfo info(id);
    return editor->perform(info);
  }
  juce::ApplicationCommandInfo infoFor(juce::CommandID id) {
    juce::ApplicationCommandInfo info(id);
    editor->getCommandInfo(id, info);
    return info;
  }
  bool isActive(juce::CommandID id) { return (infoFor(id).flags & juce::ApplicationCommandInfo::isDisabled) == 0; }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<EditorTestProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
};

}  // namespace loquen::test

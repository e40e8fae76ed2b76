#pragma once

// A real editor whose sentence list is the panel under test, with the
// program's Japanese and English analysers where the build has their
// language data (else analysers that analyse nothing), speaker records of
// both languages for giving tracks a language without synthesis, and a
// look-and-feel that counts alert sounds.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/support/silent_analyzer.h"
#include "app/ui/test_look_and_feel.h"
#include "data/audio_track.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"
#include "editor/panel_factories.h"
#include "panels/sentence_list/sentence_table_cells.h"
#include "panels/sentence_list/utterance_list_panel.h"
#include "processor/loquen_processor.h"
#include "processor/loquen_text_analyzer.h"
#include "settings/loquen_config.h"
#include "support/test_support.h"

namespace loquen::test {

inline juce::File languageFolder() {
  return juce::File(juce::String((plloquen2::test::BinaryDir() / "language").string()));
}
inline bool haveJapaneseData() { return languageFolder().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile(); }

class SentenceListProcessor : public LoquenProcessor {
 public:
  SentenceListProcessor(LoquenConfig* settings, juce::ApplicationCommandManager* commands)
      : LoquenProcessor(settings, commands) {}
  void showProjectError(const juce::String&) override {}

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    if (locale == "ja_JP" && haveJapaneseData()) return std::make_unique<JaTextAnalyzer>(false, languageFolder());
    if (locale == "en_US" && languageFolder().getChildFile("en_US").isDirectory())
      return std::make_unique<EnTextAnalyzer>(false, languageFolder());
    return std::make_unique<SilentAnalyzer>(locale);
  }
};

// Sets a property of a handle's node (through a copy of the tree handle).
inline void setProperty(const DataNode& node, const juce::Identifier& id, const juce::var& value,
                        juce::UndoManager* undoManager) {
  juce::ValueTree tree = node.getTree();
  tree.setProperty(id, value, undoManager);
}

inline SpeakerVoice speakerVoice(const char* speaker, const char* language) {
  SpeakerVoice record;
  record.speaker.speakerName = speaker;
  record.speaker.language = language;
  record.voice.voiceId = language == juce::String("ja_JP") ? 1 : 2;
  record.voice.fileName = juce::String(speaker) + ".voice";
  record.voice.version = "1.0";
  record.voice.emotions = {"normal"};
  record.speaker.voices = {record.voice};
  return record;
}

class SentenceListFixture : public ::testing::Test {
 protected:
  using Model = UtteranceListPanelImpl::TableListBoxModel;

  void SetUp() override {
    // The program's fallback face, which has the Japanese glyphs.
    lookAndFeel.setDefaultSansSerifTypefaceName("Noto Sans CJK JP");
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    getPanelFactories().utteranceListPanel = [](LoquenProcessorEditor& e) {
      return std::make_unique<UtteranceListPanel>(e);
    };
    // Each editor stores its header layout when it closes; every test starts from the default.
    config.setUtteranceListHeaderState("");
    config.setClipGapDuration(0);
    processor = std::make_unique<SentenceListProcessor>(&config, &commands);
    processor->setSpeakers({speakerVoice("kana", "ja_JP").speaker, speakerVoice("ann", "en_US").speaker});
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    getPanelFactories().utteranceListPanel = nullptr;
    editor->registerAllCommands();
    // The project starts empty of tracks for each test.
    while (root().getNumTracks() > 0) root().removeTrack(0, nullptr);
    settle();
    undo().clearUndoHistory();
  }
  void TearDown() override {
    window.reset();
    editor.reset();
    processor.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }

  PluginData root() const { return processor->getPluginData(); }
  juce::UndoManager& undo() { return processor->getUndoManager(); }
  UtteranceListPanel& panel() { return *dynamic_cast<UtteranceListPanel*>(editor->getUtteranceListPanel()); }
  Model& model() { return panel().getModel(); }
  UtteranceListPanelImpl::TableListBox& table() { return panel().getTable(); }
  // Lets the monitors' posted notifications arrive.
  void settle() { pumpFor(30); }

  // A speech track of `texts.size()` sentences (empty texts make empty
  // sentences) with starts 0, 2, 4, ... s, in `language` ("" for none).
  SpeechTrack addSpeechTrack(const std::vector<juce::String>& texts, const char* language = "ja_JP",
                             const juce::String& name = {}) {
    const SpeechTrack track = root().appendSpeechTrack(nullptr, name).asSpeechTrack();
    if (juce::String(language) == "ja_JP") track.setVoice(speakerVoice("kana", "ja_JP"), nullptr);
    if (juce::String(language) == "en_US") track.setVoice(speakerVoice("ann", "en_US"), nullptr);
    while (track.getNumClips() < static_cast<int>(texts.size())) track.appendNewUtterance(nullptr);
    while (track.getNumClips() > static_cast<int>(texts.size())) track.removeUtteranceAt(track.getNumClips() - 1);
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
      juce::ValueTree tree = track.getClip(i).getTree();
      if (texts[static_cast<size_t>(i)].isNotEmpty()) tree.setProperty(ids::text, texts[static_cast<size_t>(i)], nullptr);
      tree.setProperty(ids::start, juce::String(2.0 * i, 3), nullptr);
    }
    return track;
  }
  AudioTrack addAudioTrack(double start = 1.0, double duration = 2.0, const juce::String& name = {}) {
    const AudioTrack track = root().appendAudioTrack(nullptr, name).asAudioTrack();
    juce::ValueTree clip(ids::AudioClip);
    clip.setProperty(ids::start, juce::String(start, 3), nullptr);
    clip.setProperty(ids::duration, juce::String(duration, 3), nullptr);
    clip.setProperty(ids::path, "/nonexistent/sound.wav", nullptr);
    track.getTree().getChildWithName(ids::Clips).appendChild(clip, nullptr);
    return track;
  }
  void rebuild() {
    settle();
    panel().rebuildRows();
    panel().updateContent();
  }
  juce::Component* cell(int columnId, int row) { return table().getCellComponent(columnId, row); }
  UtteranceListPanelImpl::EditableTextCellComponent* textCell(int columnId, int row) {
    return dynamic_cast<UtteranceListPanelImpl::EditableTextCellComponent*>(cell(columnId, row));
  }
  // Puts the panel in a window of its own (focus, pop-ups and keys need one).
  void showInWindow() {
    editor->setSize(1200, 800);
    window = std::make_unique<WindowHost>(*editor, "sentence list");
    pumpFor(50);
  }

  TestLookAndFeel lookAndFeel;
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<SentenceListProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  std::unique_ptr<WindowHost> window;
};

}  // namespace loquen::test

#pragma once

// One row of the sentence editor on its own in a window, on the real
// processor: the test voice installed, a Japanese track with the sentences
// 今日は晴れです。 and 今日は、晴れです。 (real analysis and timing), the
// main editor above it for its undo manager and cursors, and the program's
// face for Japanese text. Skips when the voice or the dictionary is missing.

#include <gtest/gtest.h>

#include <memory>

#include "../fixed_time_scale.h"
#include "app/processor/synthesis_fixture.h"
#include "app/support/gui_drivers.h"
#include "app/support/test_folder_provider.h"
#include "editor/loquen_processor_editor.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {

template <class Row, int rowHeight>
class RowFixture : public ::testing::Test {
 protected:
  static constexpr int kRowHeight = rowHeight;

  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary was not built";
    // Fonts find their face through the default look-and-feel.
    juce::MemoryBlock fontData;
    if (installationLayout().getChildFile("font/NotoSansCJKjp-Regular.otf").loadFileAsData(fontData))
      lookAndFeel.setTypeface(juce::Typeface::createSystemTypefaceFor(fontData.getData(), fontData.getSize()));
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    installTestVoice(*processor);
    track = addSpeechTrack(*processor, "T", utf8Texts({"今日は晴れです。", "今日は、晴れです。"}));
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    row = std::make_unique<Row>(editor.get(), &scale);
    host.setSize(900, kRowHeight);
    host.addAndMakeVisible(*row);
    row->setBounds(host.getLocalBounds());
    show(0);
    window = std::make_unique<WindowHost>(host);
    undo().clearUndoHistory();
  }
  void TearDown() override {
    window.reset();
    row.reset();
    editor.reset();
    processor.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  }
  void show(int index) {
    sentence = Utterance(DataNode::fromTree(processor.get(), track.getChildWithName(ids::Clips).getChild(index),
                                            ids::Utterance, &processor->getProjectLock()));
    row->setUtterance(sentence);
    row->rebuild();
  }
  juce::UndoManager& undo() { return processor->getUndoManager(); }
  int undoSteps() { return undo().getUndoDescriptions().size(); }

  LoquenLookAndFeel lookAndFeel;
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  juce::ValueTree track;
  Utterance sentence;
  FixedTimeScale scale;
  juce::Component host;
  std::unique_ptr<Row> row;
  std::unique_ptr<WindowHost> window;
};

inline juce::String u8(const char* text) { return juce::String::fromUTF8(text); }

}  // namespace loquen::test

/*
 * Builds a complete editor for window tests and tears it down again. Set-up creates the processor,
 * then the editor, then a synthesised sentence, and only then the window and the selection; after
 * that it pumps the message loop until the selection and the base pitch curve have reached the
 * pitch surface. Tests reach a curve through the panel, its utterance editor and the row of a tab,
 * and turn times and values into surface points to feed the mouse driver. Teardown runs in the
 * opposite order.
 */
#pragma once

// The real editor with its sentence panel on a real processor, the test
// voice installed and one synthesised Japanese sentence selected, shown in a
// window. Skips when the voice or the Japanese dictionary is missing.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "app/support/gui_drivers.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "editor/panel_factories.h"
#include "panels/utterance_editor/curve_selection_tool.h"
#include "panels/utterance_editor/curves/curve_kind_table.h"
#include "panels/utterance_editor/timeseries_parameter_editor.h"
#include "panels/utterance_editor/utterance_editor.h"
#include "panels/utterance_editor/utterance_editor_panel.h"
#include "settings/loquen_config.h"
#include "ui/editor_status_bar.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {

class CurveEditorFixture : public ::testing::Test {
 protected:
  using Surface = UtteranceEditorImpl::TimeseriesParameterEditorBase::EditorComponent;

  // Tabs of the panel.
  static constexpr int volumeTab = 2, pitchTab = 3, alphaTab = 4, huskinessTab = 5;

  // A skip or a failed assertion returns only from this function and leaves the later pointers
  // null; a derived SetUp has to check IsSkipped() before it uses them.
  void SetUp() override {
    if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary is missing";
    processor = std::make_unique<LoquenProcessor>(&config, &commands);
    installTestVoice(*processor);
    ASSERT_TRUE(processor->setPlaybackSampleRate(48000.0));
    // The factory is global, so it is set just for the editor's constructor and cleared at once,
    // which keeps it from leaking into other tests.
    getPanelFactories().utteranceEditorPanel = [](LoquenProcessorEditor& e) {
      return std::make_unique<UtteranceEditorPanel>(e);
    };
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    getPanelFactories().utteranceEditorPanel = nullptr;
    editor->setLookAndFeel(&lookAndFeel);
    track = addSpeechTrack(*processor, "Loqua1", utf8Texts({"\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf"}));
    const juce::ValueTree sentenceTree = track.getChildWithName(ids::Clips).getChild(0);
    ASSERT_NE(waitForAudio(*processor, sentenceTree), nullptr) << "the sentence was not synthesised";
    sentence = Clip(DataNode::fromTree(processor.get(), sentenceTree, ids::Utterance, &processor->getProjectLock()));
    editor->setSize(1200, 800);
    host = std::make_unique<WindowHost>(*editor, "curve editors");
    editor->setSelectedClip(sentence);
    pumpUntil([this] { return pitchSurface().getSentence().isValid(); }, 3000);
    pumpUntil([this] { return !readBaseCurve(7).empty(); }, 10000);
    // Tests assert on canUndo() and on the latest undo description, so the steps of the set-up
    // must not be in the history.
    processor->getUndoManager().clearUndoHistory();
    pumpFor(100);
  }
  // GoogleTest calls this after a skipped SetUp too, hence the null check. The editor lets go of
  // the look-and-feel and dies before the processor it refers to.
  void TearDown() override {
    juce::PopupMenu::dismissAllActiveMenus();
    host.reset();
    if (editor != nullptr) editor->setLookAndFeel(nullptr);
    editor.reset();
    processor.reset();
  }

  UtteranceEditorPanel& panel() { return *dynamic_cast<UtteranceEditorPanel*>(editor->getUtteranceEditorPanel()); }
  UtteranceEditorImpl::TimeseriesParameterEditor& curveRow(int tab) {
    // The rows are stored from the volume tab on: pitchTab 3 gives index 3 - 2 = 1.
    return *panel().getUtteranceEditor().getCurveEditors()[static_cast<size_t>(tab - volumeTab)];
  }
  Surface& pitchSurface() { return curveRow(pitchTab).getEditorComponent(); }
  UtteranceEditorImpl::FrameCurve readBaseCurve(int kind) {
    return UtteranceEditorImpl::readBaseCurve(pitchSurface().getSentence(), kind);
  }
  UtteranceEditorImpl::FrameCurve editedPitch() {
    return UtteranceEditorImpl::readEditedCurve(pitchSurface().getSentence(), 7);
  }
  void showTab(int tab) {
    panel().setTab(tab);
    pumpFor(50);
  }
  juce::String statusText() {
    return static_cast<LoquenProcessorEditorImpl::EditorBase::StatusBar*>(editor->getStatusBar())
        ->getInformationLabel()
        .getText();
  }
  // A point of the surface in the panel's view, at a sentence time (s) and value.
  juce::Point<float> surfacePoint(Surface& surface, double seconds, double value) {
    // Time is in ticks, 27,000,000 a second, so 0.2 s is 5,400,000. The y axis points down, with
    // the top of the value range at y = 0.
    return {static_cast<float>(surface.timeToX(static_cast<juce::int64>(seconds * 27'000'000.0))),
            static_cast<float>((surface.getValueRange().getEnd() - value) * surface.getValueScale())};
  }

  // Declared before the processor and the editor that hold pointers to them, so that they are
  // destroyed later.
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  LoquenLookAndFeel lookAndFeel;
  std::unique_ptr<LoquenProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
  std::unique_ptr<WindowHost> host;
  juce::ValueTree track;
  Clip sentence;
  MouseDriver mouse;
};

}  // namespace loquen::test

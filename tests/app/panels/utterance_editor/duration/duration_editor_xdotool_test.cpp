// The duration row as a user meets it: the real editor with its sentence
// panel, the test voice's sentence selected, driven by xdotool: a phoneme
// handle dragged 20 px to the right, Ctrl+S. The saved project holds a
// "PhonemeDuration" list whose entry for that phoneme is
// 0.04 s longer (at 500 px/s, within one 5 ms frame); the project file is
// a binary tree, so a second processor opens it. A screenshot of the strip
// with its edit mark goes to build/gui-snapshots/utterance_editor/.

#include <gtest/gtest.h>

#include "app/processor/synthesis_fixture.h"
#include "app/support/gui_drivers.h"
#include "editor/loquen_processor_editor.h"
#include "editor/panel_factories.h"
#include "panels/utterance_editor/duration_editor.h"
#include "panels/utterance_editor/utterance_editor.h"
#include "panels/utterance_editor/utterance_editor_panel.h"
#include "settings/loquen_config.h"
#include "support/test_support.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::test {
namespace {

std::string run(const std::string& commandLine) {
  const auto result = plloquen2::test::RunCommand(commandLine);
  EXPECT_EQ(result.exitCode, 0) << commandLine;
  return result.output;
}

TEST(DurationEditorByXdotool, AHandleDraggedTwentyPixelsIsSavedFortyMillisecondsLonger) {
  if (!haveSynthesisData()) GTEST_SKIP() << "the test voice or the Japanese dictionary is missing";
  PLLOQUEN2_REQUIRE_TOOL("xdotool");
  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  LoquenLookAndFeel lookAndFeel;
  auto processor = std::make_unique<LoquenProcessor>(&config, &commands);
  installTestVoice(*processor);
  getPanelFactories().utteranceEditorPanel = [](LoquenProcessorEditor& e) {
    return std::make_unique<UtteranceEditorPanel>(e);
  };
  auto editor = std::make_unique<LoquenProcessorEditor>(*processor);
  getPanelFactories().utteranceEditorPanel = nullptr;
  editor->setLookAndFeel(&lookAndFeel);
  const auto track = addSpeechTrack(*processor, "Loqua1", utf8Texts({"今日は晴れ"}));
  const juce::ValueTree sentenceTree = track.getChildWithName(ids::Clips).getChild(0);
  ASSERT_NE(waitForAudio(*processor, sentenceTree), nullptr) << "the sentence was not synthesised";
  const Clip sentence(DataNode::fromTree(processor.get(), sentenceTree, ids::Utterance, &processor->getProjectLock()));
  const auto projectFile = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("durations.plqprj");
  ASSERT_TRUE(processor->saveProject(projectFile));
  editor->setSize(1200, 800);
  auto window = std::make_unique<WindowHost>(*editor, "duration row");
  editor->setSelectedClip(sentence);
  auto& panel = *dynamic_cast<UtteranceEditorPanel*>(editor->getUtteranceEditorPanel());
  auto& row = panel.getUtteranceEditor().getDurationEditor();
  ASSERT_TRUE(pumpUntil([&] { return row.getPhonemeBars().size() > 4 && row.getPhonemeBars()[2]->getWidth() > 0; }, 5000));
  // 500 pixels a second on the sentence's time axis.
  panel.getHorizontalScaleSlider().setValue(500.0 / 27'000'000.0, juce::sendNotificationSync);
  pumpFor(100);
  ASSERT_NEAR(panel.getScale() * 27'000'000.0, 500.0, 1e-6);
  const auto timing = sentence.asUtterance()->getPhonemeTiming(CurveKind::kPhonemeDurations);
  const size_t k = 2, p = k + 1;

  const std::string windowId = juce::String(run("xdotool search --name '^duration row$' | head -1")).trim().toStdString();
  ASSERT_FALSE(windowId.empty());
  run("xdotool windowfocus --sync " + windowId);
  pumpFor(100);
  auto& bar = *row.getPhonemeBars()[k];
  const auto start = bar.localPointToGlobal(bar.getLocalBounds().getCentre());
  const auto at = [](juce::Point<int> q) { return std::to_string(q.x) + " " + std::to_string(q.y); };
  run("xdotool mousemove " + at(start) + " mousedown 1");
  pumpFor(100);
  for (int dx = 4; dx <= 20; dx += 4) {
    run("xdotool mousemove " + at(start + juce::Point<int>(dx, 0)));
    pumpFor(40);
  }
  run("xdotool mouseup 1");
  pumpFor(200);
  writeSnapshot(row, "xdotool-duration-after", "utterance_editor");
  const auto folder = juce::File(juce::String((plloquen2::test::BinaryDir() / "gui-snapshots" / "utterance_editor").string()));
  plloquen2::test::RunCommand("import -window root '" +
                              folder.getChildFile("xdotool-duration-window.png").getFullPathName().toStdString() + "'");

  // File times have whole seconds: the save must come a second later.
  juce::Thread::sleep(1100);
  const auto before = projectFile.getLastModificationTime();
  // A click on the ruler gives the sentence editor the keyboard focus.
  auto& ruler = panel.getUtteranceEditor().getRuler();
  run("xdotool mousemove " + at(ruler.localPointToGlobal(juce::Point<int>(ruler.getWidth() - 20, ruler.getHeight() / 2))) +
      " click 1");
  pumpUntil([&] { return ruler.hasKeyboardFocus(true); }, 3000);
  run("xdotool key --delay 40 ctrl+s");
  ASSERT_TRUE(pumpUntil([&] { return projectFile.getLastModificationTime() > before; }, 5000));
  juce::String values;
  {
    juce::ApplicationCommandManager otherCommands;
    LoquenConfig otherConfig;
    LoquenProcessor reader(&otherConfig, &otherCommands);
    ASSERT_TRUE(reader.openProject(projectFile));
    const juce::ValueTree root = reader.getProjectHolder().getChild(0);
    for (const auto& trackTree : root.getChildWithName(ids::Tracks))
      for (const auto& clip : trackTree.getChildWithName(ids::Clips))
        if (clip.getChildWithName(ids::PhonemeDuration).isValid())
          values = clip.getChildWithName(ids::PhonemeDuration)[ids::values].toString();
  }
  ASSERT_TRUE(values.isNotEmpty()) << "no PhonemeDuration list was saved";
  // "phoneme:seconds" entries, the phoneme index written with three decimals.
  double saved = -1.0;
  for (const auto& entry : juce::StringArray::fromTokens(values, ", ", ""))
    if (entry.upToFirstOccurrenceOf(":", false, false).getDoubleValue() == static_cast<double>(p))
      saved = entry.fromFirstOccurrenceOf(":", false, false).getDoubleValue();
  ASSERT_GE(saved, 0.0) << values;
  EXPECT_NEAR(saved, static_cast<double>(timing[p]) / 27'000'000.0 + 0.04, 0.005 + 1e-9) << values;

  window.reset();
  editor->setLookAndFeel(nullptr);
  editor.reset();
  processor.reset();
}

}  // namespace
}  // namespace loquen::test

// The pitch curve as a user meets it: the editor window on the X server,
// driven by xdotool: Ctrl+4 shows the pitch tab, a click on the panel's draw
// button, a drag across the curve, Ctrl+S. The saved project, opened again
// by a second processor, holds a "FrameLogF0" curve whose values between
// the drag's ends lie on the axis; Ctrl+Z and Ctrl+S remove it again.
// Screenshots of the pitch tab before and after go to
// build/gui-snapshots/utterance_editor/.

#include "curve_editor_fixture.h"

#include <cmath>

#include "support/test_support.h"

namespace loquen::test {
namespace {

std::string run(const std::string& commandLine) {
  const auto result = plloquen2::test::RunCommand(commandLine);
  EXPECT_EQ(result.exitCode, 0) << commandLine;
  return result.output;
}

class CurveEditorByXdotool : public CurveEditorFixture {
 protected:
  void SetUp() override {
    CurveEditorFixture::SetUp();
    if (IsSkipped() || !plloquen2::test::HasTool("xdotool")) return;
    projectFile = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("curves.plqprj");
    ASSERT_TRUE(processor->saveProject(projectFile));
    windowId = juce::String(run("xdotool search --name '^curve editors$' | head -1")).trim().toStdString();
    ASSERT_FALSE(windowId.empty());
    focusWindow();
  }
  void focusWindow() {
    juce::Desktop::setMousePosition(editor->localPointToGlobal(juce::Point<int>(5, 5)));
    run("xdotool windowfocus --sync " + windowId);
    pumpUntil([this] { return host->getPeer().isFocused(); }, 3000);
    pumpFor(50);
  }
  std::string screen(juce::Component& component, juce::Point<float> local) {
    const auto p = component.localPointToGlobal(local.roundToInt());
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  void key(const std::string& keys) {
    run("xdotool key --delay 40 " + keys);
    pumpFor(150);
  }
  // The stored pitch curve of the first sentence in the saved file, as the
  // product reads it back; empty when there is none.
  juce::String savedPitchValues() {
    juce::ApplicationCommandManager otherCommands;
    LoquenConfig otherConfig;
    LoquenProcessor reader(&otherConfig, &otherCommands);
    if (!reader.openProject(projectFile)) return "(not opened)";
    const juce::ValueTree root = reader.getProjectHolder().getChild(0);
    for (const auto& trackTree : root.getChildWithName(ids::Tracks))
      for (const auto& clip : trackTree.getChildWithName(ids::Clips))
        if (clip.getChildWithName(ids::FrameLogF0).isValid())
          return clip.getChildWithName(ids::FrameLogF0)[ids::values].toString();
    return {};
  }
  bool waitForSave(juce::Time before) {
    return pumpUntil([&] { return projectFile.getLastModificationTime() > before; }, 5000);
  }

  juce::File projectFile;
  std::string windowId;
};

TEST_F(CurveEditorByXdotool, DrawsAStrokeThatSavesAndUndoes) {
  PLLOQUEN2_REQUIRE_TOOL("xdotool");
  // A click on the sentence editor's ruler gives it the keyboard focus, so
  // that the keys reach the editor's key mappings.
  auto& ruler = panel().getUtteranceEditor().getRuler();
  run("xdotool mousemove " + screen(ruler, {ruler.getWidth() - 20.0f, ruler.getHeight() / 2.0f}) + " click 1");
  ASSERT_TRUE(pumpUntil([&] { return ruler.hasKeyboardFocus(true); }, 3000));
  key("ctrl+4");
  ASSERT_TRUE(pumpUntil([this] { return panel().getCurrentTab() == pitchTab; }, 3000));
  writeSnapshot(*editor, "xdotool-pitch-before", "utterance_editor");

  const auto button = panel().getDrawToolButton().getLocalBounds().getCentre().toFloat();
  run("xdotool mousemove " + screen(panel().getDrawToolButton(), button) + " click 1");
  ASSERT_TRUE(pumpUntil([this] { return pitchSurface().getToolId() == Surface::drawToolId; }, 3000));

  Surface& surface = pitchSurface();
  const auto axis = surface.getValueRange();
  const double low = std::log(150.0), high = std::log(300.0);
  const auto from = surfacePoint(surface, 0.10, low);
  const auto to = surfacePoint(surface, 0.40, high);
  run("xdotool mousemove " + screen(surface, from) + " mousedown 1");
  pumpFor(50);
  for (int step = 1; step <= 6; ++step) {
    run("xdotool mousemove " + screen(surface, from + (to - from) * (step / 6.0f)));
    pumpFor(30);
  }
  run("xdotool mouseup 1");
  ASSERT_TRUE(pumpUntil([this] { return processor->getUndoManager().canUndo(); }, 3000));
  EXPECT_EQ(processor->getUndoManager().getUndoDescription(), "Change Pitch");
  writeSnapshot(*editor, "xdotool-pitch-after", "utterance_editor");

  juce::Time before = projectFile.getLastModificationTime();
  juce::Thread::sleep(1100);
  key("ctrl+s");
  ASSERT_TRUE(waitForSave(before));
  const juce::String values = savedPitchValues();
  ASSERT_TRUE(values.isNotEmpty()) << "no FrameLogF0 curve saved";
  int inside = 0;
  for (const juce::String& item : juce::StringArray::fromTokens(values, ",", "")) {
    const juce::String value = item.fromFirstOccurrenceOf(":", false, false);
    if (value.isEmpty()) continue;
    const double v = value.getDoubleValue();
    EXPECT_GE(v, axis.getStart() - 1e-3);
    EXPECT_LE(v, axis.getEnd() + 1e-3);
    EXPECT_GT(v, low - 0.05);
    EXPECT_LT(v, high + 0.05);
    ++inside;
  }
  EXPECT_GT(inside, 10);

  before = projectFile.getLastModificationTime();
  juce::Thread::sleep(1100);
  key("ctrl+z");
  ASSERT_TRUE(pumpUntil([this] { return editedPitch().empty(); }, 3000));
  key("ctrl+s");
  ASSERT_TRUE(waitForSave(before));
  EXPECT_TRUE(savedPitchValues().isEmpty()) << "the undone stroke is gone from the file";
  writeSnapshot(*editor, "xdotool-pitch-undone", "utterance_editor");
}

}  // namespace
}  // namespace loquen::test

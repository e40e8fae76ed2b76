// The editor builds its panels with the installed makers: a maker's panel is
// the one the editor holds, shows, lays out and calls; a maker left empty or
// returning nothing gives the panel's base.

#include "app/editor/editor_fixture.h"
#include "editor/panel_factories.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

class CountingTrackPanel : public TrackPanelBase {
 public:
  using TrackPanelBase::TrackPanelBase;
  void updateTrackList() override { ++ownUpdates; }
  int ownUpdates = 0;
};

class PanelFactoriesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    editor.reset();
    processor.reset();
    getPanelFactories() = {};
  }
  LoquenProcessorEditor& open() {
    processor = std::make_unique<EditorTestProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    pumpFor(20);
    return *editor;
  }

  LoquenConfig config;
  juce::ApplicationCommandManager commands;
  std::unique_ptr<EditorTestProcessor> processor;
  std::unique_ptr<LoquenProcessorEditor> editor;
};

TEST_F(PanelFactoriesTest, TheInstalledMakersPanelsAreTheEditorsPanels) {
  LoquenProcessorEditor* seenEditor = nullptr;
  getPanelFactories().trackPanel = [&](LoquenProcessorEditor& e) {
    seenEditor = &e;
    return std::make_unique<CountingTrackPanel>(e.getProcessor(), &e.getMixPlayer());
  };
  auto* dictionary = new juce::Label();
  getPanelFactories().userDictionaryPanel = [&](LoquenProcessorEditor&) {
    return std::unique_ptr<juce::Component>(dictionary);
  };
  LoquenProcessorEditor& e = open();
  EXPECT_EQ(seenEditor, &e);
  auto* track = dynamic_cast<CountingTrackPanel*>(e.getTrackPanel());
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->getName(), "TrackPanel");
  EXPECT_EQ(track->getParentComponent(), &e);
  EXPECT_TRUE(track->isVisible());
  EXPECT_GT(track->getWidth(), 0);
  EXPECT_GE(track->ownUpdates, 1);  // the first track list the editor hands its panel
  EXPECT_EQ(e.getUserDictionaryPanel(), dictionary);
  EXPECT_EQ(dictionary->getName(), "UserDictPanel");
}

TEST_F(PanelFactoriesTest, AMakerThatGivesNothingLeavesTheBase) {
  getPanelFactories().utteranceListPanel = [](LoquenProcessorEditor&) {
    return std::unique_ptr<UtteranceListPanelBase>();
  };
  LoquenProcessorEditor& e = open();
  ASSERT_NE(e.getUtteranceListPanel(), nullptr);
  EXPECT_EQ(e.getUtteranceListPanel()->getName(), "UtteranceListPanel");
  EXPECT_NE(e.getTrackPanel(), nullptr);
  EXPECT_NE(e.getUtteranceEditorPanel(), nullptr);
  EXPECT_NE(e.getParameterPanel(), nullptr);
}

}  // namespace
}  // namespace loquen::test

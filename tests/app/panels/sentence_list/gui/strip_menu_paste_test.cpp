// "Paste" from a track strip's menu while the sentence list holds the
// keyboard focus: the strip pastes at the clicked time and the list's
// selected sentence keeps its text. (The press that opens the menu does not
// always move the focus, for instance into a window that is not active yet;
// here the strip is pressed directly, so the focus stays in the list.)

#include "app/panels/sentence_list/sentence_list_fixture.h"
#include "data/clipboard.h"
#include "editor/command_ids.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel.h"

namespace loquen::test {
namespace {

class StripMenuPasteTest : public SentenceListFixture {
 protected:
  void SetUp() override {
    getPanelFactories().trackPanel = [](LoquenProcessorEditor& e) { return std::make_unique<TrackPanel>(e); };
    SentenceListFixture::SetUp();
    getPanelFactories().trackPanel = nullptr;
  }
  TrackPanelImpl::SpeechTrackTimeline& strip() {
    auto& panel = *dynamic_cast<TrackPanel*>(editor->getTrackPanel());
    panel.updateTrackList();
    return dynamic_cast<TrackPanelImpl::SpeechTrackListItem&>(*panel.getListBox().getRowComponents()[0])
        .getSpeechTimeline();
  }
  // What the menu does with its chosen item: the command manager invokes it.
  bool chooseFromMenu(juce::CommandID id) {
    juce::ApplicationCommandTarget::InvocationInfo info(id);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
    const bool invoked = commands.invoke(info, false);
    juce::PopupMenu::dismissAllActiveMenus();
    settle();
    return invoked;
  }
};

TEST_F(StripMenuPasteTest, PastesAtTheClickedTimeWhileTheListHasTheFocus) {
  const SpeechTrack track = addSpeechTrack({"first", ""});
  rebuild();
  showInWindow();
  editor->setSelectedClips({track.getClip(0)});
  settle();
  table().grabKeyboardFocus();
  settle();
  ASSERT_TRUE(table().hasKeyboardFocus(true));
  {
    ClipboardWriter writer(*editor->getClipboardHook());
    writer.writeText("second");
  }
  auto& timeline = strip();
  const juce::Point<float> at(static_cast<float>(timeline.timeToX(5 * 27'000'000LL)), 30.0f);
  timeline.mouseDown(makeMouseEvent(timeline, at, juce::ModifierKeys::rightButtonModifier));
  timeline.mouseUp(makeMouseEvent(timeline, at, juce::ModifierKeys::rightButtonModifier));
  settle();
  ASSERT_TRUE(table().hasKeyboardFocus(true)) << "the press left the focus in the list";
  // While the menu is open its items ask the strip.
  juce::ApplicationCommandInfo info(CommandIds::paste);
  EXPECT_EQ(commands.getTargetForCommand(CommandIds::paste, info),
            static_cast<juce::ApplicationCommandTarget*>(&timeline));
  ASSERT_TRUE(chooseFromMenu(CommandIds::paste));
  writeSnapshot(*editor, "strip-menu-paste", "sentence_list");

  EXPECT_EQ(track.getClip(0).asUtterance()->getText(), "first") << "the list's sentence keeps its text";
  int pasted = -1;
  for (int i = 0; i < track.getNumClips(); ++i)
    if (track.getClip(i).asUtterance()->getText() == "second") pasted = i;
  ASSERT_GE(pasted, 0);
  EXPECT_EQ(track.getClip(pasted).getStartTime(), 5 * 27'000'000LL);
  EXPECT_EQ(undo().getUndoDescription(), "Paste Text");
  // The menu closed: the focus decides again.
  EXPECT_NE(commands.getTargetForCommand(CommandIds::paste, info),
            static_cast<juce::ApplicationCommandTarget*>(&timeline));
}

}  // namespace
}  // namespace loquen::test

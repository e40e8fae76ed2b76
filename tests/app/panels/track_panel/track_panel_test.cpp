// The track panel inside a real editor (installed through the panel makers):
// its layout rules, the zoom at the highest scale and at the end of the
// hour, one scroll moving every row, the time selection as the mix
// player's loop range, "Delete" of the selected clips, and the zoom
// commands' enabled state.

#include "app/panels/track_panel/track_panel_fixture.h"
#include "editor/command_ids.h"
#include "editor/panel_factories.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel.h"
#include "panels/track_panel/track_timeline_ruler.h"

#include <cmath>

namespace loquen::test {
namespace {

TEST_F(TrackPanelTest, IsTheEditorsTrackPanelWithARowPerTrack) {
  ASSERT_NE(dynamic_cast<TrackPanel*>(editor->getTrackPanel()), nullptr);
  EXPECT_EQ(panel().getListBox().getRowComponents().size(), 2u);
  EXPECT_DOUBLE_EQ(panel().getScale() * kTicks, 50.0);
}

TEST_F(TrackPanelTest, Layout) {
  auto& p = panel();
  const int sbw = p.getScrollBarWidth();
  // The splitter stops at 108 and 300.
  auto& splitter = p.getSplitter();
  MouseDriver mouse;
  WindowHost window(host);
  mouse.press(splitter, {2, 50});
  mouse.drag(splitter, {-400, 50});
  EXPECT_EQ(splitter.getX(), 108);
  mouse.drag(splitter, {400, 50});
  EXPECT_EQ(splitter.getX(), 300);
  mouse.release(splitter, {400, 50});
  EXPECT_EQ(p.getRulerViewport().getX(), 305);
  EXPECT_EQ(p.getListBox().getRowComponents().front()->getHeaderWidth(), 300);

  // A low panel: the bottom edge 5, the ruler up to 20, a gap of 1, the list the rest.
  p.setBounds(0, 0, 900, 24);
  EXPECT_EQ(p.getRulerViewport().getHeight(), 19);
  EXPECT_EQ(p.getListBox().getHeight(), 0);
  p.setBounds(0, 0, 900, 300);
  EXPECT_EQ(p.getRulerViewport().getHeight(), 20);
  EXPECT_EQ(p.getListBox().getBounds(), juce::Rectangle<int>(0, 21, 900, 300 - 5 - 21 - sbw));

  // The zoom slider: 100, 75 and 0 wide for 200, 150 and 1 px of timeline.
  for (const auto& [timeline, slider] : {std::pair{200, 100}, std::pair{150, 75}, std::pair{1, 0}}) {
    p.setBounds(0, 0, p.getTimelineLeft() + timeline + (p.getListBox().getVerticalScrollBar().isVisible() ? sbw : 0), 300);
    ASSERT_EQ(p.getRulerViewport().getWidth(), timeline);
    EXPECT_EQ(p.getZoomSlider().getWidth(), slider) << timeline;
    EXPECT_EQ(p.getTimeScrollBar().getWidth() + p.getZoomSlider().getWidth(), timeline);
  }
}

TEST_F(TrackPanelTest, ZoomAtTheHighestScaleAndAtTheEnd) {
  auto& p = panel();
  const int sbw = p.getScrollBarWidth();
  setPixelsPerSecond(10000.0);
  EXPECT_EQ(p.getRulerViewport().getAdapter().getVirtualBounds().getWidth(), 2 + sbw + 36'000'000);
  EXPECT_DOUBLE_EQ(p.getTimeScrollBar().getRangeLimit().getEnd(), 3600.0 + sbw / 10000.0);
  for (auto* row : p.getListBox().getRowComponents())
    EXPECT_EQ(row->getViewport().getAdapter().getVirtualBounds().getWidth(), 2 + sbw + 36'000'000);

  // Scrolled to the end, zooming keeps the view ending at the limit.
  p.getTimeScrollBar().setCurrentRangeStart(1e9, juce::sendNotificationSync);
  settle();
  setPixelsPerSecond(5000.0);
  settle();
  // The view stays at the end of the strips (within the margins the ruler
  // takes off), the visible range ends at the limit, never starting below 0.
  const auto range = p.getTimeScrollBar().getCurrentRange();
  EXPECT_NEAR(range.getEnd(), p.getTimeScrollBar().getRangeLimit().getEnd(), 4.5 / 5000.0);
  EXPECT_GE(range.getStart(), 0.0);
  auto& ruler = p.getRulerViewport();
  const auto viewX = ruler.getViewPosition().x;
  EXPECT_NEAR(static_cast<double>(viewX + ruler.getWidth()),
              static_cast<double>(ruler.getAdapter().getVirtualBounds().getWidth()), 4.5);
  // Every row follows the ruler: one horizontal position for all.
  for (auto* row : p.getListBox().getRowComponents()) EXPECT_EQ(row->getViewport().getViewPosition().x, viewX);
}

TEST_F(TrackPanelTest, TimeSelectionIsTheMixPlayersLoopRange) {
  auto& p = panel();
  const auto length = processor->getProjectLength();
  ASSERT_GT(length, 0);
  p.setTimeSelection({static_cast<int64_t>(0.5 * kTicks), length + 5 * 27'000'000}, true);
  ASSERT_TRUE(p.getTimeSelection().has_value());
  EXPECT_EQ(p.getTimeSelection()->getEnd(), length);
  const auto range = editor->getMixPlayer().getPlayRange();
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->getStart(), 24000);
  EXPECT_EQ(range->getEnd(), static_cast<juce::int64>(std::floor(length * 48000.0 / kTicks)));
  EXPECT_TRUE(p.getRulerViewport().getRuler().getEndHandle().isVisible());

  // Wholly beyond the end: cleared, and the player's range with it.
  p.setTimeSelection({length + 1, length + 100}, true);
  EXPECT_FALSE(p.getTimeSelection().has_value());
  EXPECT_FALSE(editor->getMixPlayer().getPlayRange().has_value());
}

TEST_F(TrackPanelTest, DeleteSelectedClips) {
  auto& p = panel();
  editor->setSelectedClips({});
  EXPECT_FALSE(panelCommandActive(CommandIds::deleteClips));
  const auto speech = root().getTrack(0);
  const auto audio = root().getTrack(1);
  // The last clip of a track: the one before it is selected next.
  editor->setSelectedClip(speech.getClip(1));
  EXPECT_TRUE(panelCommandActive(CommandIds::deleteClips));
  EXPECT_TRUE(p.deleteSelectedClips());
  EXPECT_EQ(speech.getNumClips(), 1);
  ASSERT_EQ(editor->getSelectedClips().size(), 1u);
  EXPECT_EQ(editor->getSelectedClips()[0].getTree(), speech.getClip(0).getTree());
  EXPECT_EQ(undo().getUndoDescription(), "Delete Sentence");
  // A mixed selection is one "Delete Clip".
  editor->setSelectedClips({speech.getClip(0), audio.getClip(0)});
  EXPECT_TRUE(p.deleteSelectedClips());
  EXPECT_EQ(undo().getUndoDescription(), "Delete Clip");
  EXPECT_EQ(speech.getNumClips() + audio.getNumClips(), 0);
  EXPECT_TRUE(editor->getSelectedClips().empty());
  undo().undo();
  EXPECT_EQ(speech.getNumClips() + audio.getNumClips(), 2);
}

TEST_F(TrackPanelTest, ZoomCommandsFollowTheSlider) {
  auto& p = panel();
  WindowHost window(host);
  const auto commandInfo = [&](juce::CommandID id) { return panelCommandActive(id); };
  EXPECT_TRUE(commandInfo(CommandIds::zoomInHorizontal));
  const double before = p.getScale();
  juce::ApplicationCommandTarget::InvocationInfo zoomIn(CommandIds::zoomInHorizontal);
  EXPECT_TRUE(p.perform(zoomIn));
  settle();
  EXPECT_GT(p.getScale(), before);
  p.getZoomSlider().setEnabled(false);
  EXPECT_FALSE(commandInfo(CommandIds::zoomOutHorizontal));
  EXPECT_FALSE(p.perform(zoomIn));
  p.getZoomSlider().setEnabled(true);
  p.getZoomSlider().setVisible(false);
  EXPECT_FALSE(commandInfo(CommandIds::zoomInHorizontal));
}

TEST_F(TrackPanelTest, HeaderLayoutAndEdits) {
  auto& rows = panel().getListBox();
  ASSERT_EQ(rows.getRowComponents().size(), 2u);
  auto& row = *rows.getRowComponents()[0];
  auto& header = row.getHeader();
  EXPECT_EQ(header.getBounds(), juce::Rectangle<int>(0, 0, 250, 64));
  EXPECT_EQ(row.getViewport().getBounds(), juce::Rectangle<int>(255, 1, row.getWidth() - 255, 62));
  EXPECT_EQ(header.getNameLabel().getBounds(), juce::Rectangle<int>(110, 2, 120, 18));
  EXPECT_EQ(header.getMuteButton().getBounds(), juce::Rectangle<int>(113, 23, 20, 16));
  EXPECT_EQ(header.getSoloButton().getBounds(), juce::Rectangle<int>(113, 41, 20, 16));
  EXPECT_EQ(header.getVolumeSlider().getBounds(), juce::Rectangle<int>(164, 22, 64, 19));
  EXPECT_EQ(header.getPanSlider().getBounds(), juce::Rectangle<int>(164, 41, 64, 19));
  EXPECT_EQ(header.getUpButton().getBounds(), juce::Rectangle<int>(230, 24, 14, 14));
  EXPECT_EQ(header.getDownButton().getBounds(), juce::Rectangle<int>(230, 42, 14, 14));

  const auto track = root().getTrack(0);
  header.getMuteButton().triggerClick();
  settle();
  EXPECT_TRUE(track.isMuted());
  EXPECT_EQ(undo().getUndoDescription(), "Set Mute");
  header.getMuteButton().triggerClick();
  settle();
  EXPECT_FALSE(track.isMuted());
  EXPECT_EQ(undo().getUndoDescription(), "Unset Mute");
  // Undo moves the button without a new step.
  undo().undo();
  settle();
  EXPECT_TRUE(header.getMuteButton().getToggleState());
  EXPECT_EQ(undo().getUndoDescription(), "Set Mute");
  EXPECT_EQ(undo().getRedoDescription(), "Unset Mute");

  // A volume gesture is one edit at its end; pan -35 shows L35 and stores -0.35.
  auto& volume = header.getVolumeSlider();
  volume.setValue(-20.0, juce::sendNotificationSync);
  EXPECT_EQ(volume.getTooltip(), "-20.0 dB");
  EXPECT_DOUBLE_EQ(track.getVolume(), 0.0);
  volume.onDragEnd();
  EXPECT_DOUBLE_EQ(track.getVolume(), -20.0);
  EXPECT_EQ(undo().getUndoDescription(), "Change Track Volume");
  auto& pan = header.getPanSlider();
  pan.setValue(-35.0, juce::sendNotificationSync);
  EXPECT_EQ(pan.getTooltip(), "L35");
  pan.onDragEnd();
  EXPECT_DOUBLE_EQ(track.getPan(), -0.35);
  EXPECT_EQ(undo().getUndoDescription(), "Change Pan");

  // Up on the first track and down on the last make no step.
  const auto description = undo().getUndoDescription();
  header.getUpButton().triggerClick();
  rows.getRowComponents()[1]->getHeader().getDownButton().triggerClick();
  settle();
  EXPECT_EQ(undo().getUndoDescription(), description);
  header.getDownButton().triggerClick();
  settle();
  EXPECT_EQ(undo().getUndoDescription(), "Move Track Down");
  EXPECT_EQ(root().getTrack(1).getTree(), track.getTree());
}

}  // namespace
}  // namespace loquen::test

namespace loquen::test {
namespace {

TEST_F(TrackPanelTest, HeaderClicksAndChangesMadeElsewhere) {
  WindowHost window(host);
  MouseDriver mouse;
  const auto track = root().getTrack(1);
  auto& header = panel().getListBox().getRowComponents()[1]->getHeader();
  // A right click on a control selects the track and opens no menu.
  editor->setSelectedClips({});
  {
    const ScopedModifiers held(juce::ModifierKeys::rightButtonModifier);
    mouse.press(header.getMuteButton(), {5.0f, 5.0f}, juce::ModifierKeys::rightButtonModifier);
  }
  mouse.release(header.getMuteButton(), {5.0f, 5.0f});
  settle();
  EXPECT_EQ(editor->getSelectedTrack().getTree(), track.getTree());
  EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
  // On the background it opens the track menu.
  {
    const ScopedModifiers held(juce::ModifierKeys::rightButtonModifier);
    mouse.press(header, {230.0f, 5.0f}, juce::ModifierKeys::rightButtonModifier);
  }
  mouse.release(header, {230.0f, 5.0f});
  settle();
  EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
  settle();

  // A double-click returns the volume to 0 dB in one edit.
  auto& volume = header.getVolumeSlider();
  track.asAudioTrack().setVolume(-20.0, nullptr);
  settle();
  const int steps = undo().getUndoDescriptions().size();
  volume.mouseDoubleClick(makeMouseEvent(volume, {volume.getPositionOfValue(-20.0), volume.getHeight() / 2.0f}));
  settle();
  EXPECT_DOUBLE_EQ(track.getVolume(), 0.0);
  EXPECT_EQ(undo().getUndoDescriptions().size(), steps + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Change Track Volume");

  // A rename elsewhere reaches the label without a step.
  track.asAudioTrack().setName("Renamed", nullptr);
  settle();
  EXPECT_EQ(header.getNameLabel().getText(), "Renamed");
  EXPECT_EQ(undo().getUndoDescriptions().size(), steps + 1);
}

}  // namespace
}  // namespace loquen::test

namespace loquen::test {
namespace {

TEST_F(TrackPanelTest, OverlayScrollBarsFollowTheListsBars) {
  for (int i = 0; i < 6; ++i) addSpeechTrack(1);
  settle();
  panel().updateTrackList();
  auto& list = panel().getListBox();
  auto& own = list.getVerticalScrollBar();
  auto& overlay = list.getVerticalOverlayScrollBar();
  ASSERT_TRUE(own.isVisible());
  EXPECT_TRUE(overlay.isVisible());
  EXPECT_EQ(overlay.getBounds(), own.getBounds());
  EXPECT_EQ(overlay.getRangeLimit(), own.getRangeLimit());
  EXPECT_FALSE(list.getHorizontalOverlayScrollBar().isVisible());
  // Moving the overlay scrolls the list; scrolling the list moves the overlay.
  overlay.setCurrentRangeStart(64.0, juce::sendNotificationSync);
  EXPECT_EQ(list.getViewport()->getViewPositionY(), 64);
  list.getViewport()->setViewPosition(0, 128);
  EXPECT_EQ(overlay.getCurrentRangeStart(), 128.0);
}

}  // namespace
}  // namespace loquen::test

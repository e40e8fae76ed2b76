// The building blocks as a user meets them: one of each on a row inside the
// real main editor, in a window on the X server, clicked and typed at by
// xdotool. A click focuses a handle, a right click opens its menu from the
// editor's command manager and the menu runs the chosen command on it, the
// Delete key reaches a focused splitter's command. The window is written to
// build/gui-snapshots/accent/ to be looked at.

#include "app/panels/accent_editors/blocks/accent_block_fixture.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

std::string run(const std::string& commandLine) {
  const auto result = plloquen2::test::RunCommand(commandLine);
  EXPECT_EQ(result.exitCode, 0) << commandLine;
  return result.output;
}

class AccentBlocksByXdotool : public AccentBlockFixture {
 protected:
  void SetUp() override {
    AccentBlockFixture::SetUp();
    row.setLookAndFeel(&realLookAndFeel);  // the application's colours in the snapshots
    if (!plloquen2::test::HasTool("xdotool")) return;
    windowId = juce::String(run("xdotool search --name '^accent blocks$' | head -1")).trim().toStdString();
    ASSERT_FALSE(windowId.empty());
    run("xdotool windowfocus --sync " + windowId);
    pumpFor(50);
  }

  // Clicks `button` at a point of a component, through the X server (no
  // --sync: it would wait for a move when the pointer is already there).
  void click(juce::Component& component, juce::Point<int> local, int button = 1) {
    const auto screen = component.localPointToGlobal(local);
    run("xdotool mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " click " +
        std::to_string(button));
    pumpFor(50);
  }
  void key(const std::string& keys) { run("xdotool key --delay 50 " + keys); }

  void TearDown() override {
    row.setLookAndFeel(nullptr);
    AccentBlockFixture::TearDown();
  }

  LoquenLookAndFeel realLookAndFeel;
  std::string windowId;
};

TEST_F(AccentBlocksByXdotool, ClicksMenusAndKeysReachTheItems) {
  PLLOQUEN2_REQUIRE_TOOL("xdotool");
  click(splitter, {5, 5});
  ASSERT_TRUE(pumpUntil([&] { return row.log.contains("split by click"); }, 3000)) << row.log.joinIntoString(", ");
  EXPECT_TRUE(splitter.hasKeyboardFocus(false));
  writeSnapshot(*editor, "row-splitter-focused", "accent");

  // The right click opens the menu; the first item is the splitter's own
  // command, run by the command manager on the focused splitter.
  click(splitter, {5, 5}, 3);
  ASSERT_TRUE(pumpUntil([&] { return juce::PopupMenu::dismissAllActiveMenus(); }, 3000)) << "no menu opened";
  pumpFor(50);
  click(splitter, {5, 5}, 3);
  pumpFor(300);
  key("Down Return");
  EXPECT_TRUE(pumpUntil([&] { return row.log.contains("split"); }, 3000)) << row.log.joinIntoString(", ");

  // The Delete key on the focused splitter.
  row.log.clear();
  click(splitter, {5, 5});
  ASSERT_TRUE(pumpUntil([&] { return splitter.hasKeyboardFocus(false); }, 3000));
  key("Delete");
  EXPECT_TRUE(pumpUntil([&] { return row.log.contains("split"); }, 3000)) << row.log.joinIntoString(", ");

  // The pause mark's menu holds the editor's Delete command.
  row.log.clear();
  click(pause, {6, 6}, 3);
  pumpFor(300);
  key("Down Return");
  EXPECT_TRUE(pumpUntil([&] { return row.log.contains("delete pause"); }, 3000)) << row.log.joinIntoString(", ");

  click(mora, {13, 9});
  ASSERT_TRUE(pumpUntil([&] { return mora.hasKeyboardFocus(false); }, 3000));
  writeSnapshot(*editor, "row-mora-focused-and-hovered", "accent");
}

}  // namespace
}  // namespace loquen::test

// The clipboard on the X server: xclip (run while the test pumps the message
// loop, which answers the selection requests) sees the copied text, and an
// outside copy takes the program's own kinds away.

#include <gtest/gtest.h>

#include "app/support/app_test_support.h"
#include "data/clipboard.h"
#include "data/project_tree.h"

namespace loquen::test {
namespace {

bool haveXclip() { return juce::File("/usr/bin/xclip").existsAsFile(); }

// Runs a command to its end while the message loop answers for the clipboard.
juce::String runPumping(const juce::StringArray& command) {
  juce::ChildProcess process;
  if (!process.start(command)) return "<could not start>";
  // Reading blocks until the command ends, so wait for that first.
  pumpUntil([&] { return !process.isRunning(); }, 10'000);
  if (process.isRunning()) process.kill();
  return process.readAllProcessOutput();
}

TEST(SystemClipboardTest, XclipSeesTheTextAndAnOutsideCopyTakesTheKindsAway) {
  ASSERT_TRUE(haveXclip()) << "xclip (installed by scripts/setup.sh) is missing";
  SystemClipboardBackend system;
  ClipboardOwnerHook hook(system);
  {
    ClipboardWriter writer(hook);
    writer.writeText("A\nB");
    writer.writeTree(juce::ValueTree(ids::Clips));
  }
  ClipboardReader reader(hook, nullptr);
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(runPumping({"xclip", "-o", "-selection", "clipboard"}), "A\nB");

  const juce::File input = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("clip_outside.txt");
  ASSERT_TRUE(input.replaceWithText("outside"));
  juce::ChildProcess outside;
  ASSERT_TRUE(outside.start(juce::StringArray{"xclip", "-quiet", "-i", "-selection", "clipboard",
                                              input.getFullPathName()}));
  std::vector<int> kinds;
  pumpUntil([&] {
    kinds = reader.getAvailableKinds();
    return kinds == std::vector<int>{0};
  }, 10'000);
  EXPECT_EQ(kinds, (std::vector<int>{0}));
  EXPECT_EQ(reader.readText(), "outside");
  outside.kill();
  input.deleteFile();
}

}  // namespace
}  // namespace loquen::test

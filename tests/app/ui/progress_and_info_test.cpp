// The download overlay (percentage, fonts, layout, the cancel message to its
// parent) and the two information contents: the exact system report, its
// copy on the X clipboard read back by xclip, and the version dialog's
// notices button.

#include "app/support/app_test_support.h"
#include "app/support/gui_drivers.h"
#include "app/ui/test_look_and_feel.h"
#include "translations/translations.h"
#include "ui/progress_component.h"
#include "ui/system_info_component.h"
#include "ui/version_info_content.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;

TEST(ProgressComponent, PercentageFontsAndLayout) {
  ProgressComponent overlay;
  overlay.setSize(600, 300);
  // A total of 1048576 makes the fractions easy to follow: 524288 done is exactly one half.
  overlay.start(1048576);
  EXPECT_EQ(overlay.getCommandId(), 65536);
  EXPECT_EQ(overlay.getMessage(), "Downloading...");
  overlay.setDone(524288);
  EXPECT_DOUBLE_EQ(overlay.getProgress(), 0.5);
  EXPECT_EQ(overlay.getPercentageText(), "50%");
  // 1047527 / 1048576 is just under 0.999, or 99.9 %. The text must cut this to 99 and not round
  // up, so that 100% does not appear before the end.
  overlay.setDone(1047527);  // 0.999
  EXPECT_EQ(overlay.getPercentageText(), "99%");
  // These are lower limits: at a height of 300, 300 / 21 and 300 / 28 would give only about 14 and
  // 11. At 900 the same divisions give about 42.9 and 32.1, which exceed the limits and are used.
  EXPECT_FLOAT_EQ(overlay.getPercentageFontHeight(), 32.0f);
  EXPECT_FLOAT_EQ(overlay.getMessageFontHeight(), 24.0f);
  EXPECT_EQ(overlay.getProgressBar().getBounds(), juce::Rectangle<int>(15, 165, 570, 10));
  // Centred, with (600 - 80) / 2 = 260 on each side, and 15 above the lower edge: 249 + 36 = 285.
  EXPECT_EQ(overlay.getCancelButton().getBounds(), juce::Rectangle<int>(260, 249, 80, 36));
  overlay.setSize(1024, 900);
  EXPECT_FLOAT_EQ(overlay.getPercentageFontHeight(), 900.0f / 21.0f);
  EXPECT_FLOAT_EQ(overlay.getMessageFontHeight(), 900.0f / 28.0f);
  EXPECT_EQ(overlay.getProgressBar().getHeight(), 28);

  // Clears the total and the command id. Progress reported afterwards has no total to divide by
  // and must stay at 0.
  overlay.reset();
  overlay.setDone(100);  // no size: no division
  EXPECT_EQ(overlay.getProgress(), 0.0);
  EXPECT_EQ(overlay.getCommandId(), 0);
}

// The button takes its text when the overlay becomes visible, not when the language changes. That
// is why the overlay is hidden and shown again after English is installed.
TEST(ProgressComponent, ChildrenFollowVisibilityInTheCurrentLanguage) {
  ProgressComponent overlay;
  EXPECT_FALSE(overlay.getCancelButton().isVisible());
  installTranslations("ja");
  overlay.setVisible(true);
  EXPECT_TRUE(overlay.getCancelButton().isVisible());
  EXPECT_TRUE(overlay.getProgressBar().isVisible());
  EXPECT_EQ(overlay.getCancelButton().getButtonText(), juce::translate("Cancel"));
  // Proves that the Japanese table really translates the word; without it the check above would
  // also pass on untranslated text.
  EXPECT_NE(overlay.getCancelButton().getButtonText(), "Cancel");
  installTranslations("en");
  overlay.setVisible(false);
  overlay.setVisible(true);
  EXPECT_EQ(overlay.getCancelButton().getButtonText(), "Cancel");
}

// A parent that records the command messages it receives.
struct CommandRecorder : juce::Component {
  void handleCommandMessage(int id) override { received.push_back(id); }
  std::vector<int> received;
};

TEST(ProgressComponent, CancelPostsTheCommandToTheParentAndLateRepaintsAreSafe) {
  CommandRecorder parent;
  auto overlay = std::make_unique<ProgressComponent>();
  // Adds the overlay without showing it. The unique_ptr keeps ownership, which lets the test
  // delete the overlay while the parent lives on.
  parent.addChildComponent(*overlay);
  overlay->start(1000);
  overlay->setVisible(true);
  overlay->getCancelButton().triggerClick();
  // Both the click and the command to the parent travel through the message loop, so the test has
  // to pump until the message arrives.
  EXPECT_TRUE(test::pumpUntil([&] { return !parent.received.empty(); }, 2000));
  EXPECT_EQ(parent.received, std::vector<int>{65536});

  overlay->setDone(10);  // posts a repaint ...
  overlay.reset();       // ... that arrives after the overlay is gone
  // Runs the loop so that the queued repaint is delivered after the deletion. There is nothing to
  // compare; the test passes by getting through this without a crash.
  test::pumpFor(50);
}

// Fixed values, so that the report can be compared character by character on any machine.
MachineInfo sampleMachine() {
  MachineInfo m;
  m.hostName = "tester-pc";
  m.cpuModel = "Example CPU @ 3.00GHz";
  // This is 16 * 1024 * 1024 * 1024 bytes, a quotient of exactly 16384 MB, while the expected
  // report text has 16385. Change the two together.
  m.totalMemoryBytes = 17179869184ull;
  m.operatingSystemName = "Linux";
  m.hasAVX = true;
  return m;
}

// Builds a speaker from pairs of version and emotion names. An empty list gives a speaker without
// voices, which the report is expected to leave out.
SpeakerInformation_V2 speaker(const juce::String& name, std::vector<std::pair<juce::String, juce::StringArray>> voices) {
  SpeakerInformation_V2 s;
  s.speakerName = name;
  for (auto& [version, emotions] : voices) {
    VoiceInformation_V2 v;
    v.version = version;
    v.emotions = emotions;
    s.voices.push_back(v);
  }
  return s;
}

// The part of the report shared by all cases. It stops right after the app heading, so each case's
// tail starts with the first line of that section.
const char* const machineAndApp =
    "## System Information ##\r\n"
    "\r\n"
    "[Machine Information]\r\n"
    "DeviceName: tester-pc\r\n"
    "CPU:        Example CPU @ 3.00GHz\r\n"
    "RAM:        16385 MB\r\n"
    "OS:         Linux\r\n"
    "64-bit:     yes\r\n"
    "AVX:        yes\r\n"
    "\r\n"
    "[App Information]\r\n";

TEST(SystemInfoComponent, ExactReport) {
  struct Case {
    const char* name;
    juce::String pluginType, host;
    std::vector<SpeakerInformation_V2> speakers;
    juce::String expectedTail;
  };
  // The cases pin which lines disappear: plug-in type and host when empty, the whole voice section
  // when no speaker has a voice, and the emotions line of a voice that has none. A blank line
  // separates two speakers.
  const std::vector<Case> cases = {
      {"editor arguments, no voices", "", "", {},
       "Version:    1.3.10.0\r\nARA:        no\r\n"},
      {"plug-in type and host", "VST3", "Some Host", {speaker("Nobody", {})},
       "PluginType: VST3\r\nHost:       Some Host\r\nVersion:    1.3.10.0\r\nARA:        no\r\n"},
      {"two voices, one without emotions, one with three",
       "",
       "",
       {speaker("Alpha", {{"1.0.0", {}}}), speaker("Beta", {{"2.1.0", {"normal", "happy", "sad"}}})},
       "Version:    1.3.10.0\r\nARA:        no\r\n"
       "\r\n[Voice Library Information]\r\n"
       "Speaker:    Alpha\r\nVersion:    1.0.0\r\n"
       "\r\n"
       "Speaker:    Beta\r\nVersion:    2.1.0\r\nEmotions:   normal,happy,sad\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemInfoComponent info(c.pluginType, c.host, c.speakers, sampleMachine());
    EXPECT_EQ(info.buildReport(), juce::String(machineAndApp) + c.expectedTail);
    // The text box holds plain line feeds, whereas the report itself keeps CR LF.
    EXPECT_EQ(info.getReportBox().getText(), info.buildReport().replace("\r\n", "\n"));
  }
}

TEST(SystemInfoComponent, ThisMachineAndLayout) {
  const auto machine = MachineInfo::query();
  EXPECT_TRUE(machine.hostName.isNotEmpty());
  EXPECT_GT(machine.totalMemoryBytes, 0u);
  // The report's memory figure agrees with /proc/meminfo (kB, rounded down).
  const auto meminfo = juce::File("/proc/meminfo").loadFileAsString();
  // The text after the label looks like "   16315412 kB"; once trimmed, the number is read up to
  // the first character that is not a digit.
  const auto kb = meminfo.fromFirstOccurrenceOf("MemTotal:", false, false).trim().getLargeIntValue();
  EXPECT_NEAR(static_cast<double>(machine.totalMemoryBytes / 1024), static_cast<double>(kb), 4.0);

  SystemInfoComponent info("", "", {}, machine);
  info.setSize(500, 400);
  // Margins of 10 all round: 500 - 20 = 480 wide, and 360 + 30 leaves 10 below. The box ends at
  // 350, 10 above the button.
  EXPECT_EQ(info.getCopyButton().getBounds(), juce::Rectangle<int>(10, 360, 480, 30));
  EXPECT_EQ(info.getReportBox().getBounds(), juce::Rectangle<int>(10, 10, 480, 340));
  EXPECT_TRUE(info.getReportBox().isReadOnly());
  info.setSize(15, 25);  // b = 5: no room left above the button
  // The width would be 15 - 20 = -5 and is held at 0; the button gets the 25 - 20 = 5 that is left
  // of the height.
  EXPECT_EQ(info.getCopyButton().getBounds(), juce::Rectangle<int>(10, 10, 0, 5));
  EXPECT_EQ(info.getReportBox().getHeight(), 0);
  info.setSize(500, 400);

  juce::DialogWindow::LaunchOptions options;
  juce::Component centre;
  // Only fills in the options and opens no dialog. The content is handed over already sized to 500
  // by 400.
  SystemInfoComponent::prepareLaunch(options, std::make_unique<SystemInfoComponent>("", "", std::vector<SpeakerInformation_V2>{}, machine), &centre);
  EXPECT_EQ(options.content->getWidth(), 500);
  EXPECT_EQ(options.content->getHeight(), 400);
  EXPECT_EQ(options.dialogTitle, "System information");
  EXPECT_TRUE(options.escapeKeyTriggersCloseButton);
  EXPECT_FALSE(options.resizable);
  EXPECT_EQ(options.componentToCentreAround, &centre);
}

// Runs a command to its end while the message loop answers the X selection
// requests, then reads its output.
juce::String runPumping(const juce::StringArray& command) {
  juce::ChildProcess process;
  // The text returned here cannot equal a report, so a failed start shows up in the caller's
  // comparison.
  if (!process.start(command)) return "<could not start " + command[0] + ">";
  // On X11 the program that copied the text has to deliver it when asked. Simply waiting for xclip
  // would block the very loop that must answer it.
  test::pumpUntil([&] { return !process.isRunning(); }, 10000);
  // Reading waits for the end of the output, so a process still running after ten seconds is ended
  // first.
  if (process.isRunning()) process.kill();
  return process.readAllProcessOutput();
}

TEST(SystemInfoComponent, CopyPutsTheExactBytesOnTheClipboard) {
  if (juce::File("/usr/bin/xclip").existsAsFile() == false) GTEST_SKIP() << "xclip is missing (scripts/setup.sh installs it)";
  SystemInfoComponent info("", "", {speaker("Alpha", {{"1.0.0", {"a", "b"}}})}, sampleMachine());
  info.setSize(500, 400);
  test::WindowHost host(info);
  info.getCopyButton().triggerClick();  // clicks arrive through the message loop
  // Waits until the click has been handled and the copy made; before that xclip could find the
  // clipboard empty.
  EXPECT_TRUE(test::pumpUntil([] { return juce::SystemClipboard::getTextFromClipboard().isNotEmpty(); }, 2000));
  const auto copied = runPumping({"xclip", "-o", "-selection", "clipboard"});
  EXPECT_EQ(copied, info.buildReport());
  EXPECT_TRUE(copied.contains("\r\n[Voice Library Information]\r\n"));
  test::writeSnapshot(info, "system-information", "editor");
}

TEST(VersionInfoContent, NoticesButtonOpensOnlyAnExistingFolder) {
  std::vector<juce::File> opened;
  // Stands in for opening the folder on the desktop and records each request.
  auto opener = [&](const juce::File& f) { opened.push_back(f); };
  const auto folder = test::testHome().getChildFile("docs/third-party");
  folder.createDirectory();

  VersionInfoContent content("Kavenor Loqua Editor Version 1.3.10.0\nline one\nline two", folder.getFullPathName(), opener);
  content.setSize(300, 200);
  EXPECT_TRUE(content.getNoticesButton().isVisible());
  EXPECT_EQ(content.getTextLabel().getBounds(), juce::Rectangle<int>(5, 5, 290, 170));
  // Centred at (300 - 120) / 2 = 90 and directly below the label, which ends at 5 + 170 = 175; 5
  // remain at the bottom.
  EXPECT_EQ(content.getNoticesButton().getBounds(), juce::Rectangle<int>(90, 175, 120, 20));
  content.getNoticesButton().triggerClick();
  EXPECT_TRUE(test::pumpUntil([&] { return !opened.empty(); }, 2000));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder);
  test::writeSnapshot(content, "version-information", "editor");

  VersionInfoContent missing("text", folder.getChildFile("gone").getFullPathName(), opener);
  missing.getNoticesButton().triggerClick();
  // The click needs time to arrive, or the unchanged count would prove nothing.
  test::pumpFor(50);
  EXPECT_EQ(opened.size(), 1u);

  VersionInfoContent none("text", "", opener);
  none.setSize(300, 200);
  EXPECT_FALSE(none.getNoticesButton().isVisible());
  // Without a path the button is hidden and its 20 pixels go to the label, 170 + 20 = 190.
  EXPECT_EQ(none.getTextLabel().getBounds(), juce::Rectangle<int>(5, 5, 290, 190));
}

}  // namespace

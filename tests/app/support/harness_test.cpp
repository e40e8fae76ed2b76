// The application test harness itself: a window and an alert open and close
// on the X display, and CTest's home folder is the one JUCE and the folder
// provider report.

#include "app/support/app_test_support.h"
#include "app/support/test_folder_provider.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace {

TEST(AppTestHarness, WindowOpensAndClosesOnTheDisplay) {
  auto window = std::make_unique<juce::DocumentWindow>("harness", juce::Colours::black,
                                                       juce::DocumentWindow::closeButton);
  window->setSize(320, 200);
  window->setVisible(true);
  EXPECT_TRUE(loquen::test::pumpUntil([&] { return window->isShowing(); }));
  window->setVisible(false);
  window.reset();
  loquen::test::pumpFor(20);
}

TEST(AppTestHarness, AlertOpensAsynchronouslyAndCloses) {
  auto options = juce::MessageBoxOptions()
                     .withIconType(juce::MessageBoxIconType::InfoIcon)
                     .withTitle("harness")
                     .withMessage("message")
                     .withButton("OK");
  juce::Component::SafePointer<juce::Component> shown;
  juce::AlertWindow::showAsync(options, nullptr);
  ASSERT_TRUE(loquen::test::pumpUntil([&] {
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
      if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i))) {
        shown = alert;
        return true;
      }
    return false;
  }));
  dynamic_cast<juce::AlertWindow*>(shown.getComponent())->exitModalState(1);
  EXPECT_TRUE(loquen::test::pumpUntil([&] { return shown == nullptr; }));
}

TEST(AppTestHarness, HomeFolderComesFromTheTestEnvironment) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(loquen::test::testHome().getFullPathName(), juce::String(home));
  EXPECT_TRUE(loquen::test::testHome().isDirectory());
  // The folder provider the test main installs answers from that home, with
  // the installation layout of the build.
  const auto& folders = loquen::getFolderProvider();
  EXPECT_EQ(folders.getRoamingDataFolder(), juce::File(home).getChildFile(".config"));
  EXPECT_EQ(folders.getInstallationFolder(), loquen::test::installationLayout());
  EXPECT_TRUE(folders.getInstallationFolder().isDirectory());
}

}  // namespace

// The main of every application test: a fresh home folder, the test folder
// provider, JUCE's GUI initialiser and message manager, then GoogleTest.

#include "app/support/test_folder_provider.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// JUCE installs its X error handlers only when it believes it runs inside a
// standalone application. Without them the first window on a bare X server
// (no window manager) ends the process on a BadAtom error, so the tests
// declare an application factory that is never called.
juce::JUCEApplicationBase* createNoApplication() { return nullptr; }

// CTest gives every application test its own HOME below the build tree
// (PLLOQUEN2_FRESH_HOME names it). It is emptied before the test runs so
// that settings written by an earlier run never leak into this one.
bool prepareFreshHome() {
  const char* fresh = std::getenv("PLLOQUEN2_FRESH_HOME");
  const char* home = std::getenv("HOME");
  if (fresh == nullptr || home == nullptr) return true;
  const std::filesystem::path freshPath(fresh);
  if (freshPath != std::filesystem::path(home) || freshPath.filename().empty() ||
      freshPath.parent_path().filename() != "test-home") {
    std::cerr << "refusing to empty a home folder that is not a test home: " << fresh << '\n';
    return false;
  }
  std::error_code error;
  std::filesystem::remove_all(freshPath, error);
  std::filesystem::create_directories(freshPath, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
#if PLLOQUEN2_GUI_TEST
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::cerr << "needs an X display: run under xvfb-run -a\n";
    return 1;
  }
#endif
  if (!prepareFreshHome()) return 1;
  loquen::test::installTestFolders();
  juce::JUCEApplicationBase::createInstance = &createNoApplication;
  ::testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    result = RUN_ALL_TESTS();
  }
  return result;
}

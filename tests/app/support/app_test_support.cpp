#include "app/support/app_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"

namespace loquen::test {

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
  auto* messageManager = juce::MessageManager::getInstance();
  while (!condition()) {
    if (juce::Time::getMillisecondCounter() >= deadline) return condition();
    messageManager->runDispatchLoopUntil(5);
  }
  return true;
}

void pumpFor(int ms) {
  juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

juce::File testHome() {
  return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

void setUpBenchmarkHome(const std::string& name) {
  const auto home = plloquen2::test::BinaryDir() / "benchmark-home" / name;
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  new juce::ScopedJuceInitialiser_GUI();
}

}  // namespace loquen::test

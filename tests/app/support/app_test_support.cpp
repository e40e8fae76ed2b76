#include "app/support/app_test_support.h"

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

}  // namespace loquen::test

/*
 * Reads HOME and the build folder's variable once, when the provider is built, so both must be set
 * before installTestFolders() runs.
 */
#include "app/support/test_folder_provider.h"

namespace loquen::test {

TestFolderProvider::TestFolderProvider() {
  const SystemFolderProvider system;
  roaming = system.getRoamingDataFolder();
  documents = system.getDocumentsFolder();
  installation = installationLayout();
  temporary = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("tmp");
}

juce::File installationLayout() {
  const auto binary = juce::SystemStats::getEnvironmentVariable("PLLOQUEN2_BINARY_DIR", {});
  // Without the variable the answer is an empty File, not a path made from an empty name.
  if (binary.isEmpty()) return {};
  return juce::File(binary).getChildFile("app").getChildFile("install");
}

void installTestFolders() { setFolderProvider(std::make_unique<TestFolderProvider>()); }

}  // namespace loquen::test

#pragma once

// The folder provider of the application tests: the roaming data and
// documents folders JUCE finds below the test's HOME, the installation
// layout the build lays out in build/app/install/, and a temporary folder
// inside HOME. The test main installs it before any test runs; a test may
// install one with other folders (the folder constants follow).

#include "app/platform/folder_provider.h"

namespace loquen::test {

class TestFolderProvider : public FolderProvider {
 public:
  TestFolderProvider();

  juce::File getRoamingDataFolder() const override { return roaming; }
  juce::File getDocumentsFolder() const override { return documents; }
  juce::File getInstallationFolder() const override { return installation; }
  juce::File getTemporaryFolder() const override { return temporary; }

  juce::File roaming;
  juce::File documents;
  juce::File installation;
  juce::File temporary;
};

// build/app/install/ (PLLOQUEN2_BINARY_DIR names the build folder).
juce::File installationLayout();

// Installs a TestFolderProvider with the folders above.
void installTestFolders();

}  // namespace loquen::test

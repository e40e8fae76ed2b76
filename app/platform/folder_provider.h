#pragma once

// The system folders the application builds its paths on. The settings, the
// installation id and the voices live below the roaming data folder, exports
// and the crash log below the documents folder, the language data, the font
// and the crash reporter in the installation folder.
//
// The folder constants ask the installed provider once, on first use, and
// keep the answer; tests install a provider of their own before that (a new
// provider makes the constants ask again).

#include <juce_core/juce_core.h>

#include <memory>

namespace loquen {

class FolderProvider {
 public:
  virtual ~FolderProvider() = default;

  // The per-user folder for application data (~/.config).
  virtual juce::File getRoamingDataFolder() const = 0;
  // The user's documents folder (XDG_DOCUMENTS_DIR of ~/.config/user-dirs.dirs).
  virtual juce::File getDocumentsFolder() const = 0;
  // The folder of the installed program (the running executable's folder).
  virtual juce::File getInstallationFolder() const = 0;
  // The system's folder for temporary files.
  virtual juce::File getTemporaryFolder() const = 0;
};

// JUCE's special locations of this machine.
class SystemFolderProvider : public FolderProvider {
 public:
  juce::File getRoamingDataFolder() const override;
  juce::File getDocumentsFolder() const override;
  juce::File getInstallationFolder() const override;
  juce::File getTemporaryFolder() const override;
};

// The installed provider (a SystemFolderProvider until another is installed).
const FolderProvider& getFolderProvider();

// Installs `provider` (null: the system's again). Call it before any thread
// reads folders: the folder constants are computed anew afterwards.
void setFolderProvider(std::unique_ptr<FolderProvider> provider);

// Counts the providers installed so far; the folder constants compare it with
// the count they were computed at.
int getFolderProviderGeneration();

}  // namespace loquen

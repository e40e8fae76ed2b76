#pragma once

// The application's fixed folders and files, composed from the installed
// folder provider (platform/folder_provider.h) on first use and kept. Nothing
// is created on disk here: users create a folder when they first write into it.

#include <juce_core/juce_core.h>

namespace loquen {

struct FolderTable {
  // The running program's folder; only the four entries after it use it.
  juce::File installationFolder;
  juce::File systemDictionaryFolder;  // installation / "dic" / "Loquen"
  juce::File crashReporterFolder;     // installation / "reporter"
  juce::File noticesFolder;           // installation / "docs" / "third-party"
  juce::File uiFontFile;              // installation / "font" / "NotoSansCJKjp-Regular.otf"

  juce::File makerDataFolder;         // roaming / "Pellaris" (holds "app_uuid")
  juce::File userDataFolder;          // roaming / "Pellaris" / "Kavenor Loqua" / "Loquen"
  juce::File jaJpUserDictionaryFile;  // user data / "user_dict_ja_jp.dic"
  juce::File enUsUserDictionaryFile;  // user data / "user_dict_en_us.dic"
  juce::File voicesFolder;            // roaming / "Pellaris" / "Kavenor Loqua" / "voices" / "Loquen"
  juce::File vocoderFolder;           // voices / "vocoder"

  juce::File documentsFolder;         // documents / "Pellaris" / "Kavenor Loqua"
};

// The table of the installed provider; computed again only after another
// provider is installed.
const FolderTable& getFolders();

// The user dictionary of a locale: "ja_JP" and "en_US" (exact), otherwise an
// empty path.
juce::File getUserDictionaryFile(const juce::String& localeName);

}  // namespace loquen

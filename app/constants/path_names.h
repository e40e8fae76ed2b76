#pragma once

// The words that name the program in the file system, and the names of the
// files the application keeps in its folders.

#include <juce_core/juce_core.h>

namespace loquen {

namespace PathWords {
// The maker's folder below the roaming data and documents folders.
inline const juce::String maker{"Pellaris"};
// The product's folder inside the maker's folder.
inline const juce::String product{"Kavenor Loqua"};
// The product line's folder inside the product's folder (user data, voices)
// and inside the installation's dictionary folder.
inline const juce::String line{"Loquen"};
}  // namespace PathWords

namespace FileNames {
inline const juce::String configFile{"config.json"};
inline const juce::String presetFile{"preset.json"};
inline const juce::String keymapFile{"keymap.xml"};
inline const juce::String deviceSettingsFile{"device_settings.xml"};
inline const juce::String jaJpUserDictionary{"user_dict_ja_jp.dic"};
inline const juce::String enUsUserDictionary{"user_dict_en_us.dic"};
inline const juce::String uiFont{"NotoSansCJKjp-Regular.otf"};
inline const juce::String appUuid{"app_uuid"};
inline const juce::String logFile{"log.txt"};
inline const juce::String voiceKey{"voice.key"};
// Appended to a voice or vocoder file's name while it downloads.
inline const juce::String downloadSuffix{".tmp"};
// Marks the native library among the files of a voice's catalogue record.
inline const juce::String nativeLibraryExtension{".so"};
}  // namespace FileNames

namespace FolderNames {
inline const juce::String dictionaries{"dic"};
inline const juce::String font{"font"};
inline const juce::String reporter{"reporter"};
inline const juce::String docs{"docs"};
inline const juce::String thirdParty{"third-party"};
inline const juce::String voices{"voices"};
inline const juce::String vocoder{"vocoder"};
}  // namespace FolderNames

}  // namespace loquen

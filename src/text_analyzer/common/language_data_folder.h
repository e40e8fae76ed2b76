#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "foundation/stream/stream_interfaces.h"

namespace plloquen2 {

class StreamDictionary;

// Opens the named binary files of `<directory>/<locale>/`, registered under
// their paths, and the user dictionary (text, registered as
// "<locale>/user.dict") when a path is given, and hands them to `load` while
// they are open. False when a file does not open; `load`'s answer otherwise.
bool LoadLanguageDataFolder(const std::string& directory, const std::string& locale,
                            std::initializer_list<const char*> binaryFiles, const std::string& userDictionaryPath,
                            const std::function<bool(StreamDictionary&)>& load);

// Reads the major and minor version at the head of a front end's dict.bin:
// a major number other than `major` or a minor number above `minor` throws
// StreamException with `owner`'s name in the message.
void ReadDictionaryVersion(IInputStream& stream, const char* owner, uint16_t major, uint16_t minor);

}  // namespace plloquen2

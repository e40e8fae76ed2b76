/*
 * Uses chmod, which replaces the earlier permission bits, group and others included.
 */
#include "app/platform/file_permissions.h"

#include <sys/stat.h>

namespace loquen {

bool restrictToOwner(const juce::File& file) {
  return ::chmod(file.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace loquen

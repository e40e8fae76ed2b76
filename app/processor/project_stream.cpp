#include "processor/project_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace loquen::LoquenProcessorImpl {

namespace {

// The value markers of juce::var's stream form.
enum : uint8_t {
  kInt = 1,
  kBoolTrue = 2,
  kBoolFalse = 3,
  kDouble = 4,
  kString = 5,
  kInt64 = 6,
  kArray = 7,
  kBinary = 8,
  kUndefined = 9
};

class StreamChecker {
 public:
  StreamChecker(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}

  bool checkWhole() { return checkNode(1) && pos == size; }

 private:
  size_t left() const { return size - pos; }

  bool readByte(uint8_t& out) {
    if (pos >= size) return false;
    out = data[pos++];
    return true;
  }

  // A non-negative compressed int (a size byte, then up to 4 bytes).
  bool readCount(int64_t& out) {
    uint8_t sizeByte = 0;
    if (!readByte(sizeByte)) return false;
    if (sizeByte == 0) {
      out = 0;
      return true;
    }
    if ((sizeByte & 0x80) != 0) return false;
    const int numBytes = sizeByte & 0x7f;
    if (numBytes > 4 || left() < static_cast<size_t>(numBytes)) return false;
    uint32_t value = 0;
    for (int i = 0; i < numBytes; ++i) value |= static_cast<uint32_t>(data[pos++]) << (8 * i);
    if (value > 0x7fffffffu) return false;
    out = value;
    return true;
  }

  // A NUL-terminated UTF-8 text; `allowEmpty` false refuses "". A name that
  // is not strict UTF-8 would be saved as another text than it was read as.
  bool readText(bool allowEmpty) {
    const size_t start = pos;
    while (pos < size && data[pos] != 0) ++pos;
    if (pos >= size) return false;
    const bool empty = pos == start;
    const bool utf8 = isStrictUtf8(data + start, pos - start);
    ++pos;
    return utf8 && (allowEmpty || !empty);
  }

  // Well-formed UTF-8 as RFC 3629 has it: no overlong form (the C0 and C1
  // leads among them), no encoded surrogate, nothing above U+10FFFF, no
  // character cut short. JUCE's own check lets some of these through and
  // its writer then encodes the text differently.
  static bool isStrictUtf8(const uint8_t* bytes, size_t count) {
    size_t i = 0;
    while (i < count) {
      const uint8_t lead = bytes[i];
      if (lead < 0x80) {
        ++i;
        continue;
      }
      size_t length = 0;
      uint32_t code = 0;
      if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
      } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
      } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
      } else {
        return false;
      }
      for (size_t k = 1; k < length; ++k) {
        if (i + k >= count || (bytes[i + k] & 0xc0) != 0x80) return false;
        code = (code << 6) | (bytes[i + k] & 0x3fu);
      }
      if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000)) return false;
      if ((code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
      i += length;
    }
    return true;
  }

  // A string value: its text up to the first NUL is what the reader keeps.
  bool checkStringValue(int64_t count) {
    if (count < 0 || static_cast<uint64_t>(count) > left()) return false;
    size_t end = pos;
    while (end < pos + static_cast<size_t>(count) && data[end] != 0) ++end;
    const bool utf8 = isStrictUtf8(data + pos, end - pos);
    pos += static_cast<size_t>(count);
    return utf8;
  }

  bool skip(int64_t count) {
    if (count < 0 || static_cast<uint64_t>(count) > left()) return false;
    pos += static_cast<size_t>(count);
    return true;
  }

  bool checkValue(int depth) {
    if (depth > kMaxStreamDepth) return false;
    int64_t numBytes = 0;
    if (!readCount(numBytes)) return false;
    if (numBytes == 0) return true;
    uint8_t marker = 0;
    if (!readByte(marker)) return false;
    switch (marker) {
      case kInt:
        return numBytes == 5 && skip(4);
      case kInt64:
      case kDouble:
        return numBytes == 9 && skip(8);
      case kBoolTrue:
      case kBoolFalse:
      case kUndefined:
        return numBytes == 1;
      case kString:
        return checkStringValue(numBytes - 1);
      case kBinary:
        return skip(numBytes - 1);
      case kArray: {
        const size_t arrayStart = pos;
        int64_t count = 0;
        if (!readCount(count)) return false;
        // Every element takes at least one byte.
        if (static_cast<uint64_t>(count) > left()) return false;
        for (int64_t i = 0; i < count; ++i)
          if (!checkValue(depth + 1)) return false;
        // The size JUCE writes covers the marker and the array body.
        return static_cast<int64_t>(pos - arrayStart) == numBytes - 1;
      }
      default:
        return false;
    }
  }

  bool checkNode(int depth) {
    if (depth > kMaxStreamDepth) return false;
    if (!readText(false)) return false;
    int64_t numProperties = 0;
    if (!readCount(numProperties)) return false;
    // A property takes at least a one-letter name, its NUL and a size byte.
    if (static_cast<uint64_t>(numProperties) > left() / 3) return false;
    for (int64_t i = 0; i < numProperties; ++i)
      if (!readText(false) || !checkValue(depth)) return false;
    int64_t numChildren = 0;
    if (!readCount(numChildren)) return false;
    // A child takes at least a one-letter type, its NUL and two counts.
    if (static_cast<uint64_t>(numChildren) > left() / 4) return false;
    for (int64_t i = 0; i < numChildren; ++i)
      if (!checkNode(depth + 1)) return false;
    return true;
  }

  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

}  // namespace

bool isRegularFile(const juce::File& file) {
  struct stat info {};
  return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isValidTreeStream(const void* data, size_t size) {
  if (data == nullptr || size == 0) return false;
  StreamChecker checker(static_cast<const uint8_t*>(data), size);
  return checker.checkWhole();
}

std::optional<juce::ValueTree> readTreeStream(const void* data, size_t size) {
  if (!isValidTreeStream(data, size)) return std::nullopt;
  juce::ValueTree tree = juce::ValueTree::readFromData(data, size);
  if (!tree.isValid()) return std::nullopt;
  return tree;
}

namespace {

// Flushes a written file (or a folder's entries) to the disk; false when the
// system refuses.
bool syncToDisk(const juce::File& file, bool folder) {
  const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

juce::String systemReason() { return juce::String(std::strerror(errno)); }

// Temporaries "~plq-<8 hex digits>-<tag>.tmp" in the folder: only this
// program makes them, and one write takes far less than the time to the
// next, so any that exist when a write begins were left by a killed one.
void removeStaleTemporaries(const juce::File& folder, const juce::String& tag) {
  for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "~plq-*-" + tag + ".tmp",
                                                         juce::File::findFiles)) {
    const juce::String name = entry.getFile().getFileName();
    const juce::String digits = name.substring(5, 13);
    if (name.length() == 5 + 8 + 1 + tag.length() + 4 && digits.containsOnly("0123456789abcdef") &&
        !entry.getFile().isSymbolicLink())
      entry.getFile().deleteFile();
  }
}

}  // namespace

bool writeFileThroughTemporary(const juce::File& target, const juce::String& tag,
                               const std::function<bool(juce::OutputStream&)>& write, juce::String* reason) {
  const auto fail = [reason](const juce::String& why) {
    if (reason != nullptr) *reason = why;
    return false;
  };
  if (target.getFullPathName().isEmpty()) return fail("no file name");
  removeStaleTemporaries(target.getParentDirectory(), tag);
  const juce::File temporary = createTemporarySiblingFile(target, tag);
  bool written = false;
  juce::String why;
  {
    juce::FileOutputStream out(temporary, 0x4000);
    if (out.openedOk()) {
      written = write(out);
      out.flush();
      if (!out.getStatus().wasOk()) why = out.getStatus().getErrorMessage();
      written = written && out.getStatus().wasOk();
      if (!written && why.isEmpty()) why = "the project could not be written";
    } else {
      why = out.getStatus().getErrorMessage();
    }
  }
  if (written && !syncToDisk(temporary, false)) {
    why = systemReason();
    written = false;
  }
  bool moved = false;
  if (written) {
    const juce::TemporaryFile pairing(target, temporary);
    moved = pairing.overwriteTargetFileWithTemporary();
    if (!moved) why = "the file could not be replaced";
    // The TemporaryFile removes what is left of the temporary when it goes.
  }
  for (int attempt = 0; attempt < 5 && temporary.exists(); ++attempt) {
    if (temporary.deleteFile()) break;
    juce::Thread::sleep(50);
  }
  if (!moved) return fail(why);
  syncToDisk(target.getParentDirectory(), true);
  return true;
}

}  // namespace loquen::LoquenProcessorImpl

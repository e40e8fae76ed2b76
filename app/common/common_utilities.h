#pragma once

// Small helpers several parts of the application share: the installation id
// (one UUID per user account and machine, shared by every running copy of the
// program), the comparison of dotted version texts, file-name helpers and
// HMAC-SHA-256 for the web-service client.

#include <juce_core/juce_core.h>

#include <cstddef>

namespace loquen {

class CommonUtilities {
 public:
  // The installation id in its dashed lower-case form: read from (or first
  // written to) "app_uuid" in the maker's roaming folder on the first call,
  // then kept for the rest of the run. Thread-safe.
  static juce::String getAppUuid();

  // Reads the installation id file, or makes and writes a new id when the file
  // holds none, under the machine-wide lock "Kavenor_app_uuid".
  static juce::String loadOrCreateAppUuid();

  // 1 when `a` counts as newer than `b`, -1 when older, 0 when equal. An empty
  // `a` counts as newer; parts beyond the shorter list are not compared.
  static int compareVersions(const juce::String& a, const juce::String& b);

  // The text before the last "."; the whole name without one; empty when the
  // only "." is the first character.
  static juce::String removeExtension(const juce::String& name);

  // Whether something (file or folder) exists at folder / name.
  static bool fileExists(const juce::File& folder, const juce::String& name);

  // HMAC-SHA-256 (RFC 2104) with a key of exactly 64 bytes (SHA-256's block
  // size); a key of any other length gives an empty block, which callers
  // treat as a failed signature.
  static juce::MemoryBlock hmacSha256(const void* key, std::size_t keyLength, const void* message,
                                      std::size_t messageLength);

  static constexpr int appUuidLockTimeoutMs = 1000;
  static constexpr const char* appUuidLockName = "Kavenor_app_uuid";

 private:
  CommonUtilities() = delete;
};

}  // namespace loquen

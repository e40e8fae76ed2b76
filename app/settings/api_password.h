#pragma once

// The REST API's password record and the checks of Basic credentials against
// it. The record lives in the "http_server_password" setting and the user
// name is the "mail" setting; the settings object (LoquenConfig) gives both
// through the three accessors below.
//
// The record is a libsodium password-hash string (Argon2id, interactive
// limits) of  mail ":" realm ":" password, so changing "mail" invalidates it.
// A record of the older form (Base64 of a 32-byte salt and a SHA-256 digest,
// 64 bytes in all) still verifies once and is then replaced by an Argon2id
// record. A successful check is remembered as a keyed digest under a key
// drawn for this process, until "mail" or the record changes, so that
// requests do not pay the password hash each time.

#include <juce_core/juce_core.h>

#include <array>
#include <mutex>
#include <string>
#include <string_view>

namespace loquen {

class ApiPasswordStore {
 public:
  // The fixed text of 17 characters that enters every record.
  static constexpr std::string_view realmText = "Speech Password: ";

  ApiPasswordStore();
  virtual ~ApiPasswordStore() = default;

  // Makes a new record of the password (a new random salt each time) and
  // stores it; answers whether storing succeeded.
  bool setApiPassword(const juce::String& password);
  // True when the user name is the "mail" setting (byte for byte) and the
  // password verifies against the stored record.
  bool checkApiCredentials(const std::string& userName, const std::string& password);
  // True when a usable record is stored: an Argon2id record, or a record of
  // the older form.
  bool hasApiPassword();

 protected:
  // The settings behind the record. An absent setting reads as empty text.
  virtual juce::String readApiUserName() = 0;
  virtual juce::String readApiPasswordRecord() = 0;
  virtual bool storeApiPasswordRecord(const juce::String& record) = 0;

 private:
  using Digest = std::array<unsigned char, 32>;
  Digest credentialDigest(const std::string& mail, const std::string& record, const std::string& userName,
                          const std::string& password) const;
  bool verifyOlderRecord(const std::string& mail, const std::string& record, const std::string& password) const;
  bool replaceRecord(const std::string& expected, const std::string& replacement);

  // Orders the stores of new records against the replacement of a checked one.
  std::mutex recordMutex;

  std::mutex rememberedMutex;
  std::array<unsigned char, 32> processKey{};
  bool hasRemembered = false;
  Digest remembered{};
};

// The text hashed into a record: mail ":" realm ":" password.
std::string apiPasswordHashInput(std::string_view mail, std::string_view password);

// True when the text has the older record form: Base64 of exactly 64 bytes.
bool isOlderApiPasswordRecord(const std::string& record);

}  // namespace loquen

/*
 * Makes, stores and checks the API's password records. A check compares the user name, then tries
 * the remembered digest, and only then runs the costly password hash; on success it may upgrade
 * the stored record and remembers the digest for the next request. One mutex orders the stores of
 * records, the other guards the remembered digest; they are never held together, and no password
 * is hashed under either.
 */
#include "settings/api_password.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace loquen {

namespace {

constexpr unsigned long long opsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr std::size_t memLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
constexpr std::string_view argon2idPrefix = "$argon2id$";
constexpr std::size_t olderRecordBytes = 64;
constexpr std::size_t olderSaltBytes = 32;

void initialiseSodium() {
  // sodium_init answers 1 when the library is already running, so only a negative result is a
  // failure and further stores can be constructed.
  if (sodium_init() < 0) throw std::runtime_error("ApiPasswordStore::ApiPasswordStore() libsodium cannot start.");
}

std::string utf8(const juce::String& text) { return text.toStdString(); }

bool isArgon2idRecord(const std::string& record) {
  // crypto_pwhash_STRBYTES counts the terminating zero, so a text of that length or longer cannot
  // be a record.
  if (record.size() >= crypto_pwhash_STRBYTES || record.compare(0, argon2idPrefix.size(), argon2idPrefix) != 0)
    return false;
  // -1 means the text does not parse as a password-hash string.
  return crypto_pwhash_argon2id_str_needs_rehash(record.c_str(), opsLimit, memLimit) != -1;
}

bool decodeStrictBase64(const std::string& text, std::vector<unsigned char>& bytes) {
  // The text's own length is always room enough, as Base64 yields three bytes for four characters:
  // 88 characters give the 64 bytes of an older record.
  bytes.assign(text.size(), 0);
  std::size_t length = 0;
  // With no characters to ignore and no end pointer, a blank, a line break or trailing text makes
  // the decoding fail.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return false;
  bytes.resize(length);
  return true;
}

std::string makeArgon2idRecord(const std::string& input) {
  char record[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_argon2id_str(record, input.data(), input.size(), opsLimit, memLimit) != 0)
    throw std::runtime_error("ApiPasswordStore::setApiPassword() Not enough memory to hash the password.");
  return record;
}

}  // namespace

std::string apiPasswordHashInput(std::string_view mail, std::string_view password) {
  std::string input;
  input.reserve(mail.size() + ApiPasswordStore::realmText.size() + password.size() + 2);
  input.append(mail).append(":").append(ApiPasswordStore::realmText).append(":").append(password);
  return input;
}

bool isOlderApiPasswordRecord(const std::string& record) {
  std::vector<unsigned char> bytes;
  return !record.empty() && decodeStrictBase64(record, bytes) && bytes.size() == olderRecordBytes;
}

ApiPasswordStore::ApiPasswordStore() {
  initialiseSodium();
  crypto_generichash_keygen(processKey.data());
}

bool ApiPasswordStore::setApiPassword(const juce::String& password) {
  // Hashed before the lock is taken, so that the slow hash does not hold up a replacement waiting
  // for recordMutex.
  const auto record = makeArgon2idRecord(apiPasswordHashInput(utf8(readApiUserName()), utf8(password)));
  std::lock_guard lock(recordMutex);
  return storeApiPasswordRecord(juce::String(record));
}

bool ApiPasswordStore::replaceRecord(const std::string& expected, const std::string& replacement) {
  // A record set meanwhile (a new password) is never overwritten by the
  // replacement of the one that was checked.
  std::lock_guard lock(recordMutex);
  if (utf8(readApiPasswordRecord()) != expected) return false;
  return storeApiPasswordRecord(juce::String(replacement));
}

bool ApiPasswordStore::hasApiPassword() {
  const auto record = utf8(readApiPasswordRecord());
  return isArgon2idRecord(record) || isOlderApiPasswordRecord(record);
}

ApiPasswordStore::Digest ApiPasswordStore::credentialDigest(const std::string& mail, const std::string& record,
                                                            const std::string& userName,
                                                            const std::string& password) const {
  crypto_generichash_state state;
  crypto_generichash_init(&state, processKey.data(), processKey.size(), 32);
  // Each part is preceded by its length, so no two different tuples give
  // the same input.
  for (const std::string* part : {&mail, &record, &userName, &password}) {
    // Without the lengths, the parts "ab", "c" and "a", "bc" would feed the same bytes to the
    // hash.
    const unsigned long long size = part->size();
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part->data()), part->size());
  }
  Digest digest{};
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

bool ApiPasswordStore::verifyOlderRecord(const std::string& mail, const std::string& record,
                                         const std::string& password) const {
  std::vector<unsigned char> bytes;
  if (!decodeStrictBase64(record, bytes) || bytes.size() != olderRecordBytes) return false;
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  const auto add = [&state](const void* data, std::size_t size) {
    crypto_hash_sha256_update(&state, static_cast<const unsigned char*>(data), size);
  };
  add(mail.data(), mail.size());
  add(":", 1);
  add(realmText.data(), realmText.size());
  // The first 32 decoded bytes are the salt, the last 32 the expected digest. The salt enters
  // between the realm and the second colon, so apiPasswordHashInput cannot supply this input.
  add(bytes.data(), olderSaltBytes);
  add(":", 1);
  add(password.data(), password.size());
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);
  return sodium_memcmp(digest, bytes.data() + olderSaltBytes, sizeof digest) == 0;
}

bool ApiPasswordStore::checkApiCredentials(const std::string& userName, const std::string& password) {
  const auto mail = utf8(readApiUserName());
  if (userName != mail) return false;
  const auto record = utf8(readApiPasswordRecord());
  if (record.empty()) return false;

  // The digest covers the mail and record just read, so a change of either makes the remembered
  // one stop matching; nothing has to clear it.
  const auto digest = credentialDigest(mail, record, userName, password);
  {
    std::lock_guard lock(rememberedMutex);
    if (hasRemembered && sodium_memcmp(digest.data(), remembered.data(), digest.size()) == 0) return true;
  }

  const auto input = apiPasswordHashInput(mail, password);
  bool verified = false;
  std::string current = record;
  if (isArgon2idRecord(record)) {
    verified = crypto_pwhash_argon2id_str_verify(record.c_str(), input.data(), input.size()) == 0;
    if (verified && crypto_pwhash_argon2id_str_needs_rehash(record.c_str(), opsLimit, memLimit) == 1) {
      current = makeArgon2idRecord(input);
      // When the replacement is refused, the digest below must be made over the record that was
      // checked. If storing failed, that record still stands and the next request matches it; if a
      // new password was set meanwhile, the digest no longer matches and the new record is
      // verified in full.
      if (!replaceRecord(record, current)) current = record;
    }
  } else if (verifyOlderRecord(mail, record, password)) {
    verified = true;
    current = makeArgon2idRecord(input);
    if (!replaceRecord(record, current)) current = record;
  }
  if (!verified) return false;

  // Computed again because the record may have been upgraded: a digest over the old one would miss
  // at the next request. There is a single slot, so each full verification that succeeds
  // overwrites the last.
  const auto rememberedDigest = credentialDigest(mail, current, userName, password);
  std::lock_guard lock(rememberedMutex);
  remembered = rememberedDigest;
  hasRemembered = true;
  return true;
}

}  // namespace loquen

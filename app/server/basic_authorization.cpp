/*
 * Checks a request's Basic credentials in three steps: the header field is looked up, its Base64
 * part is decoded and split into user name and password, and the pair goes to the password store
 * for the verdict. A missing field, another scheme or a missing colon ends the check with false
 * before the store is asked.
 */
#include "server/basic_authorization.h"

#include <array>

namespace loquen {

namespace {

constexpr int notInAlphabet = -1;

constexpr std::array<int, 256> makeDecodeTable() {
  std::array<int, 256> table{};
  for (auto& value : table) value = notInAlphabet;
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The cast keeps the index within 0 to 255 where char is signed; the lookup in
  // decodeBase64Lenient does the same.
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr auto decodeTable = makeDecodeTable();

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string decodeBase64Lenient(std::string_view text) {
  std::string bytes;
  // Enough for any input: 7 characters reserve 5 bytes, exactly what one full group and a rest of
  // three give.
  bytes.reserve(text.size() / 4 * 3 + 2);
  unsigned group = 0;
  int count = 0;
  for (const char c : text) {
    const int value = decodeTable[static_cast<unsigned char>(c)];
    if (value == notInAlphabet) break;  // "=" is outside the alphabet too
    group = (group << 6) | static_cast<unsigned>(value);
    if (++count == 4) {
      bytes.push_back(static_cast<char>((group >> 16) & 0xff));
      bytes.push_back(static_cast<char>((group >> 8) & 0xff));
      bytes.push_back(static_cast<char>(group & 0xff));
      group = 0;
      count = 0;
    }
  }
  if (count == 2) {
    // Two characters carry 12 bits, of which the low 4 are padding: "QQ" gives 16 and 16, so group
    // is 1040 and the byte is 65, "A".
    bytes.push_back(static_cast<char>((group >> 4) & 0xff));
  } else if (count == 3) {
    // Three characters carry 18 bits; the low 2 are dropped.
    bytes.push_back(static_cast<char>((group >> 10) & 0xff));
    bytes.push_back(static_cast<char>((group >> 2) & 0xff));
  }
  return bytes;
}

bool parseBasicCredentials(std::string_view headerValue, std::string& userName, std::string& password) {
  // Must stay lower case, as only the header's side is lowered before comparing.
  constexpr std::string_view scheme = "basic ";
  if (headerValue.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (lowerAscii(headerValue[i]) != scheme[i]) return false;
  const auto decoded = decodeBase64Lenient(headerValue.substr(scheme.size()));
  // The first colon separates, so "a:b:c" gives user "a" and password "b:c". Without a colon both
  // outputs stay untouched.
  const auto colon = decoded.find(':');
  if (colon == std::string::npos) return false;
  userName = decoded.substr(0, colon);
  password = decoded.substr(colon + 1);
  return true;
}

bool checkBasicAuthorization(ApiPasswordStore& settings, const HttpServer::Request& request) {
  const auto field = request.find(boost::beast::http::field::authorization);
  if (field == request.end()) return false;
  std::string userName;
  std::string password;
  const auto value = field->value();
  if (!parseBasicCredentials(std::string_view(value.data(), value.size()), userName, password)) return false;
  return settings.checkApiCredentials(userName, password);
}

}  // namespace loquen

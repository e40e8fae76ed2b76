/*
 * Draws random ids for requests, writes them as text, and reads an id back out of a request
 * target, whatever its letter case.
 */
#include "server/request_id.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace loquen {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

RequestId newRequestId() {
  // A fresh generator for every id: each draws its bytes from the system's
  // random source and sets the version and variant bits.
  boost::uuids::random_generator generator;
  return generator();
}

std::string requestIdText(const RequestId& id) { return boost::uuids::to_string(id); }

std::optional<RequestId> parseRequestIdFromTarget(std::string_view target, std::string_view prefix,
                                                  std::string_view suffix) {
  // Demands at least one character between the two, which also keeps prefix and suffix from
  // overlapping and the length computed below from wrapping around.
  if (target.size() <= prefix.size() + suffix.size()) return std::nullopt;
  if (!target.starts_with(prefix) || !target.ends_with(suffix)) return std::nullopt;
  auto text = target.substr(prefix.size(), target.size() - prefix.size() - suffix.size());

  if (!text.empty() && text.front() == '{') {
    if (text.size() < 2 || text.back() != '}') return std::nullopt;
    text = text.substr(1, text.size() - 2);
  }
  const bool hyphenated = text.size() == 36;
  if (text.size() != 32 && !hyphenated) return std::nullopt;

  RequestId id{};
  std::size_t digit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const int value = hexValue(text[i]);
    if (value < 0) return std::nullopt;
    auto& byte = id.data[digit / 2];
    // The first digit of a pair fills the high half of the byte, the second the low half: "a7"
    // gives 160, then 160 | 7 = 167. Hyphens do not advance the digit count, so both forms fill
    // the same bytes.
    byte = static_cast<std::uint8_t>(digit % 2 == 0 ? value << 4 : (byte | value));
    ++digit;
  }
  return id;
}

}  // namespace loquen

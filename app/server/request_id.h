#pragma once

// Ids of API requests: random version-4 UUIDs, their text form, and the id
// written between a fixed prefix and suffix of a request target.

#include <boost/uuid/uuid.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace loquen {

using RequestId = boost::uuids::uuid;

// A random version-4 UUID (RFC 4122 variant) from a generator seeded afresh
// from the operating system's random source.
RequestId newRequestId();

// 36 characters: lower-case hexadecimal in the groups 8-4-4-4-12.
std::string requestIdText(const RequestId& id);

// The id written between `prefix` and `suffix` of the target: 32 hexadecimal
// digits of either case, with no hyphens or with all four (after digits 8,
// 12, 16 and 20), optionally in braces, and nothing else.
std::optional<RequestId> parseRequestIdFromTarget(std::string_view target, std::string_view prefix,
                                                  std::string_view suffix);

}  // namespace loquen

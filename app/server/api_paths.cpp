/*
 * Moves the caller's iterator past a fixed route prefix, segment by segment.
 */
#include "server/api_paths.h"

#include <boost/url/parse_path.hpp>

#include <string>

namespace loquen {

bool consumeVoicesPathPrefix(const boost::urls::segments_encoded_view& segments,
                             boost::urls::segments_encoded_view::iterator& position) {
  const auto prefix = boost::urls::parse_path("/api/loqua/v1/voices");
  for (const auto& expected : prefix.value()) {
    // After false the position stays on the failing segment, so it is no starting point for
    // another match.
    if (position == segments.end()) return false;
    if ((*position).decode() != expected.decode()) return false;
    ++position;
  }
  return true;
}

}  // namespace loquen

#pragma once

// Stepping through the percent-decoded path segments of an API target.

#include <boost/url/segments_encoded_view.hpp>

namespace loquen {

// Steps `position` over the segments "api", "loqua", "v1", "voices" of the
// request's path, comparing each percent-decoded; false as soon as one is
// missing or differs. On true the position stands on the segment after
// "voices".
bool consumeVoicesPathPrefix(const boost::urls::segments_encoded_view& segments,
                             boost::urls::segments_encoded_view::iterator& position);

}  // namespace loquen

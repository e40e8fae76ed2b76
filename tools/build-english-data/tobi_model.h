#pragma once

// The ToBI model block (tobi.bin): a CRF over the 41 phrase columns whose
// only features are the punctuation class after the phrase's last token
// word (column 9), weighted by hand: a question gives H-H%, a comma or a
// semicolon L-H%, anything else L-L%.

#include "foundation/stream/stream_interfaces.h"

namespace plloquen2::english_data {

void WriteTobiModel(IOutputStream& stream);

}  // namespace plloquen2::english_data

#pragma once

// Checks of the Mandarin settings against the number transducer before the
// data folder is written.

#include <string>

#include "foundation/config/configuration.h"

namespace plloquen2::mandarin_data {

// std::runtime_error naming the fault when the transducer text does not
// load, the normalizer's or the phrase analyzer's tables do not load, or a
// key of the digit-by-digit, year or mark table is not an input symbol of
// the transducer.
void CheckSettings(const Configuration& settings, const std::string& transducerText);

}  // namespace plloquen2::mandarin_data

#pragma once

// Reads the number at the start of a settings or dictionary text, as the
// standard string-to-number functions do (leading white space and a "+"
// skipped, the rest of the text ignored) but without regard to the process
// locale. A text that does not begin with a number throws
// std::invalid_argument, a number that does not fit std::out_of_range; the
// message begins with the caller's operation name.

#include <cstdint>
#include <string_view>

namespace plloquen2 {

uint64_t ParseLeadingUnsigned(std::string_view text, const char* operation);
int ParseLeadingInt(std::string_view text, const char* operation);
double ParseLeadingDouble(std::string_view text, const char* operation);

}  // namespace plloquen2

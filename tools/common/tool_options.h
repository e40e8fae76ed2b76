#pragma once

// The "--name value" pairs of a data builder's command line.

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace plloquen2::tools {

// Reads argv[1..] as pairs; a name not in `known` throws
// std::invalid_argument. `complete` is false when a name lacks its value.
inline std::map<std::string, std::string> ReadOptionPairs(int argc, char** argv, const std::set<std::string>& known,
                                                          bool& complete) {
  std::map<std::string, std::string> values;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (!known.count(option)) throw std::invalid_argument("unknown option " + option);
    values[option] = argv[i + 1];
  }
  complete = argc % 2 == 1;
  return values;
}

}  // namespace plloquen2::tools

#pragma once

// Readers of the Korean front end's sound tables. The tables are values of
// the language Configuration written with Hangul compatibility jamo
// (U+3131 to U+3163); "-" stands for "none" and reads as code 0. Each reader
// fills one ordered container keyed by jamo codes and returns false when the
// key is absent or an item does not parse; entries of the items before a
// failing one stay in the container. Nothing here throws.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/configuration.h"

namespace plloquen2 {

using JamoCode = uint16_t;
using JamoPair = std::array<JamoCode, 2>;
using JamoTriple = std::array<JamoCode, 3>;

constexpr JamoCode kFirstJamo = 0x3131;
constexpr JamoCode kLastJamo = 0x3163;

// Trims blanks; "-" gives 0, one compatibility jamo its code point. Any
// other text (a syllable, two jamo, broken UTF-8) gives false.
bool ParseJamo(std::string_view text, JamoCode& code);

// Empties codes, splits the text at every "," and parses each piece; false
// at the first piece that is not a jamo or "-".
bool SplitJamoList(std::string_view text, std::vector<JamoCode>& codes);

// Empties codes, splits the text at runs of "," and parses each piece; false
// for an empty text or a piece that is not a jamo or "-".
bool SplitJamoRuns(std::string_view text, std::vector<JamoCode>& codes);

// Items separated by ",": one jamo each, "-" refused.
bool ReadJamoSet(const Configuration& configuration, const std::string& key, std::set<JamoCode>& out);

// Items separated by ";": jamo ":" decimal integer (the whole right side).
bool ReadJamoIntegerMap(const Configuration& configuration, const std::string& key, std::map<JamoCode, int32_t>& out);

// Items separated by ";": jamo ":" list of jamo ("," separated, "-" allowed).
bool ReadJamoListMap(const Configuration& configuration, const std::string& key,
                     std::map<JamoCode, std::vector<JamoCode>>& out);

// Items separated by ";": jamo ":" jamo or "-".
bool ReadJamoMap(const Configuration& configuration, const std::string& key, std::map<JamoCode, JamoCode>& out);

// Items separated by ";": jamo ":" text (trimmed, stored as it is).
bool ReadJamoTextMap(const Configuration& configuration, const std::string& key, std::map<JamoCode, std::string>& out);

// Items separated by ";": two jamo ":" two jamo ("-" allowed on the right;
// each side cut at runs of ",").
bool ReadJamoPairRules(const Configuration& configuration, const std::string& key, std::map<JamoPair, JamoPair>& out);

// Items separated by ";": three jamo ":" two jamo ("-" allowed on the right).
bool ReadJamoTripleRules(const Configuration& configuration, const std::string& key,
                         std::map<JamoTriple, JamoPair>& out);

}  // namespace plloquen2

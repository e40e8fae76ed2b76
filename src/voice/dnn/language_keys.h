#pragma once

// Per-language lookups in voice settings: a key may appear a second time with
// the locale name and "_" before it ("ja_JP_ALPHA"); when that prefixed key
// is present (even with an empty value) it wins for that language.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"

namespace plloquen2 {

using CodeTable = std::vector<std::vector<double>>;

// The key itself for language 0, else locale name + "_" + key.
std::string MakeLanguageKey(const std::string& key, int32_t language);
// The key whose value a language reads: the prefixed one when present.
std::string ChooseLanguageKey(const Configuration& configuration, const std::string& key, int32_t language);
std::string GetLanguageValue(const Configuration& configuration, const std::string& key, int32_t language);
// ','-separated pieces of the chosen key; never fails.
bool GetLanguageList(const Configuration& configuration, const std::string& key, int32_t language,
                     std::vector<std::string>& list);
// Rows separated by ';', values by ','; an empty piece reads as 0.0. False
// when a row's length differs from the first row's (rows read so far stay).
bool GetCodeTable(const Configuration& configuration, const std::string& key, CodeTable& table);
bool GetLanguageCodeTable(const Configuration& configuration, const std::string& key, int32_t language,
                          CodeTable& table);
// A real of the chosen key: absent or empty gives the default unclamped; a
// present value is raised to lower, else lowered to upper (kNoLimit = open).
double GetLanguageDouble(const Configuration& configuration, const std::string& key, int32_t language,
                         double defaultValue, double lower, double upper);

// A list item as a real: an empty item reads as 0.0, else stod rules.
double ParseListReal(const std::string& item);
// An unsigned value with stoull rules; empty gives 0.
uint64_t ParseSettingUnsigned(const std::string& value);

}  // namespace plloquen2

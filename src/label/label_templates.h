#pragma once

// The label templates of the engine's label layouts. Each "*" is one context
// field; docs/formats.md ("Labels") lists what every field holds.

#include <string>

#include "label/fixed_length_string_list.h"

namespace plloquen2 {

// HTS English full-context layout: 53 fields, label category 3.
extern const char* const kHtsEnglishLabelTemplate;
// HTS Japanese full-context layout: 50 fields, label category 5.
extern const char* const kHtsJapaneseLabelTemplate;
// The engine's named Japanese layout: 144 fields in the categories p, s, w,
// l, a, u, r (18, 39, 32, 17, 14, 19, 5 fields), 992 characters, category 4.
extern const char* const kLoquenJapaneseLabelTemplate;
// HTS singing layout: 118 fields, 255 characters, label categories 1 and 2.
extern const char* const kHtsSingingLabelTemplate;

// The label line of one entry: the template with its "*" replaced by the
// fields in order. A template with more "*" than fields keeps the extra "*".
std::string FillLabelTemplate(const char* labelTemplate, const FixedLengthStringList& fields);

}  // namespace plloquen2

#pragma once

// The colour ids of the look and feel's scheme that the user-dictionary
// panel, its list and its fields are drawn with.

namespace loquen::UserDictColourIds {

inline constexpr int listBackground = 1160;
inline constexpr int listOutline = 1161;
inline constexpr int selectedRowFill = 1162;
inline constexpr int selectedRowText = 1163;
inline constexpr int listText = 1164;
inline constexpr int panelBackground = 1165;
inline constexpr int panelLines = 1166;
inline constexpr int fieldBackground = 1167;
inline constexpr int fieldFocusedOutline = 1168;
inline constexpr int fieldHighlight = 1169;
inline constexpr int fieldHighlightedText = 1170;
inline constexpr int fieldOutline = 1171;
inline constexpr int fieldText = 1172;

}  // namespace loquen::UserDictColourIds

#pragma once

// The sentence list's built-in columns, in column order. The header component
// builds its columns from this table and rebuilds them from it on
// "Reset Columns".

#include <array>

namespace loquen {

struct ColumnDefinition {
  // Stands for the header's height when the columns are built: it makes
  // "Play" and "Delete" square buttons and sets "Enable"'s minimum.
  static constexpr int headerHeight = -2;
  static constexpr int noMaximum = -1;

  int id;             // the position plus 1
  const char* title;  // translated when shown
  const char* name;   // the column's key in the saved header state
  int width;
  int minimumWidth;
  int maximumWidth;
  int propertyFlags;  // juce::TableHeaderComponent::ColumnPropertyFlags
};

// juce::TableHeaderComponent flags: visible | appearsOnColumnMenu | draggable
// (13), the same plus resizable (15), plus sortable (31).
inline constexpr int columnFixed = 13;
inline constexpr int columnResizable = 15;
inline constexpr int columnSortable = 31;

inline constexpr std::array<ColumnDefinition, 10> sentenceListColumns{{
    {1, "Play", "Play", -2, -2, -2, columnFixed},
    {2, "Enable", "Enable", 40, -2, 50, columnFixed},
    {3, "Track", "Track", 100, 30, -1, columnSortable},
    {4, "Start", "StartTime", 50, 30, -1, columnSortable},
    {5, "End", "EndTime", 50, 30, -1, columnResizable},
    {6, "Duration", "Duration", 50, 30, -1, columnResizable},
    {7, "Sentence", "Text", 700, 30, -1, columnResizable},
    {8, "Export Name", "ExportName", 200, 30, -1, columnResizable},
    {9, "Delete", "Delete", -2, -2, -2, columnFixed},
    {10, "Comment", "Comment", 500, 30, -1, columnResizable},
}};

}  // namespace loquen

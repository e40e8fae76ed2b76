#pragma once

// The column header of the program's tables. It is built from a fixed list
// of column definitions, each with a stable key; the column layout (order,
// visibility, widths, sort column) is written to and read from a one-line
// XML text that names the columns by key, so a stored layout survives new
// column ids and a change of display language:
//
//   <TABLELAYOUT sortedCol="Track" sortForward="1"><COLUMN id="Track"
//    visible="1" width="100"/>...</TABLELAYOUT>
//
// Usage: construct with the definitions, hand to LoquenTableListBox::setHeader,
// set the box's header height, then resetColumns() and, where a layout is
// stored, restoreFromLayoutString(). The column id of a definition is its
// index + 1.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "ui/look_and_feel_interfaces.h"

namespace loquen {

class LoquenTableHeaderComponent : public juce::TableHeaderComponent, public LoquenTableHeader {
 public:
  // Width values of −2 stand for the header height; a maximum of −1 for no
  // limit.
  static constexpr int headerHeightWidth = -2;

  struct ColumnDefinition {
    const char* name;  // English title, shown translated
    const char* key;   // stable key of the layout text
    int width;
    int minimumWidth;
    int maximumWidth;
    int propertyFlags;  // juce::TableHeaderComponent::ColumnPropertyFlags
  };

  // The menu item id of "Reset Columns" (column ids stay far below it).
  static constexpr int resetColumnsMenuItemId = 0x10000;

  explicit LoquenTableHeaderComponent(std::vector<ColumnDefinition> columnDefinitions);
  ~LoquenTableHeaderComponent() override = default;

  const std::vector<ColumnDefinition>& getColumnDefinitions() const noexcept { return definitions; }
  // The key of a defined column id; empty for an id without definition.
  juce::String getColumnKey(int columnId) const;

  // Adds the missing defined columns and puts every defined one back to its
  // definition's place, width and visibility; no column stays sorted.
  void resetColumns();
  juce::String toLayoutString() const;
  // Applies a layout text; one that is no "TABLELAYOUT" element changes
  // nothing.
  void restoreFromLayoutString(const juce::String& text);

  // ---- LoquenTableHeader ----
  bool shouldDrawColumnHeader(int columnId) const override;
  juce::Font getColumnHeaderFont() const override;

  // ---- juce::TableHeaderComponent ----
  void lookAndFeelChanged() override;
  void addMenuItems(juce::PopupMenu& menu, int columnIdClicked) override;
  void reactToMenuItem(int menuReturnId, int columnIdClicked) override;

 private:
  const ColumnDefinition* definitionOf(int columnId) const;
  int resolveWidth(int width) const;

  const std::vector<ColumnDefinition> definitions;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoquenTableHeaderComponent)
};

}  // namespace loquen

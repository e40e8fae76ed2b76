/*
 * Keeps a table header's columns in step with a fixed list of definitions and converts their
 * arrangement to and from XML text. A column's id is its definition's index plus one, and that
 * rule links the reset, the key lookup and the retranslation of titles. Columns exist only after
 * resetColumns(), which reads the header's current height, so the height must be set first and a
 * stored layout restored afterwards. The popup menu offers the same reset to the user.
 */
#include "panels/table/loquen_table_header_component.h"

namespace loquen {
namespace {

constexpr int headerTextColourId = 1187;
constexpr int headerBackgroundColourId = 1188;
constexpr float headerFontHeight = 18.0f;

}  // namespace

LoquenTableHeaderComponent::LoquenTableHeaderComponent(std::vector<ColumnDefinition> columnDefinitions)
    : definitions(std::move(columnDefinitions)) {
  lookAndFeelChanged();
}

// With five definitions, ids 1 to 5 give entries 0 to 4. Id 0, which JUCE uses for "no column",
// gives null, as does 6.
const LoquenTableHeaderComponent::ColumnDefinition* LoquenTableHeaderComponent::definitionOf(int columnId) const {
  if (columnId < 1 || columnId > static_cast<int>(definitions.size())) return nullptr;
  return &definitions[static_cast<size_t>(columnId - 1)];
}

juce::String LoquenTableHeaderComponent::getColumnKey(int columnId) const {
  const ColumnDefinition* definition = definitionOf(columnId);
  return definition != nullptr ? juce::String(juce::CharPointer_UTF8(definition->key)) : juce::String();
}

// Depends on the current height: at a height of 24, −2 becomes 24, while 100 and the "no limit"
// value −1 pass through unchanged.
int LoquenTableHeaderComponent::resolveWidth(int width) const {
  return width == headerHeightWidth ? getHeight() : width;
}

void LoquenTableHeaderComponent::resetColumns() {
  for (size_t index = 0; index < definitions.size(); ++index) {
    const ColumnDefinition& definition = definitions[index];
    const int id = static_cast<int>(index) + 1;
    // An existing column only gets its width back; its limits stay those it was added with. A new
    // one gets at least 1 pixel, because addColumn() expects a positive width.
    if (getIndexOfColumnId(id, false) >= 0)
      setColumnWidth(id, resolveWidth(definition.width));
    else
      addColumn(TRANS(definition.name), id, juce::jmax(1, resolveWidth(definition.width)),
                resolveWidth(definition.minimumWidth), resolveWidth(definition.maximumWidth), definition.propertyFlags);
    // Going up by index, each move leaves the places before it settled. An order of 3, 1, 2
    // becomes 1, 3, 2 and then 1, 2, 3.
    moveColumn(id, static_cast<int>(index));
    setColumnVisible(id, true);
  }
  // No column has id 0, so this clears the sorting.
  setSortColumnId(0, true);
}

juce::String LoquenTableHeaderComponent::toLayoutString() const {
  juce::XmlElement layout("TABLELAYOUT");
  // The first sorted column in display order, hidden ones included.
  const juce::String sortedKey = getColumnKey(getSortColumnId());
  const bool forwards = isSortedForwards();
  // Left out when nothing is sorted; restoring then ignores sortForward as well.
  if (sortedKey.isNotEmpty()) layout.setAttribute("sortedCol", sortedKey);
  layout.setAttribute("sortForward", forwards ? "1" : "0");
  // Hidden columns are written too, and the order of the elements is the display order.
  for (int i = 0; i < getNumColumns(false); ++i) {
    const int id = getColumnIdOfIndex(i, false);
    auto* column = layout.createNewChildElement("COLUMN");
    column->setAttribute("id", getColumnKey(id));
    column->setAttribute("visible", isColumnVisible(id) ? "1" : "0");
    column->setAttribute("width", getColumnWidth(id));
  }
  return layout.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

void LoquenTableHeaderComponent::restoreFromLayoutString(const juce::String& text) {
  const std::unique_ptr<juce::XmlElement> layout = juce::parseXML(text);
  if (layout == nullptr || !layout->hasTagName("TABLELAYOUT")) return;

  // Returns 0 for a missing or unknown key, which is free to mean "none" because column ids start
  // at 1.
  const auto idOfKey = [this](const juce::String& key) {
    if (key.isEmpty()) return 0;
    for (size_t index = 0; index < definitions.size(); ++index)
      if (key == juce::String(juce::CharPointer_UTF8(definitions[index].key))) return static_cast<int>(index) + 1;
    return 0;
  };

  int position = 0;
  for (auto* column : layout->getChildIterator()) {
    const int id = idOfKey(column->getStringAttribute("id"));
    // Skipped entries do not advance the position. Restoring D, X, B onto A, B, C, D with X
    // unknown gives D, B, A, C: columns the text does not name follow the named ones.
    if (id == 0 || getIndexOfColumnId(id, false) < 0) continue;
    moveColumn(id, position);
    setColumnVisible(id, column->getBoolAttribute("visible", false));
    setColumnWidth(id, column->getStringAttribute("width").getIntValue());
    ++position;
  }
  if (const int sorted = idOfKey(layout->getStringAttribute("sortedCol")); sorted != 0)
    setSortColumnId(sorted, layout->getBoolAttribute("sortForward", true));
}

bool LoquenTableHeaderComponent::shouldDrawColumnHeader(int) const { return true; }

juce::Font LoquenTableHeaderComponent::getColumnHeaderFont() const {
  return juce::Font(headerFontHeight, juce::Font::plain);
}

void LoquenTableHeaderComponent::lookAndFeelChanged() {
  setColour(textColourId, findColour(headerTextColourId));
  setColour(backgroundColourId, findColour(headerBackgroundColourId));
  // Titles are stored already translated, so they are looked up again from the definitions to
  // follow a change of language.
  for (int i = 0; i < getNumColumns(false); ++i) {
    const int id = getColumnIdOfIndex(i, false);
    if (const ColumnDefinition* definition = definitionOf(id)) setColumnName(id, TRANS(definition->name));
  }
}

void LoquenTableHeaderComponent::addMenuItems(juce::PopupMenu& menu, int columnIdClicked) {
  juce::TableHeaderComponent::addMenuItems(menu, columnIdClicked);
  menu.addSeparator();
  menu.addItem(resetColumnsMenuItemId, TRANS("Reset Columns"));
}

void LoquenTableHeaderComponent::reactToMenuItem(int menuReturnId, int columnIdClicked) {
  // Caught before the base class, which takes menu ids for column ids.
  if (menuReturnId == resetColumnsMenuItemId)
    resetColumns();
  else
    juce::TableHeaderComponent::reactToMenuItem(menuReturnId, columnIdClicked);
}

}  // namespace loquen

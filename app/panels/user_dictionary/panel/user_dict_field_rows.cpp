/*
 * Splits the entry editor into a list above and a fields area below, places the caption and editor
 * of each shown field row, and paints the list rows. Both layout functions walk the same row
 * vector and skip rows that are not shown, so a hidden row takes no space in either pass. One pass
 * sums up the height the rows need, the other places them, and the two must agree on row height
 * and spacing. Each size is capped by the space still left, so a small editor gives empty areas
 * and not negative ones.
 */
#include "panels/user_dictionary/panel/user_dict_field_rows.h"

#include <cmath>

#include "constants/tree_identifiers.h"
#include "panels/user_dictionary/panel/user_dict_colours.h"
#include "panels/user_dictionary/panel/user_dict_editor.h"

namespace loquen {

namespace {

// Together with the 4 pixel spacing this makes the 24 that layOutEntryEditor counts for a plain
// row; change both together.
constexpr int kFieldRowHeight = 20;
constexpr int kMinCaptionWidth = 76;
constexpr int kMaxCaptionWidth = 116;

}  // namespace

// With a height of 300 and three plain rows, 296 is available and the fields need 4 + 3 * 24 = 76.
// The viewport then starts at 220, and the list gets 216 after a gap of 4.
void layOutEntryEditor(UserDictEditor& editor, const std::vector<UserDictFieldRow>& rows) {
  const int width = editor.getWidth();
  int available = editor.getHeight() - juce::jmin(editor.getHeight(), 4);
  LoquenViewport& viewport = editor.getFieldsViewport();
  juce::Component& content = editor.getFieldsContent();
  // While the viewport shows something else or nothing, the list takes the whole available height.
  if (viewport.getViewedComponent() == &content) {
    int height = 4;
    for (const UserDictFieldRow& row : rows) {
      if (!row.isShown()) continue;
      height += row.accentRow ? editor.getLookAndFeel().getDefaultScrollbarWidth() + 60 : 24;
    }
    content.setBounds(0, 0, width, height);
    // At least 24 pixels stay for the list and its gap; fields that need more are cut to the rest,
    // and the content keeps its full height inside the viewport.
    const int fields = juce::jmin(available, juce::jmax(available - 24, 0), height);
    viewport.setBounds(0, available - fields, width, fields);
    available -= fields;
    available -= juce::jmin(available, 4);
  }
  editor.getListBoxContainer().setBounds(0, 0, width, available);
}

void layOutFieldRows(const UserDictEditor& editor, const std::vector<UserDictFieldRow>& rows, int accentHeight) {
  const int availableWidth = juce::jmax(editor.getWidth() - 8, 0);
  int availableHeight = juce::jmax(editor.getHeight() - 8, 0);
  int y = 4;
  int captionWidth = 0;
  for (const UserDictFieldRow& row : rows) {
    if (!row.isShown()) continue;
    const auto border = row.label.getBorderSize();
    // Rounded up so that a fraction of a pixel does not cut the text: a text of 60.2 with borders
    // of 5 and 5 gives 71, which the limit below raises to 76.
    captionWidth = juce::jmax(captionWidth, static_cast<int>(std::ceil(row.label.getFont().getStringWidthFloat(row.label.getText()))) +
                                                border.getLeft() + border.getRight());
  }
  captionWidth = juce::jlimit(kMinCaptionWidth, kMaxCaptionWidth, captionWidth);
  for (const UserDictFieldRow& row : rows) {
    if (!row.isShown()) continue;
    const int height = juce::jmin(row.accentRow ? accentHeight : kFieldRowHeight, availableHeight);
    availableHeight -= height;
    // With an editor width of 208 and captions of 76, 200 is available: the caption starts at 4,
    // the field at 84 with a width of 120, which leaves 4 at the right.
    const int caption = juce::jmin(availableWidth, captionWidth);
    row.label.setBounds(4, y, caption, height);
    const int rest = availableWidth - caption;
    const int gap = juce::jmin(rest, 4);
    row.editor.setBounds(4 + caption + gap, y, rest - gap, height);
    const int spacing = juce::jmin(availableHeight, 4);
    y += height + spacing;
    availableHeight -= spacing;
  }
}

void paintEntryRow(const juce::Component& colours, const juce::ValueTree& wordList, int row, juce::Graphics& g,
                   int width, int height, bool selected) {
  // Filled before the range check, so a selected row outside the word list still shows its
  // selection.
  if (selected) g.fillAll(colours.findColour(UserDictColourIds::selectedRowFill));
  const int rows = wordList.getNumChildren();
  if (row < 0 || row >= rows) return;
  const juce::ValueTree entry = wordList.getChild(row);
  juce::String text;
  const juce::String representation = entry[DictionaryIds::representation].toString();
  if (representation.isNotEmpty()) {
    text = representation + " [" + entry[DictionaryIds::pronunciation].toString() + "]";
  } else if (row == rows - 1) {
    // Only the last row gets this text; a row further up without a representation stays blank.
    text = TRANS("<New>");
  }
  if (text.isEmpty()) return;
  g.setColour(colours.findColour(selected ? UserDictColourIds::selectedRowText : UserDictColourIds::listText));
  g.setFont(juce::Font(static_cast<float>(height) * 0.7f).withHorizontalScale(0.9f));
  g.drawText(text, 4, 0, width - 6, height, juce::Justification::centredLeft, true);
}

}  // namespace loquen

#pragma once

// What the Japanese and English entry editors share beyond the list: the
// field rows below the list (a caption and an editor per row, the accent row
// taller), the split of the editor into list and fields, and the painting of
// a list row ("representation [pronunciation]", "<New>" on the blank row).

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace loquen {

class UserDictEditor;

struct UserDictFieldRow {
  const char* caption;  // translation key
  const juce::Identifier& property;
  juce::Component& editor;
  juce::Label& label;
  bool accentRow = false;  // laid out at the accent field's preferred height

  bool isShown() const { return label.isVisible() || editor.isVisible(); }
};

// The fields area at the bottom, as tall as its rows need, and the list above it.
void layOutEntryEditor(UserDictEditor& editor, const std::vector<UserDictFieldRow>& rows);

// Captions of one common width (76 to 116) and editors beside them, from the
// top of the fields content; accentHeight is the accent field's preferred height.
void layOutFieldRows(const UserDictEditor& editor, const std::vector<UserDictFieldRow>& rows, int accentHeight);

// One row of the entry list, drawn in the colours of `colours`.
void paintEntryRow(const juce::Component& colours, const juce::ValueTree& wordList, int row, juce::Graphics& g,
                   int width, int height, bool selected);

}  // namespace loquen

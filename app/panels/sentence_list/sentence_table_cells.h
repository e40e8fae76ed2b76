#pragma once

// The four cell kinds of the sentence table: the Play and Delete buttons,
// the Enable box, the Track selector and the text cells (Start, End,
// Duration, Sentence, Export Name, Comment). Each reads what it shows from
// the model and writes only through it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

#include "data/clip.h"
#include "panels/sentence_list/sentence_table_model.h"
#include "panels/table/table_cells.h"

namespace loquen::UtteranceListPanelImpl {

// The icons as drawables (white on transparent).
std::unique_ptr<juce::Drawable> makePlayIcon();
std::unique_ptr<juce::Drawable> makeDeleteIcon();

class DrawableButtonCellComponent
    : public LoquenTableListBox::SquareButtonCellComponentImpl<DrawableButtonCellComponent, TableListBoxModel,
                                                               juce::DrawableButton, juce::Component> {
 public:
  DrawableButtonCellComponent(TableListBoxModel* model, const juce::Drawable& icon);
};

class ToggleButton : public juce::ToggleButton {
 public:
  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

class ToggleButtonCellComponent
    : public LoquenTableListBox::SquareButtonCellComponentImpl<ToggleButtonCellComponent, TableListBoxModel,
                                                               ToggleButton, juce::Component> {
 public:
  explicit ToggleButtonCellComponent(TableListBoxModel* model);
  void refresh(int newRow, int newColumnId) override;
};

class SelectableCellComponent
    : public LoquenTableListBox::CellComponentImpl<SelectableCellComponent, TableListBoxModel, juce::ComboBox> {
 public:
  explicit SelectableCellComponent(TableListBoxModel* model);
  ~SelectableCellComponent() override;

  // Refills the list from the project's tracks of the row clip's kind.
  void fillItems();

  void showPopup() override;
  void mouseDown(const juce::MouseEvent& event) override;
  bool keyPressed(const juce::KeyPress& key) override;
  void lookAndFeelChanged() override;
  void selectionChanged() override;

  bool isListOpen() const noexcept { return listOpen; }

 private:
  void applySelectionColours(bool force);
  void listClosed(int chosenId);
  void trackChosen();

  juce::Colour textColour, selectedTextColour;
  bool appliedSelected = false, applied = false;
  std::optional<Clip> rememberedClip;
  juce::int64 statusToken = 0;
  bool statusShown = false;
  bool listOpen = false;
  JUCE_DECLARE_WEAK_REFERENCEABLE(SelectableCellComponent)
};

class EditableTextCellComponent
    : public LoquenTableListBox::EditableTextCellComponentImpl<EditableTextCellComponent, TableListBoxModel,
                                                               juce::TextEditor> {
 public:
  // Cleans pasted and typed text: trailing line breaks go, inner ones
  // become single spaces.
  class LineBreakFilter : public juce::TextEditor::InputFilter {
   public:
    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;
    static juce::String clean(const juce::String& text);
  };

  EditableTextCellComponent(TableListBoxModel* model, const juce::Font& font, int maximumLength);
  ~EditableTextCellComponent() override;

  void setMaximumLength(int length) noexcept { maximumLength = length; }
  int getMaximumLength() const noexcept { return maximumLength; }
  bool isDimmed() const noexcept { return dimmed; }
  // The model's rows version the cell last showed.
  uint64_t shownRowsVersion = 0;

  void refresh(int newRow, int newColumnId) override;
  void selectionChanged() override;
  void lookAndFeelChanged() override;
  void focusGained(juce::Component::FocusChangeType cause) override;
  void focusLost(juce::Component::FocusChangeType cause) override;
  bool keyPressed(const juce::KeyPress& key) override;

 private:
  bool handleReturn(const juce::KeyPress& key);
  void showStored();
  void applyColours(bool force);
  juce::String exportNameTooltip() const;

  int maximumLength = 0;
  juce::Colour normalColour, dimmedColour, selectedColour, selectedDimmedColour;
  bool dimmed = false;
  bool applied = false, appliedSelected = false, appliedDimmed = false;
  LineBreakFilter filter;
};

}  // namespace loquen::UtteranceListPanelImpl

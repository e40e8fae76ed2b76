#pragma once

// The cell templates of LoquenTableListBox. Every cell of the program's
// tables is one of them:
//
// - Cell: the mixin the box knows; row and column of the cell, the press
//   handling that ties the cell to the box's selection (a press on a cell of
//   a selected row waits for the release, so that pressing on a selection
//   does not collapse it), the focus and selection outline, and the
//   navigation keys handed to the box.
// - CellComponentImpl<CellT, ModelT, WidgetBase>: a widget (component, text
//   editor, combo box) wired to Cell.
// - ButtonCellComponentImpl / SquareButtonCellComponentImpl: a cell holding
//   a button whose click goes to the model's cellButtonClicked; Return on a
//   focused cell clicks it. The square one keeps the button square and
//   centred.
// - EditableTextCellComponentImpl: a text editor cell edited in place. A
//   focused cell only shows its text (edit mode is the caret being shown);
//   typing replaces the text, F2 edits at the end, the second click edits at
//   the click position, Return commits and moves to the next row, Escape
//   reverts, and losing the focus commits. While editing it is the command
//   target of Cut, Copy, Paste, Delete, Select All, Undo and Redo, which
//   act on its own text.
//
//   class TextCell : public LoquenTableListBox::EditableTextCellComponentImpl<
//                        TextCell, GridModel, juce::TextEditor> {
//    public:
//     TextCell(GridModel* model) : EditableTextCellComponentImpl(model, juce::Font(16.0f)) {}
//   };

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

#include "editor/command_ids.h"
#include "panels/table/loquen_table_list_box.h"
#include "panels/table/loquen_table_list_box_model.h"

namespace loquen {

class LoquenTableListBox::Cell {
 public:
  virtual void refresh(int newRow, int newColumnId) {
    row = newRow;
    columnId = newColumnId;
  }
  virtual ~Cell() = default;
  // After every selection change of the box, on every cell it shows.
  virtual void selectionChanged() {}

  int getRow() const noexcept { return row; }
  int getColumnId() const noexcept { return columnId; }

 protected:
  static LoquenTableListBox* findBox(const juce::Component& component) {
    return component.findParentComponentOfClass<LoquenTableListBox>();
  }
  void cellMouseDown(juce::Component& component, const juce::MouseEvent& event);
  void cellMouseUp(juce::Component& component, const juce::MouseEvent& event);
  void paintCellOutline(juce::Component& component, juce::Graphics& g);
  bool forwardNavigationKey(juce::Component& component, const juce::KeyPress& key);
  // The box's key mappings, which take a key that invokes an enabled command.
  bool keyMappingsTake(juce::Component& component, const juce::KeyPress& key);
  // Whether exactly one row is selected and it is this cell's (true
  // without a box).
  bool isOnlySelectedRow(const juce::Component& component) const;

  int row = 0;
  int columnId = 0;
  bool clickPending = false;
};

template <class CellT, class ModelT, class WidgetBase>
class LoquenTableListBox::CellComponentImpl : public WidgetBase, public LoquenTableListBox::Cell {
 public:
  explicit CellComponentImpl(ModelT* tableModel) : model(tableModel) { this->setWantsKeyboardFocus(true); }

  void mouseDown(const juce::MouseEvent& event) override { cellMouseDown(*this, event); }
  void mouseUp(const juce::MouseEvent& event) override { cellMouseUp(*this, event); }
  void paintOverChildren(juce::Graphics& g) override { paintCellOutline(*this, g); }
  bool keyPressed(const juce::KeyPress& key) override {
    return keyMappingsTake(*this, key) || forwardNavigationKey(*this, key);
  }
  void focusGained(juce::Component::FocusChangeType) override { this->repaint(); }
  void focusLost(juce::Component::FocusChangeType) override { this->repaint(); }

 protected:
  ModelT* const model;
};

template <class CellT, class ModelT, class ButtonT, class Base>
class LoquenTableListBox::ButtonCellComponentImpl : public LoquenTableListBox::CellComponentImpl<CellT, ModelT, Base> {
 public:
  template <class... ButtonArgs>
  explicit ButtonCellComponentImpl(ModelT* tableModel, ButtonArgs&&... buttonArgs)
      : CellComponentImpl<CellT, ModelT, Base>(tableModel), button(std::forward<ButtonArgs>(buttonArgs)...) {
    this->addAndMakeVisible(button);
    button.onClick = [this] {
      if (this->model != nullptr) this->model->cellButtonClicked(this->row, this->columnId);
    };
  }

  void refresh(int newRow, int newColumnId) override {
    Cell::refresh(newRow, newColumnId);
    if (this->model != nullptr) button.setEnabled(this->model->isCellEnabled(newRow, newColumnId));
  }
  void resized() override { button.setBounds(2, 2, this->getWidth() - 4, this->getHeight() - 4); }
  bool keyPressed(const juce::KeyPress& key) override {
    if (this->keyMappingsTake(*this, key)) return true;
    if (key.getKeyCode() == juce::KeyPress::returnKey && !key.getModifiers().isAnyModifierKeyDown() &&
        button.isEnabled() && this->isEnabled()) {
      button.triggerClick();
      return true;
    }
    return this->forwardNavigationKey(*this, key);
  }

  ButtonT& getButton() noexcept { return button; }

 protected:
  ButtonT button;
};

template <class CellT, class ModelT, class ButtonT, class Base>
class LoquenTableListBox::SquareButtonCellComponentImpl
    : public LoquenTableListBox::ButtonCellComponentImpl<CellT, ModelT, ButtonT, Base> {
 public:
  using ButtonCellComponentImpl<CellT, ModelT, ButtonT, Base>::ButtonCellComponentImpl;

  // A square of the inner height, centred horizontally, when the inner
  // rectangle is wider than tall.
  void resized() override {
    const int innerWidth = this->getWidth() - 4, innerHeight = this->getHeight() - 4;
    if (innerWidth > innerHeight)
      this->button.setBounds(2 + innerWidth / 2 - innerHeight / 2, 2, innerHeight, innerHeight);
    else
      this->button.setBounds(2, 2, innerWidth, innerHeight);
  }
};

template <class CellT, class ModelT, class TextEditorT>
class LoquenTableListBox::EditableTextCellComponentImpl
    : public LoquenTableListBox::CellComponentImpl<CellT, ModelT, TextEditorT>,
      public juce::ApplicationCommandTarget {
  using Impl = CellComponentImpl<CellT, ModelT, TextEditorT>;

 public:
  EditableTextCellComponentImpl(ModelT* tableModel, const juce::Font& font) : Impl(tableModel) {
    this->setPasswordCharacter(0);
    this->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    this->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    this->setFont(font);
    this->setJustification(juce::Justification::centredLeft);
    // A focused cell only shows its text; nothing is highlighted by focus.
    this->setSelectAllWhenFocused(false);
    this->setCaretVisible(false);
    this->lookAndFeelChanged();
  }

  // Set by the model around changes that may take the focus from the cell,
  // so that its text is not committed into another row.
  bool suppressCommit = false;

  bool isEditing() const { return this->isCaretVisible() && isEditable(); }
  bool isEditable() const {
    const auto* parent = this->getParentComponent();
    return !this->isReadOnly() && this->isEnabled() && (parent == nullptr || parent->isEnabled());
  }

  void refresh(int newRow, int newColumnId) override {
    Cell::refresh(newRow, newColumnId);
    this->setText(cellText(false), juce::dontSendNotification);
    this->setCaretPosition(0);
  }

  // ---- Keys ----
  bool keyPressed(const juce::KeyPress& key) override {
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers().withoutMouseButtons();
    if (!isEditing()) {
      if (this->keyMappingsTake(*this, key)) return true;
      if (code == juce::KeyPress::escapeKey) return false;
      if (isNavigationKey(key)) return this->forwardNavigationKey(*this, key);
      if (code == juce::KeyPress::F2Key && !mods.isAnyModifierKeyDown()) {
        this->setCaretPosition(this->getTotalNumChars());
        this->setCaretVisible(true);
        return true;
      }
    } else if (code == juce::KeyPress::returnKey && !mods.isCtrlDown() && !mods.isAltDown() &&
               !mods.isCommandDown()) {
      this->setCaretVisible(false);
      const int caret = this->getCaretPosition();
      this->setHighlightedRegion({caret, caret});
      commit();
      this->forwardNavigationKey(*this, key);
      return true;
    }

    if (isEditable() && !this->isCaretVisible()) {
      this->selectAll();
      this->setCaretVisible(true);
      if (key.getTextCharacter() < ' ') {
        juce::Component::SafePointer<juce::TextEditor> self(this);
        juce::MessageManager::callAsync([self] {
          if (auto* editor = dynamic_cast<EditableTextCellComponentImpl*>(self.getComponent())) {
            if (!editor->getHighlightedRegion().isEmpty()) {
              const int caret = editor->getCaretPosition();
              editor->setHighlightedRegion({caret, caret});
              editor->setCaretVisible(false);
            }
          }
        });
      }
    }
    return TextEditorT::keyPressed(key);
  }
  bool keyStateChanged(bool isKeyDown) override { return isEditing() && TextEditorT::keyStateChanged(isKeyDown); }
  void escapePressed() override {
    TextEditorT::escapePressed();
    this->setCaretVisible(false);
    this->setText(cellText(true), juce::dontSendNotification);
    clearHighlight();
  }

  // ---- Mouse ----
  void mouseDown(const juce::MouseEvent& event) override {
    this->cellMouseDown(*this, event);
    const bool editingNow = isEditable() ? isEditing() : !this->getHighlightedRegion().isEmpty();
    if (event.mods.isPopupMenu() && !editingNow) {
      if (this->model != nullptr) this->model->cellClicked(this->row, this->columnId, event);
      return;
    }
    if (mouseUpCount == 0 || !this->isOnlySelectedRow(*this)) return;
    if (isEditable()) this->setCaretVisible(true);
    TextEditorT::mouseDown(event);
  }
  void mouseUp(const juce::MouseEvent& event) override {
    this->cellMouseUp(*this, event);
    if (!this->isOnlySelectedRow(*this)) return;
    ++mouseUpCount;
    TextEditorT::mouseUp(event);
  }
  void mouseDrag(const juce::MouseEvent& event) override {
    if (isEditable() ? isEditing() : mouseUpCount > 0) TextEditorT::mouseDrag(event);
  }
  void mouseDoubleClick(const juce::MouseEvent& event) override {
    if (!this->isOnlySelectedRow(*this)) return;
    if (!this->isCaretVisible()) this->setCaretVisible(true);
    TextEditorT::mouseDoubleClick(event);
  }

  // ---- Focus and painting ----
  void focusGained(juce::Component::FocusChangeType cause) override {
    TextEditorT::focusGained(cause);
    this->setCaretVisible(false);
    mouseUpCount = 0;
    this->repaint();
  }
  void focusLost(juce::Component::FocusChangeType cause) override {
    TextEditorT::focusLost(cause);
    LoquenTableListBox* box = this->model != nullptr ? this->model->getTableListBox() : nullptr;
    if (!suppressCommit && !(box != nullptr && box->isUpdatingContent())) commit();
    this->setText(cellText(false), juce::dontSendNotification);
    clearHighlight();
    this->repaint();
  }
  void paintOverChildren(juce::Graphics& g) override {
    TextEditorT::paintOverChildren(g);
    this->paintCellOutline(*this, g);
  }

  // ---- juce::ApplicationCommandTarget ----
  juce::ApplicationCommandTarget* getNextCommandTarget() override {
    return this->template findParentComponentOfClass<juce::ApplicationCommandTarget>();
  }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override {
    if (!isActiveCommandTarget()) return;
    commands.addArray({CommandIds::cut, CommandIds::copy, CommandIds::paste, CommandIds::deleteClips,
                       CommandIds::selectAll, CommandIds::undo, CommandIds::redo});
  }
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override {
    if (auto* next = getNextCommandTarget()) next->getCommandInfo(id, info);
    const int textCommand = textCommandOf(id);
    if (!isActiveCommandTarget() || textCommand == 0) return;
    juce::PopupMenu menu;
    this->addPopupMenuItems(menu, nullptr);
    bool enabled = false;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
      if (it.getItem().itemID == textCommand) enabled = it.getItem().isEnabled;
    info.setActive(enabled);
  }
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override {
    if (!isActiveCommandTarget()) return false;
    const bool editable = isEditable();
    switch (info.commandID) {
      case CommandIds::deleteClips:
        if (!editable) return false;
        this->cut();
        return true;
      case CommandIds::cut:
        if (!editable) return false;
        this->cutToClipboard();
        return true;
      case CommandIds::paste:
        if (!editable) return false;
        this->pasteFromClipboard();
        return true;
      case CommandIds::copy:
        this->copyToClipboard();
        return true;
      case CommandIds::selectAll:
        this->selectAll();
        return true;
      case CommandIds::undo:
        return this->undo();
      case CommandIds::redo:
        return this->redo();
      default:
        return false;
    }
  }
  bool isActiveCommandTarget() const {
    return isEditable() ? isEditing() : !this->getHighlightedRegion().isEmpty();
  }

 protected:
  juce::String cellText(bool forEditing) const {
    return this->model != nullptr ? this->model->getCellText(this->row, this->columnId, forEditing) : juce::String();
  }
  // Stores the edited text when it differs from the stored one.
  void commit() {
    if (this->model == nullptr) return;
    const juce::String text = this->getText();
    if (text != cellText(true)) this->model->setCellText(this->row, this->columnId, text);
  }
  void clearHighlight() {
    this->setHighlightedRegion({});
    this->setCaretPosition(0);
  }

 private:
  static bool isNavigationKey(const juce::KeyPress& key) {
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers().withoutMouseButtons();
    return code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey ||
           code == juce::KeyPress::endKey || code == juce::KeyPress::homeKey || code == juce::KeyPress::leftKey ||
           code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey ||
           code == juce::KeyPress::returnKey || code == juce::KeyPress::tabKey ||
           ((code == 'a' || code == 'A') && mods == juce::ModifierKeys::ctrlModifier);
  }
  static int textCommandOf(juce::CommandID id) {
    switch (id) {
      case CommandIds::cut: return juce::StandardApplicationCommandIDs::cut;
      case CommandIds::copy: return juce::StandardApplicationCommandIDs::copy;
      case CommandIds::paste: return juce::StandardApplicationCommandIDs::paste;
      case CommandIds::deleteClips: return juce::StandardApplicationCommandIDs::del;
      case CommandIds::selectAll: return juce::StandardApplicationCommandIDs::selectAll;
      case CommandIds::undo: return juce::StandardApplicationCommandIDs::undo;
      case CommandIds::redo: return juce::StandardApplicationCommandIDs::redo;
      default: return 0;
    }
  }

  int mouseUpCount = 0;
};

}  // namespace loquen

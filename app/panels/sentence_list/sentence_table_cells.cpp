// The sentence table's cells and the model's cell factory.

#include "panels/sentence_list/sentence_table_cells.h"

#include "editor/loquen_processor_editor.h"
#include "panels/sentence_list/cell_text_rules.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/status_bar.h"

namespace loquen::UtteranceListPanelImpl {

namespace {

constexpr const char* kPlayIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
    R"(<polygon fill="#ffffff" points="20 10, 89 50, 20 90"/></svg>)";

// A lid bar with a handle, and a body with three slots, as one even-odd path.
constexpr const char* kDeleteIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 21">)"
    R"(<path fill="#ffffff" fill-rule="evenodd" d="M6 0h4v2h6v2H0V2h6z)"
    R"(M1 5h14l-1 16H2zM4 7v12h1.5V7zM7.25 7v12h1.5V7zM10.5 7v12H12V7z"/></svg>)";

std::unique_ptr<juce::Drawable> parseIcon(const char* svg) {
  if (auto xml = juce::parseXML(juce::String::fromUTF8(svg))) return juce::Drawable::createFromSVG(*xml);
  return nullptr;
}

bool isTimeColumn(int columnId) { return columnId == startColumn || columnId == endColumn; }

}  // namespace

std::unique_ptr<juce::Drawable> makePlayIcon() { return parseIcon(kPlayIconSvg); }
std::unique_ptr<juce::Drawable> makeDeleteIcon() { return parseIcon(kDeleteIconSvg); }

// ---- Buttons ----

DrawableButtonCellComponent::DrawableButtonCellComponent(TableListBoxModel* tableModel, const juce::Drawable& icon)
    : SquareButtonCellComponentImpl(tableModel, "UtteranceListPanelDrawableButton",
                                    juce::DrawableButton::ImageOnButtonBackground) {
  // The button makes its own copies of the drawable, so the caller's icon need only live through
  // this call.
  button.setImages(&icon);
}

void ToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  // The custom drawing exists only in LoquenLookAndFeel; under another look-and-feel the stock
  // toggle button is painted.
  if (auto* look = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel()))
    look->drawTableToggleButton(g, *this, highlighted, down);
  else
    juce::ToggleButton::paintButton(g, highlighted, down);
}

ToggleButtonCellComponent::ToggleButtonCellComponent(TableListBoxModel* tableModel)
    : SquareButtonCellComponentImpl(tableModel) {
  // Row and column are read at the time of the click, so a reused cell writes to the row it shows
  // then.
  button.onClick = [this] {
    if (model != nullptr) model->setCellToggleState(row, columnId, button.getToggleState());
  };
}

void ToggleButtonCellComponent::refresh(int newRow, int newColumnId) {
  Cell::refresh(newRow, newColumnId);
  if (model == nullptr) return;
  button.setEnabled(model->isCellEnabled(newRow, newColumnId));
  // Set without notification: this is the model's own state, and a click callback would write it
  // straight back.
  button.setToggleState(model->getCellToggleState(newRow, newColumnId), juce::dontSendNotification);
}

// ---- Track selector ----

SelectableCellComponent::SelectableCellComponent(TableListBoxModel* tableModel) : CellComponentImpl(tableModel) {
  setColour(juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
  setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
  setJustificationType(juce::Justification(33));
  // Runs on changes that send a notification, which here means a choice made in the list.
  // fillItems selects silently and does not get here.
  onChange = [this] { trackChosen(); };
  lookAndFeelChanged();
}

SelectableCellComponent::~SelectableCellComponent() {
  // A cell deleted while its list is open never reaches listClosed, because the menu's callback
  // holds only a weak reference. The status message must therefore be ended here.
  if (statusShown)
    if (auto* container = findParentComponentOfClass<StatusBar::Container>()) container->endTemporaryMessage(statusToken);
}

void SelectableCellComponent::fillItems() {
  // Cleared before the early returns, so a cell without a valid clip shows no tracks left over
  // from its previous row.
  clear(juce::dontSendNotification);
  if (model == nullptr || model->getEditor() == nullptr) return;
  LoquenProcessor& processor = model->getEditor()->getProcessor();
  const juce::ScopedLock held(processor.getProjectLock());
  const Clip clip = model->getClip(row);
  if (!clip.isValid()) return;
  const Track own = clip.getTrack();
  const int kind = own.getKind();
  const PluginData root = processor.getPluginData();
  const auto& language = model->getSelectedLanguage();
  for (int i = 0; i < root.getNumTracks(); ++i) {
    const Track track = root.getTrack(i);
    // Only tracks of the same kind as the clip's own are offered.
    if (track.getKind() != kind) continue;
    const juce::String name = track.getName();
    if (name.isEmpty()) continue;
    // The id is the track's index plus one, because 0 means no selection in a combo box. Skipped
    // tracks leave gaps: if track 1 is of another kind, tracks 0 and 2 get the ids 1 and 3.
    addItem(name, i + 1);
    // Speech tracks that cannot take the selection stay in the list but disabled. With mixed
    // languages that is every speech track, the clip's own included; otherwise those whose
    // language differs from the selected one.
    if (kind == Track::kSpeech &&
        (model->hasMixedLanguages() || (language && *language != track.asSpeechTrack().getLanguage())))
      setItemEnabled(i + 1, false);
    // Silent, since showing the present track is not a choice and must not run trackChosen.
    if (track == own) setSelectedId(i + 1, juce::dontSendNotification);
  }
}

void SelectableCellComponent::applySelectionColours(bool force) {
  const LoquenTableListBox* box = model != nullptr ? model->getTableListBox() : nullptr;
  const bool selected = box != nullptr && box->isRowSelected(row);
  // Skips the work when the selection state is unchanged. Callers pass force when the colours
  // themselves may have changed.
  if (applied && !force && selected == appliedSelected) return;
  const juce::Colour colour = selected ? selectedTextColour : textColour;
  setColour(juce::ComboBox::textColourId, colour);
  setColour(juce::ComboBox::arrowColourId, colour);
  applied = true;
  appliedSelected = selected;
}

void SelectableCellComponent::selectionChanged() { applySelectionColours(false); }

void SelectableCellComponent::lookAndFeelChanged() {
  juce::ComboBox::lookAndFeelChanged();
  // Both colours are kept, so a change of selection can switch between them without asking the
  // look-and-feel again.
  textColour = getLookAndFeel().findColour(1179);
  selectedTextColour = getLookAndFeel().findColour(1185);
  applied = false;
  applySelectionColours(true);
}

void SelectableCellComponent::mouseDown(const juce::MouseEvent& event) {
  // Shift and Ctrl clicks go to cellMouseDown alone, so they do not open the list.
  if (event.mods.isShiftDown() || event.mods.isCtrlDown()) {
    cellMouseDown(*this, event);
    return;
  }
  const LoquenTableListBox* box = model != nullptr ? model->getTableListBox() : nullptr;
  // In a row that is already selected this call is left out, and the click only goes on to open
  // the list.
  if (box == nullptr || !box->isRowSelected(row)) cellMouseDown(*this, event);
  juce::ComboBox::mouseDown(event);
}

bool SelectableCellComponent::keyPressed(const juce::KeyPress& key) {
  const int code = key.getKeyCode();
  const auto mods = key.getModifiers().withoutMouseButtons();
  // While the list is closed the combo box itself gets no keys. Its own arrow key handling would
  // change the track, whereas here the arrows are offered to forwardNavigationKey.
  if (!listOpen) {
    if (keyMappingsTake(*this, key)) return true;
    if (code == juce::KeyPress::returnKey && !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown()) {
      showPopup();
      return true;
    }
    return forwardNavigationKey(*this, key);
  }
  const bool plain = !mods.isAnyModifierKeyDown();
  if ((code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey ||
       code == juce::KeyPress::rightKey) && plain)
    return juce::ComboBox::keyPressed(key);
  if (code == juce::KeyPress::returnKey) {
    showPopup();
    return true;
  }
  return false;
}

void SelectableCellComponent::showPopup() {
  if (!isEnabled() || getParentComponent() == nullptr || !getParentComponent()->isShowing() || model == nullptr)
    return;
  // Rows can move while the list is open, so the clip is remembered and not its row number;
  // trackChosen looks it up again.
  rememberedClip = model->getClip(row);

  juce::PopupMenu menu;
  bool anyDisabled = false;
  for (int i = 0; i < getNumItems(); ++i) {
    const int id = getItemId(i);
    const bool enabled = isItemEnabled(id);
    anyDisabled = anyDisabled || !enabled;
    // The menu uses the combo box's own ids, so the chosen id can be passed to setSelectedId as it
    // is.
    menu.addItem(id, getItemText(i), enabled, id == getSelectedId());
  }
  // The placeholder line is disabled, so its id 1 can never come back as a choice.
  if (getNumItems() == 0) menu.addItem(1, getTextWhenNoChoicesAvailable(), false);

  // Explains greyed-out tracks in the status bar while the list is open. Mixed languages are
  // tested first; if neither case applies there is no message, and statusShown stays as it was.
  if (anyDisabled) {
    const char* message = model->hasMixedLanguages()
                              ? "Sentences in different languages are selected, so the track cannot be changed."
                          : model->getSelectedLanguage() ? "Sentences cannot be moved to a track with a different language."
                                                         : nullptr;
    if (message != nullptr)
      if (auto* container = findParentComponentOfClass<StatusBar::Container>()) {
        statusToken = container->beginTemporaryMessage(TRANS(message));
        statusShown = true;
      }
  }

  listOpen = true;
  juce::PopupMenu::Options options = juce::PopupMenu::Options().withTargetComponent(this);
  // If the first child is the combo box's label, the look-and-feel works out the menu's options
  // from it; otherwise the menu is simply attached to this cell.
  if (auto* label = dynamic_cast<juce::Label*>(getChildComponent(0)))
    options = getLookAndFeel().getOptionsForComboBoxPopupMenu(*this, *label);
  // The menu returns at once and reports later, when the cell may already be deleted. The weak
  // reference is then null and the result is dropped.
  juce::WeakReference<SelectableCellComponent> self(this);
  menu.showMenuAsync(options, [self](int chosen) {
    if (auto* cell = self.get()) cell->listClosed(chosen);
  });
}

void SelectableCellComponent::listClosed(int chosenId) {
  listOpen = false;
  if (statusShown) {
    if (auto* container = findParentComponentOfClass<StatusBar::Container>()) container->endTemporaryMessage(statusToken);
    statusShown = false;
  }
  // An id of 0 means the menu was dismissed, and the track stays. A different id reaches
  // trackChosen through onChange, after this method has returned.
  if (chosenId != 0) setSelectedId(chosenId, juce::sendNotificationAsync);
}

void SelectableCellComponent::trackChosen() {
  if (model == nullptr || !rememberedClip) return;
  // If the list was opened on row 4 and a row was then added above it, the clip is found at row 5
  // and changed there. A clip no longer in the table gives a negative row, and the choice is
  // dropped.
  if (const int found = model->findRow(*rememberedClip); found >= 0) model->changeTrack(found, columnId, getSelectedId());
}

// ---- Text cells ----

juce::String EditableTextCellComponent::LineBreakFilter::clean(const juce::String& text) {
  // Line breaks at the end are dropped and not turned into spaces, so a pasted "Hello\r\n" becomes
  // "Hello".
  juce::String result = text;
  while (result.endsWithChar('\r') || result.endsWithChar('\n')) result = result.dropLastCharacters(1);
  // The pair is replaced before the single characters, so "a\r\nb" becomes "a b" with one space
  // and not two.
  return result.replace("\r\n", " ").replaceCharacter('\r', ' ').replaceCharacter('\n', ' ');
}

juce::String EditableTextCellComponent::LineBreakFilter::filterNewText(juce::TextEditor&, const juce::String& newInput) {
  return clean(newInput);
}

EditableTextCellComponent::EditableTextCellComponent(TableListBoxModel* tableModel, const juce::Font& font,
                                                     int maximumTextLength)
    : EditableTextCellComponentImpl(tableModel, font), maximumLength(maximumTextLength) {
  // With false the editor does not own the filter and will not delete it.
  setInputFilter(&filter, false);
  lookAndFeelChanged();
}

// The filter is a member and is destroyed before the TextEditor base, so the base must let go of
// its pointer first.
EditableTextCellComponent::~EditableTextCellComponent() { setInputFilter(nullptr, false); }

juce::String EditableTextCellComponent::exportNameTooltip() const {
  juce::String help = TRANS("Format:");
  const std::pair<const char*, const char*> lines[] = {
      {"%d", "duration in milliseconds"}, {"%e", "end time in millisecond"},       {"%s", "sentence"},
      {"%t", "start time in millisecond"}, {"%T", "track name"}, {"%u", "sentence index in the track"}};
  for (const auto& [placeholder, description] : lines) help << "\n" << placeholder << "  " << TRANS(description);
  return help;
}

void EditableTextCellComponent::lookAndFeelChanged() {
  juce::TextEditor::lookAndFeelChanged();
  auto& look = getLookAndFeel();
  normalColour = look.findColour(1179);
  dimmedColour = look.findColour(1180);
  selectedColour = look.findColour(1185);
  selectedDimmedColour = look.findColour(1186);
  setColour(juce::TextEditor::highlightColourId, look.findColour(1182));
  setColour(juce::TextEditor::highlightedTextColourId, look.findColour(1183));
  // The colours just read may differ from those on screen, so the record of what was applied no
  // longer counts.
  applied = false;
  applyColours(true);
  // The tooltip depends on the column. The refresh method sets it too, since a reused cell can be
  // given another one.
  setTooltip(columnId == exportNameColumn ? exportNameTooltip() : juce::String());
}

void EditableTextCellComponent::applyColours(bool force) {
  const LoquenTableListBox* box = model != nullptr ? model->getTableListBox() : nullptr;
  const bool selected = box != nullptr && box->isRowSelected(row);
  // The colour follows two flags, selected and dimmed, so both must be unchanged before the work
  // can be skipped.
  if (applied && !force && selected == appliedSelected && dimmed == appliedDimmed) return;
  const juce::Colour colour = selected ? (dimmed ? selectedDimmedColour : selectedColour)
                                       : (dimmed ? dimmedColour : normalColour);
  setColour(juce::TextEditor::textColourId, colour);
  // The colour id affects only text added later; text already in the editor has to be recoloured
  // separately.
  applyColourToAllText(colour, true);
  setTextToShowWhenEmpty({}, selected ? selectedDimmedColour : dimmedColour);
  applied = true;
  appliedSelected = selected;
  appliedDimmed = dimmed;
}

void EditableTextCellComponent::selectionChanged() { applyColours(false); }

void EditableTextCellComponent::refresh(int newRow, int newColumnId) {
  Cell::refresh(newRow, newColumnId);
  if (model == nullptr) return;
  // Still focused after a refresh (the rows were not rebuilt): it keeps
  // what is being typed, or shows the value for editing.
  if (hasKeyboardFocus(false)) {
    // A focused cell shows the text fetched with true, the form used for editing; an unfocused one
    // shows the form fetched with false.
    if (!isEditing()) setText(model->getCellText(newRow, newColumnId, true), juce::dontSendNotification);
    const auto* parent = getParentComponent();
    dimmed = isReadOnly() || !isEnabled() || parent == nullptr || !parent->isShowing();
    applyColours(false);
    return;
  }
  const Clip clip = model->getClip(newRow);
  // For an audio clip the sentence and export name cells are read-only and dimmed; its other text
  // cells stay editable.
  const bool audioText = clip.getKind() == Clip::kAudioClip &&
                         (newColumnId == sentenceColumn || newColumnId == exportNameColumn);
  juce::String text;
  if (audioText) {
    setReadOnly(true);
    dimmed = true;
    text = model->getCellText(newRow, newColumnId, false);
  } else {
    setReadOnly(false);
    text = model->getCellText(newRow, newColumnId, false);
    // An export name is dimmed when the text on display differs from the text that would be
    // edited.
    dimmed = newColumnId == exportNameColumn && text != model->getCellText(newRow, newColumnId, true);
  }
  setText(text, juce::dontSendNotification);
  // A long text is shown from its beginning.
  setCaretPosition(0);
  applyColours(false);
  setTooltip(newColumnId == exportNameColumn ? exportNameTooltip() : juce::String());
}

void EditableTextCellComponent::showStored() {
  if (model == nullptr) return;
  const juce::String display = model->getCellText(row, columnId, false);
  if (columnId == exportNameColumn) {
    const Clip clip = model->getClip(row);
    // The same dimming rule as in refresh, worked out afresh because the edit that just ended may
    // have changed the stored text.
    dimmed = clip.getKind() == Clip::kAudioClip || display != model->getCellText(row, columnId, true);
  } else {
    dimmed = model->getClip(row).getKind() == Clip::kAudioClip && columnId == sentenceColumn;
  }
  setText(display, juce::dontSendNotification);
  applyColours(false);
  setHighlightedRegion({});
  setCaretPosition(0);
}

void EditableTextCellComponent::focusGained(juce::Component::FocusChangeType cause) {
  EditableTextCellComponentImpl::focusGained(cause);
  const auto* parent = getParentComponent();
  dimmed = isReadOnly() || !isEnabled() || parent == nullptr || !parent->isShowing();
  // Swaps the display form for the editing form. focusLost compares with the same form, so a cell
  // that was entered and left untouched stores nothing.
  if (model != nullptr) setText(model->getCellText(row, columnId, true), juce::dontSendNotification);
  applyColours(false);
  repaint();
}

void EditableTextCellComponent::focusLost(juce::Component::FocusChangeType cause) {
  juce::TextEditor::focusLost(cause);
  LoquenTableListBox* box = model != nullptr ? model->getTableListBox() : nullptr;
  // Nothing is stored while the table updates its content, or while createCellComponent takes the
  // focus away from a cell whose row may now hold another clip.
  if (model != nullptr && !suppressCommit && !(box != nullptr && box->isUpdatingContent())) {
    const juce::String typed = getText();
    const juce::String old = model->getCellText(row, columnId, true);
    if (typed != old) {
      // A text over the limit is not cut: the alert sounds, nothing is stored, and showStored
      // below brings the old text back. A limit of 0 means none.
      if (maximumLength > 0 && typed.length() > maximumLength) {
        getLookAndFeel().playAlertSound();
      } else {
        model->setCellText(row, columnId, typed);
        // The model has the last word on a sentence, so it is read back; a difference means it was
        // not taken as typed. For a time, the alert sounds when the text does not parse.
        if ((columnId == sentenceColumn && !isBlank(typed) && model->getCellText(row, sentenceColumn, false) != typed) ||
            (isTimeColumn(columnId) && !parseSeconds(typed)))
          getLookAndFeel().playAlertSound();
      }
    }
  }
  showStored();
  repaint();
}

bool EditableTextCellComponent::keyPressed(const juce::KeyPress& key) {
  const int code = key.getKeyCode();
  const auto mods = key.getModifiers().withoutMouseButtons();
  const auto* parent = getParentComponent();
  const bool editingMode = isEditing() && parent != nullptr && parent->isShowing();
  // Shortcuts come first only while no text is being edited; during editing the key belongs to the
  // text.
  if (!editingMode && keyMappingsTake(*this, key)) return true;
  if (code == juce::KeyPress::returnKey) return handleReturn(key);
  if (editingMode) return EditableTextCellComponentImpl::keyPressed(key);

  // Outside editing mode the paste keys are swallowed, so the clipboard does not overwrite the
  // cell's text.
  if (((code == 'v' || code == 'V') && mods == juce::ModifierKeys::ctrlModifier) ||
      (code == juce::KeyPress::insertKey && mods == juce::ModifierKeys::shiftModifier))
    return true;
  const bool navigation = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey ||
                          code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey ||
                          code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey ||
                          code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey ||
                          code == juce::KeyPress::tabKey;
  LoquenTableListBox* box = model != nullptr ? model->getTableListBox() : nullptr;
  LoquenProcessorEditor* editor = model != nullptr ? model->getEditor() : nullptr;
  // With several clips selected, a key other than navigation first narrows the selection to the
  // first clip's cell in this column, and the key then continues there. Navigation keys leave the
  // selection to the code that moves it.
  if (!navigation && box != nullptr && editor != nullptr && editor->getSelectedClipList().size() > 1) {
    const int first = model->findRow(editor->getSelectedClipList().front());
    if (first >= 0) {
      box->selectCell(first, columnId);
      if (code == juce::KeyPress::escapeKey) return true;
      // The key goes on to the cell that is now current.
      auto* target = dynamic_cast<EditableTextCellComponent*>(box->getCellComponent(columnId, first));
      if (target != nullptr && target != this) {
        target->grabKeyboardFocus();
        // The qualified call goes straight to the base handling. A virtual call would run this
        // whole method a second time on the target, shortcuts included.
        return target->EditableTextCellComponentImpl::keyPressed(key);
      }
    }
  }
  return EditableTextCellComponentImpl::keyPressed(key);
}

bool EditableTextCellComponent::handleReturn(const juce::KeyPress& key) {
  if (model == nullptr) return false;
  LoquenProcessorEditor* editor = model->getEditor();
  LoquenConfig* settings = editor != nullptr ? editor->getSettings() : nullptr;
  // Ctrl reverses this setting, hence the test `ctrl != nextRowSetting` below: with the setting
  // on, Return moves down and Ctrl+Return stays; with it off, Ctrl+Return moves down.
  const bool nextRowSetting = settings != nullptr && settings->isEnterKeySelectsNextRow();
  const auto mods = key.getModifiers().withoutMouseButtons();
  const bool ctrl = mods.isCtrlDown(), shift = mods.isShiftDown();
  const auto* parent = getParentComponent();
  const bool wasEditing = isEditing() && parent != nullptr && parent->isShowing();

  setCaretVisible(false);
  const int caret = getCaretPosition();
  setHighlightedRegion({caret, caret});

  const juce::String typed = getText();
  const juce::String old = model->getCellText(row, columnId, true);
  // Unlike focusLost, this keeps the overlong text in the cell with the caret back, so it can be
  // shortened.
  if (typed != old && maximumLength > 0 && typed.length() > maximumLength) {
    getLookAndFeel().playAlertSound();
    setCaretVisible(true);
    return true;
  }
  const Clip clip = model->getClip(row);
  // A sentence being edited is stored on Return even if unchanged; other cells are stored only
  // when the text differs.
  if ((columnId == sentenceColumn && wasEditing) || typed != old) {
    model->setCellText(row, columnId, typed);
    if (columnId == sentenceColumn && !isBlank(typed) && model->getCellText(row, sentenceColumn, false) != typed) {
      getLookAndFeel().playAlertSound();
      // The cell keeps its place here, so text the model did not take is replaced at once by what
      // it holds.
      setText(model->getCellText(row, sentenceColumn, false), juce::dontSendNotification);
    } else if (isTimeColumn(columnId) && !parseSeconds(typed)) {
      getLookAndFeel().playAlertSound();
      setText(model->getCellText(row, columnId, false), juce::dontSendNotification);
    }
  }

  std::optional<Clip> target;
  // Moving down from the last sentence of a speech track appends a new one. This needs a text in
  // the cell and no Shift, so Return on an empty last sentence does not pile up blank rows.
  if (columnId == sentenceColumn && typed.isNotEmpty() && ctrl != nextRowSetting && !shift && editor != nullptr) {
    if (const auto sentence = clip.asUtterance()) {
      const SpeechTrack track = sentence->getTrack();
      // In a track of 5 clips, only the one at index 4 counts as last.
      if (track.isValid() && track.indexOfClip(clip) == track.getNumClips() - 1) {
        const Utterance added = track.appendNewUtterance(&editor->getUndoManager());
        if (added.isValid()) {
          target = added.toClip();
          // The rows must include the new clip before the delayed call below looks for it with
          // findRow.
          model->rebuildRows();
        }
      }
    }
  }
  // By now the edit is stored. In this column Return picks no target here but is handed to the
  // shortcuts and then to navigation.
  if (columnId == durationColumn) {
    if (!keyMappingsTake(*this, key)) forwardNavigationKey(*this, key);
    return true;
  }
  if (!target && columnId != durationColumn) {
    // The neighbour is counted from where the clip stands now, not from the row this cell was
    // given earlier.
    if (const int h = model->findRow(clip); h >= 0) {
      int next = h;
      if (shift && !ctrl)
        next = juce::jmax(0, h - 1);
      else if (ctrl != nextRowSetting && !shift)
        next = h + 1;
      const Clip found = model->getClip(next);
      // After the last row there is no valid clip, so the target falls back to the current one and
      // the same cell is selected again.
      target = found.isValid() ? found : clip;
    }
  }
  if (target) {
    juce::Component::SafePointer<LoquenTableListBox> box(model->getTableListBox());
    const int column = columnId;
    TableListBoxModel* tableModel = model;
    // Runs after this key press has been handled. By then the table may be gone or the rows
    // rebuilt, so the table is held by a safe pointer and the target's row is looked up again.
    juce::MessageManager::callAsync([box, target = *target, column, tableModel] {
      if (box == nullptr) return;
      const int found = tableModel->findRow(target);
      if (found < 0) return;
      box->selectCell(found, column);
      auto* focused = juce::Component::getCurrentlyFocusedComponent();
      // The focus moves only if nothing has it or it is still within the table, so a user who has
      // gone elsewhere in the meantime is not pulled back.
      if (focused == nullptr || box->isParentOf(focused) || focused == box.getComponent()) box->focusCell(found, column);
    });
  }
  return true;
}

}  // namespace loquen::UtteranceListPanelImpl

namespace loquen::UtteranceListPanelImpl {

juce::Component* TableListBoxModel::createCellComponent(int row, int columnId, bool, juce::Component* existing) {
  // For any other column the component is handed back as it came.
  if (columnId < playColumn || columnId > commentColumn) return existing;
  const Clip clip = getClip(row);
  // The look-and-feel step comes after refresh, so colours and tooltip are worked out for the row
  // and column the cell now shows.
  auto finish = [&](auto* cell) -> juce::Component* {
    cell->refresh(row, columnId);
    cell->lookAndFeelChanged();
    return cell;
  };
  auto replace = [&](auto* made) {
    // The table gives up `existing` when it gets another component back, so the old cell must be
    // deleted here. The new one is already built by then, as it is the argument.
    delete existing;
    existing = nullptr;
    return made;
  };

  switch (columnId) {
    case playColumn:
    case deleteColumn: {
      // A cell is reused only if it has the type this column needs; the cast gives null both for
      // no cell and for one of another type.
      auto* cell = dynamic_cast<DrawableButtonCellComponent*>(existing);
      if (cell == nullptr) {
        const auto icon = columnId == playColumn ? makePlayIcon() : makeDeleteIcon();
        cell = replace(new DrawableButtonCellComponent(this, *icon));
      }
      return finish(cell);
    }
    case enableColumn: {
      auto* cell = dynamic_cast<ToggleButtonCellComponent*>(existing);
      if (cell == nullptr) {
        cell = replace(new ToggleButtonCellComponent(this));
      } else {
        // A reused cell starts from a neutral state, set silently, before refresh reads the real
        // one from the model.
        cell->getButton().setEnabled(true);
        cell->getButton().setToggleState(false, juce::dontSendNotification);
      }
      return finish(cell);
    }
    case trackColumn: {
      auto* cell = dynamic_cast<SelectableCellComponent*>(existing);
      if (cell == nullptr) cell = replace(new SelectableCellComponent(this));
      // fillItems reads the cell's row, so the cell must be given its new row first; finish then
      // refreshes it again and sets its colours.
      cell->refresh(row, columnId);
      cell->fillItems();
      return finish(cell);
    }
    default: {
      const bool trackFont = columnId == sentenceColumn || columnId == commentColumn;
      juce::Font font;
      {
        // The clip is locked while its track is read to choose the font; the lock ends with this
        // block, before any component is touched.
        const DataNode::ScopedLock held(clip);
        const Track track = clip.getTrack();
        // A clip on a track that is not speech gets the font for a default SpeechTrack.
        font = trackFont ? getTrackFont(track.getKind() == Track::kSpeech ? track.asSpeechTrack() : SpeechTrack())
                         : getDisplayLanguageFont();
      }
      // Only sentences and comments have a length limit; 0 switches the check off in the other
      // columns.
      const int limit = trackFont ? maximumTextLength : 0;
      auto* cell = dynamic_cast<EditableTextCellComponent*>(existing);
      if (cell == nullptr) {
        cell = replace(new EditableTextCellComponent(this, font, limit));
      } else {
        // An unchanged font is not applied again, which saves laying out the text anew on each
        // refresh.
        if (cell->getFont() != font) cell->applyFontToAllText(font, true);
        cell->setMaximumLength(limit);
        // A focused cell whose rows were rebuilt lets go of the focus without
        // storing what was typed: its row may now hold another clip.
        if ((cell->shownRowsVersion != rowsVersion || cell->getRow() != row) && cell->hasKeyboardFocus(true)) {
          // Losing the focus runs focusLost before the call returns. The flag makes it skip the
          // storing, though it still shows the stored text, and it is cleared right after so that
          // later edits are kept.
          cell->suppressCommit = true;
          if (table != nullptr && table->getWantsKeyboardFocus())
            table->grabKeyboardFocus();
          else
            cell->giveAwayKeyboardFocus();
          cell->suppressCommit = false;
        }
        cell->setCaretPosition(0);
      }
      // Stamped only after the comparison above. While version and row stay the same, a focused
      // cell keeps its focus and the text being typed through a refresh.
      cell->shownRowsVersion = rowsVersion;
      return finish(cell);
    }
  }
}

}  // namespace loquen::UtteranceListPanelImpl

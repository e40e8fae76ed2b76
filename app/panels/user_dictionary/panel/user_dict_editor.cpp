/*
 * Provides the entry list and the shared behaviour of the dictionary editors: rows with a remove
 * button, reordering by drag and drop, and list updates gathered into one. Row components find
 * their list through the parent chain and pass painting to its model and removal to its callback.
 * A drop is turned into a row index and handed to moveEntry, which changes the tree through the
 * undo manager. Changes to the tree reach the screen later, through scheduleListUpdate.
 */
#include "panels/user_dictionary/panel/user_dict_editor.h"

#include "panels/user_dictionary/panel/user_dict_colours.h"

namespace loquen {

namespace {

// A trash can in white, recoloured by the button's look and feel.
const char* const kTrashCanSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 21">)"
    R"(<path fill="#ffffff" d="M5 0h6v2h5v2H0V2h5zM1 5h14l-1 16H2zm3 2v12h2V7zm4 0v12h2V7zm4 0v12h0.5l0.5-12z"/>)"
    R"(</svg>)";

UserDictEditor::ListBox* listBoxAbove(const juce::Component& component) {
  // Null while the component is not inside a list, as during the construction of a row; callers
  // check for it.
  return component.findParentComponentOfClass<UserDictEditor::ListBox>();
}

}  // namespace

// ---- RowComponent ----

UserDictEditor::ListBox::RowComponent::RowComponent(int rowNumber, bool isSelected) : selected(isSelected) {
  // The row lets clicks through to the list box, which handles selection and dragging, while its
  // child button still receives them.
  setInterceptsMouseClicks(false, true);
  if (auto svg = juce::XmlDocument::parse(kTrashCanSvg)) {
    // The button makes its own copies of the images, so the drawable may go at the end of this
    // statement.
    if (auto drawable = juce::Drawable::createFromSVG(*svg)) removeButton.setImages(drawable.get());
  }
  removeButton.setWantsKeyboardFocus(false);
  removeButton.onClick = [this] {
    // The row member is read at the time of the click, since the list reuses a component for other
    // rows.
    if (auto* list = listBoxAbove(*this); list != nullptr && list->onRemoveRow) list->onRemoveRow(row);
  };
  addChildComponent(removeButton);
  setRow(rowNumber);
}

void UserDictEditor::ListBox::RowComponent::setRow(int newRow) {
  row = newRow;
  // Runs even for the same row number: when rows are added or removed, a row can become the last
  // one or stop being it.
  updateRemoveButton();
  repaint();
}

void UserDictEditor::ListBox::RowComponent::setSelected(bool isSelected) {
  if (selected != isSelected) repaint();
  selected = isSelected;
}

void UserDictEditor::ListBox::RowComponent::updateRemoveButton() {
  const ListBox* list = listBoxAbove(*this);
  const int rows = list != nullptr ? list->getModelRows() : 0;
  // The last row has no button: of three rows, 0 and 1 show it. Outside a list the count is 0 and
  // the button stays hidden until parentHierarchyChanged.
  removeButton.setVisible(row + 1 < rows);
}

void UserDictEditor::ListBox::RowComponent::parentHierarchyChanged() { updateRemoveButton(); }

void UserDictEditor::ListBox::RowComponent::resized() {
  const int side = juce::jmin(getWidth(), getHeight());
  removeButton.setBounds(getWidth() - side, 0, side, getHeight());
}

void UserDictEditor::ListBox::RowComponent::paint(juce::Graphics& g) {
  if (auto* list = listBoxAbove(*this); list != nullptr && list->getModel() != nullptr) {
    list->getModel()->paintListBoxItem(row, g, getWidth(), getHeight(), selected);
  }
}

// ---- InsertPointHighlight ----

UserDictEditor::ListBox::InsertPointHighlight::InsertPointHighlight() {
  setSize(100, 12);
  setAlwaysOnTop(true);
  setInterceptsMouseClicks(false, false);
}

void UserDictEditor::ListBox::InsertPointHighlight::paint(juce::Graphics& g) {
  const float h = static_cast<float>(getHeight());
  juce::Path path;
  // At height 12 this is a ring 8 wide starting at x = 2, with a line from its right edge at x =
  // 10 along the middle of the marker.
  path.addEllipse(2.0f, 2.0f, h - 4.0f, h - 4.0f);
  path.startNewSubPath(h - 2.0f, h / 2.0f);
  path.lineTo(static_cast<float>(getWidth()), h / 2.0f);
  g.setColour(findColour(juce::TreeView::dragAndDropIndicatorColourId, true));
  g.strokePath(path, juce::PathStrokeType(2.0f));
}

// ---- ListBox ----

UserDictEditor::ListBox::ListBox() : juce::ListBox({}, nullptr) { applyColours(); }

UserDictEditor::ListBox::~ListBox() = default;

int UserDictEditor::ListBox::getModelRows() const { return getModel() != nullptr ? getModel()->getNumRows() : 0; }

void UserDictEditor::ListBox::applyColours() {
  // Copies the scheme's colours onto the ids juce::ListBox paints with, so it has to run again
  // after each change of the look and feel.
  setColour(juce::ListBox::backgroundColourId, findColour(UserDictColourIds::listBackground));
  setColour(juce::ListBox::outlineColourId, findColour(UserDictColourIds::listOutline));
  setColour(juce::ListBox::textColourId, findColour(UserDictColourIds::listText));
}

void UserDictEditor::ListBox::lookAndFeelChanged() {
  juce::ListBox::lookAndFeelChanged();
  applyColours();
}

void UserDictEditor::ListBox::itemDragEnter(const SourceDetails& details) {
  if (isInterestedInDragSource(details)) itemDragMove(details);
}

void UserDictEditor::ListBox::itemDragMove(const SourceDetails& details) {
  const int rows = getModelRows();
  const int insertion = getInsertionIndexForPosition(details.localPosition.x, details.localPosition.y);
  // A single row leaves nothing to reorder, and -1 means that the position is outside the list.
  if (rows < 2 || insertion == -1) {
    marker.reset();
    return;
  }
  // Repeats the drag events every 100 ms while the mouse is held still, so the marker follows a
  // list that scrolls under it.
  juce::Desktop::getInstance().beginDragAutoRepeat(100);
  if (marker == nullptr) marker = std::make_unique<InsertPointHighlight>();
  marker->setVisible(true);
  addAndMakeVisible(*marker);
  // The lowest gap offered is the one above the last row, so with four rows an insertion index of
  // 4 becomes 3.
  const int r = juce::jmin(insertion, rows - 1);
  const juce::Viewport& view = *getViewport();
  // Centres the marker on the gap. With rows 20 high, gap 2, the view at 0 and scrolled by 10, the
  // top is 40 - 10 - 6 = 24 and the middle is 30.
  marker->setBounds(view.getX(), r * getRowHeight() + view.getY() - view.getViewPositionY() - marker->getHeight() / 2,
                    view.getViewWidth(), marker->getHeight());
}

void UserDictEditor::ListBox::itemDragExit(const SourceDetails&) { marker.reset(); }

void UserDictEditor::ListBox::itemDropped(const SourceDetails& details) {
  marker.reset();
  const int rows = getModelRows();
  const int insertion = getInsertionIndexForPosition(details.localPosition.x, details.localPosition.y);
  if (rows < 2 || insertion == -1) return;
  auto* editor = findParentComponentOfClass<ValueTreeUserDictEditor>();
  // A drag that does not carry a ValueTreeObject gives null here and is ignored.
  auto* object = dynamic_cast<ValueTreeUserDictEditor::ValueTreeObject*>(details.description.getObject());
  if (editor == nullptr || object == nullptr) return;
  const juce::ValueTree entry = object->tree;
  const int target = juce::jmin(insertion, rows - 1);
  const juce::ValueTree parent = entry.getParent();
  const int source = parent.isValid() ? parent.indexOf(entry) : -1;
  // target is a gap counted with the entry still in place. Moving down, the entry's removal shifts
  // the rows below up by one: from row 1 to gap 3 it ends at index 2, while from row 3 to gap 1 it
  // ends at 1.
  if (target != source) editor->moveEntry(entry, source < target ? target - 1 : target);
}

// ---- ListBoxContainer ----

void UserDictEditor::ListBoxContainer::resized() {
  if (auto* editor = findParentComponentOfClass<UserDictEditor>()) editor->getListBox().setBounds(getLocalBounds());
}

// ---- UserDictEditor ----

UserDictEditor::UserDictEditor(ValueTreeUserDictionary& dictionaryToShow, LoquenProcessorEditor* context,
                               juce::Typeface::Ptr entryTypeface)
    : LoquenComponentCommonImpl<UserDictEditor>(context), dictionary(dictionaryToShow), typeface(std::move(entryTypeface)) {
  listBoxContainer.addAndMakeVisible(listBox);
  addAndMakeVisible(listBoxContainer);
  // The content is a member, so the viewport must not delete it.
  fieldsViewport.setViewedComponent(&fieldsContent, false);
  addAndMakeVisible(fieldsViewport);
}

UserDictEditor::~UserDictEditor() = default;

void UserDictEditor::commitFocusedTextEditor(juce::Component* component) {
  auto* focused = dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent());
  if (focused == nullptr || component == nullptr || !component->isParentOf(focused)) return;
  // Calls the handler without moving the focus. It runs again when the focus is really lost, so
  // handlers have to cope with finding nothing left to commit.
  if (focused->onFocusLost) focused->onFocusLost();
}

juce::Component* UserDictEditor::refreshComponentForRow(int row, bool selected, juce::Component* existing) {
  if (auto* component = dynamic_cast<ListBox::RowComponent*>(existing)) {
    // A row component of the right type is reused for its new row number and selection.
    component->setRow(row);
    component->setSelected(selected);
    return component;
  }
  // The list box hands over ownership of the old component: it must be returned or deleted. The
  // new one then belongs to the list box.
  delete existing;
  return new ListBox::RowComponent(row, selected);
}

// ---- ValueTreeUserDictEditor ----

ValueTreeUserDictEditor::ValueTreeUserDictEditor(ValueTreeUserDictionary& dictionaryToShow,
                                                 LoquenProcessorEditor* context, juce::Typeface::Ptr entryTypeface)
    : UserDictEditor(dictionaryToShow, context, std::move(entryTypeface)) {}

ValueTreeUserDictEditor::~ValueTreeUserDictEditor() = default;

void ValueTreeUserDictEditor::scheduleListUpdate() {
  // Each change adds one and starts one chain of messages, and each finished chain takes one off
  // again. The weak reference ends a chain quietly if the editor has gone by then.
  ++pendingUpdates;
  juce::WeakReference<ValueTreeUserDictEditor> self(this);
  juce::MessageManager::callAsync([self] {
    if (auto* editor = self.get()) editor->runListUpdate(1);
  });
}

void ValueTreeUserDictEditor::runListUpdate(int stepsLeft) {
  if (stepsLeft > 0) {
    // One more message-loop step, so that the changes posted meanwhile are
    // counted before the first of them does the work.
    juce::WeakReference<ValueTreeUserDictEditor> self(this);
    juce::MessageManager::callAsync([self, stepsLeft] {
      if (auto* editor = self.get()) editor->runListUpdate(stepsLeft - 1);
    });
    return;
  }
  // Only the last chain does the work: three changes in a row count down 2, 1, 0 and refresh the
  // list once.
  if (--pendingUpdates > 0) return;
  ++refreshes;
  listBox.updateContent();
  listBox.repaint();
  // Called directly because the same row may still be selected while its entry has changed, for
  // example after an undo; the fields are filled again from the tree.
  selectedRowsChanged(listBox.getSelectedRow(0));
}

void ValueTreeUserDictEditor::moveEntry(const juce::ValueTree& entry, int newIndex) {
  juce::ValueTree parent = entry.getParent();
  if (!parent.isValid()) return;
  const int index = parent.indexOf(entry);
  // newIndex is the position after the move. The limit allows the last row too; keeping entries
  // above it is left to itemDropped.
  const int target = juce::jlimit(0, parent.getNumChildren() - 1, newIndex);
  // Returning before the transaction starts keeps a move to the same place out of the undo
  // history.
  if (index == target) return;
  dictionary.undoManager.beginNewTransaction();
  parent.moveChild(index, target, &dictionary.undoManager);
  listBox.selectRow(target);
}

void ValueTreeUserDictEditor::removeRow(int row) {
  dictionary.undoManager.beginNewTransaction();
  const int selected = listBox.getSelectedRow(0);
  dictionary.tree.removeChild(row, &dictionary.undoManager);
  // Keeps the same entry selected when a row above it goes: with row 4 selected, removing row 2
  // selects row 3. If the selected row itself is removed, the index stays and now refers to the
  // entry that followed.
  if (row < selected) listBox.selectRow(selected - 1);
}

}  // namespace loquen

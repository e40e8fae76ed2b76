/*
 * Turns clicks, edits and drags on tree rows into changes of one shared ValueTree. Removals and
 * moves go into the ValueTree first; its listener callbacks then make the item concerned rebuild
 * its sub-items, and a change message from the root lets the view switch between its rows and its
 * empty text. Sub-items exist only while their parent is open and a rebuild deletes them, so no
 * row may be used after a change to its parent's children.
 */
#include "panels/parameter_panel/preset_editor.h"

#include <algorithm>

#include "constants/tree_identifiers.h"

namespace loquen {

namespace {

constexpr int kBackgroundColourId = 1034;
constexpr int kEmptyTextColourId = 1081;
constexpr int kEmptyTextMargin = 8;
const juce::String kEveryVoice = "*";

// A row component that lets clicks on its free area through to the tree
// (which selects and drags rows) and takes them only on its children.
class RowComponent : public juce::Component {
 public:
  RowComponent() { setInterceptsMouseClicks(false, true); }
};

// Returns null when the SVG text does not parse; the row's button then simply has no image.
std::unique_ptr<juce::Drawable> binIcon() {
  auto xml = juce::XmlDocument::parse(PresetEditor::kBinIconSvg);
  return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

}  // namespace

const char* const PresetEditor::kBinIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 21"><path fill="#fff" )"
    R"(d="M6 0H10V2H15V4H1V2H6ZM2 5H14L13 21H3ZM5 7V19H6.5V7ZM9.5 7V19H11V7Z" fill-rule="evenodd"/></svg>)";

// ---- Tree view ----

PresetEditor::TreeView::TreeView(juce::ValueTree presetTree) : presets(std::move(presetTree)) {}

// juce::TreeView keeps a raw pointer to its root item, so that pointer is cleared before the item
// is deleted; the base destructor would otherwise reach a dead item.
PresetEditor::TreeView::~TreeView() {
  if (root != nullptr) root->removeChangeListener(this);
  setRootItem(nullptr);
  root.reset();
}

// The base class gets the new root before the assignment to root deletes the old one, so it does
// not point at a deleted item in between. A null item leaves the view empty.
void PresetEditor::TreeView::setRoot(std::unique_ptr<TreeViewItem> item) {
  if (root != nullptr) root->removeChangeListener(this);
  setRootItem(item.get());
  root = std::move(item);
  if (root != nullptr) {
    root->addChangeListener(this);
    root->setOpen(true);
  }
  // Opening the root has built its rows by now, so the row count read here is the new one.
  updateViewportVisibility();
}

// The viewport covers the view, so it is hidden when there are no rows, and paint takes that as
// the sign to draw the empty text. The invisible root is not counted: a tree with no group to show
// gives 0.
void PresetEditor::TreeView::updateViewportVisibility() {
  if (auto* viewport = getViewport()) viewport->setVisible(getNumRowsInTree() > 0);
  repaint();
}

void PresetEditor::TreeView::changeListenerCallback(juce::ChangeBroadcaster*) { updateViewportVisibility(); }

void PresetEditor::TreeView::paint(juce::Graphics& g) {
  g.fillAll(findColour(kBackgroundColourId));
  auto* viewport = getViewport();
  if (viewport == nullptr || viewport->isVisible() || emptyText.isEmpty()) return;
  g.setColour(findColour(kEmptyTextColourId));
  const juce::Rectangle<int> area(kEmptyTextMargin, kEmptyTextMargin,
                                  std::max(0, getWidth() - 2 * kEmptyTextMargin),
                                  std::max(0, getHeight() - 2 * kEmptyTextMargin));
  g.drawText(emptyText, area, juce::Justification::centred, true);
}

// ---- Rows ----

PresetEditor::TreeViewItem::TreeViewItem(juce::ValueTree node, juce::UndoManager* um)
    : tree(std::move(node)),
      undoManager(um),
      removeButton("remove button", juce::DrawableButton::ImageOnButtonBackground) {
  tree.addListener(this);
  nameLabel.addListener(this);
  // setImages copies the drawable, so the icon may be deleted at the end of this statement.
  if (auto icon = binIcon()) removeButton.setImages(icon.get());
}

PresetEditor::TreeViewItem::~TreeViewItem() {
  // The view owns the row component, which may go before this item does; the SafePointer is null
  // then.
  if (auto* component = rowComponent.getComponent()) component->removeComponentListener(this);
  tree.removeListener(this);
  nameLabel.removeListener(this);
}

bool PresetEditor::TreeViewItem::mightContainSubItems() { return tree.getType() == PresetIds::group; }

// Starts from nothing, so the open and selected states of the old sub-items are lost. Under the
// root, groups with the speakers "", "*" and "Voice A" give one row, "Voice A".
void PresetEditor::TreeViewItem::buildSubItems() {
  clearSubItems();
  if (tree.getType() == PresetIds::presets) {
    for (const juce::ValueTree& group : tree) {
      const juce::String speaker = group[PresetIds::speaker].toString();
      if (group.getType() == PresetIds::group && speaker.isNotEmpty() && speaker != kEveryVoice)
        addSubItem(new TreeViewItem(group, undoManager));
    }
  } else if (tree.getType() == PresetIds::group) {
    for (const juce::ValueTree& preset : tree)
      if (preset.getType() == PresetIds::preset) addSubItem(new TreeViewItem(preset, undoManager));
  }
}

void PresetEditor::TreeViewItem::itemOpennessChanged(bool isNowOpen) {
  if (isNowOpen)
    buildSubItems();
  else
    clearSubItems();
}

// The view may ask for a component more than once, hence the listener is first taken off the
// previous row. The label and the button are members of this item: the row shows them but does not
// own them.
std::unique_ptr<juce::Component> PresetEditor::TreeViewItem::createItemComponent() {
  if (auto* previous = rowComponent.getComponent()) previous->removeComponentListener(this);
  auto row = std::make_unique<RowComponent>();
  nameLabel.setJustificationType(juce::Justification::centredLeft);
  if (tree.getType() == PresetIds::group) {
    nameLabel.setText(tree[PresetIds::speaker].toString(), juce::dontSendNotification);
  } else {
    nameLabel.setText(tree[PresetIds::name].toString(), juce::dontSendNotification);
    // A single click stays free for selecting the row, a double click edits, and losing the focus
    // keeps the typed text.
    nameLabel.setEditable(false, true, false);
  }
  removeButton.onClick = [this] {
    // The removal rebuilds the parent row, which deletes this one: touch
    // nothing of it afterwards.
    juce::ValueTree node = tree;
    juce::UndoManager* um = undoManager;
    juce::ValueTree parent = node.getParent();
    if (parent.isValid()) parent.removeChild(parent.indexOf(node), um);
  };
  row->addAndMakeVisible(nameLabel);
  row->addAndMakeVisible(removeButton);
  row->addComponentListener(this);
  rowComponent = row.get();
  return row;
}

// Puts a square button at the right and gives the label the rest: a row of 200 by 20 has the
// button at x 180 and a label 180 wide.
void PresetEditor::TreeViewItem::componentMovedOrResized(juce::Component& component, bool, bool wasResized) {
  if (!wasResized) return;
  const int w = component.getWidth();
  const int h = component.getHeight();
  const int side = std::min(w, h);
  removeButton.setBounds(w - side, 0, side, h);
  nameLabel.setBounds(0, 0, w - side, h);
}

// An empty name is refused by putting the stored one back, without a notification that would call
// this again.
void PresetEditor::TreeViewItem::labelTextChanged(juce::Label* label) {
  if (label != &nameLabel || tree.getType() != PresetIds::preset) return;
  const juce::String text = label->getText();
  if (text.isEmpty())
    label->setText(tree[PresetIds::name].toString(), juce::dontSendNotification);
  else
    tree.setProperty(PresetIds::name, text, undoManager);
}

// The void value for a group keeps that row from being dragged. For a preset, the var's reference
// keeps the object alive during the drag.
juce::var PresetEditor::TreeViewItem::getDragSourceDescription() {
  if (tree.getType() != PresetIds::preset) return {};
  return juce::var(new ValueTreeObject(tree));
}

// ValueTree equality means the same shared node, not equal content, so a preset can be dropped
// only into the group it already belongs to.
bool PresetEditor::TreeViewItem::isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails& source) {
  const auto* dragged = dynamic_cast<ValueTreeObject*>(source.description.getObject());
  return dragged != nullptr && dragged->tree.getParent() == tree;
}

void PresetEditor::TreeViewItem::itemDropped(const juce::DragAndDropTarget::SourceDetails&, int insertIndex) {
  auto* view = getOwnerView();
  if (view == nullptr) return;
  // The nodes are collected before the first move, because a move rebuilds the rows and deletes
  // the selected items.
  std::vector<juce::ValueTree> selected;
  for (int i = 0; i < view->getNumSelectedItems(); ++i)
    if (auto* item = dynamic_cast<TreeViewItem*>(view->getSelectedItem(i))) selected.push_back(item->getTree());
  if (selected.empty()) return;
  if (undoManager != nullptr) undoManager->beginNewTransaction();
  juce::ValueTree parent = tree;
  // Goes from last to first, putting each node in front of the one placed before it, so the
  // selection keeps its order. With A B C D, A and B selected and insertIndex 3: B gives A C B D,
  // then A gives C A B D.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (it->getParent() != parent) continue;
    const int index = parent.indexOf(*it);
    // Taking out a node that lies before the insertion point shifts that point down by one.
    if (index < insertIndex) --insertIndex;
    if (index != insertIndex)
      parent.moveChild(index, std::min(insertIndex, parent.getNumChildren() - 1), undoManager);
  }
}

// A ValueTree listener also hears changes deeper in its tree. Without this test, moving a preset
// would make the root rebuild every group row too.
void PresetEditor::TreeViewItem::treeChildrenChanged(const juce::ValueTree& parent) {
  if (parent != tree) return;
  buildSubItems();
  treeHasChanged();
  setOpen(true);
  sendChangeMessage();
}

void PresetEditor::TreeViewItem::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree&) {
  treeChildrenChanged(parent);
}

void PresetEditor::TreeViewItem::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree&, int) {
  treeChildrenChanged(parent);
}

void PresetEditor::TreeViewItem::valueTreeChildOrderChanged(juce::ValueTree& parent, int, int) {
  treeChildrenChanged(parent);
}

// ---- Editor ----

PresetEditor::PresetEditor(juce::ValueTree presets, const juce::String& speaker) : treeView(presets) {
  treeView.setRootItemVisible(false);
  treeView.setRoot(std::make_unique<TreeViewItem>(presets, &treeView.getUndoManager()));
  addAndMakeVisible(treeView);
  if (auto* root = treeView.getRootItem()) {
    // The group rows exist already, because setRoot opened the root. The first one with the given
    // speaker is opened and selected; with no match, all stay closed.
    for (int i = 0; i < root->getNumSubItems(); ++i) {
      auto* item = dynamic_cast<TreeViewItem*>(root->getSubItem(i));
      if (item != nullptr && item->getTree()[PresetIds::speaker].toString() == speaker) {
        item->setOpen(true);
        item->setSelected(true, true);
        break;
      }
    }
  }
  treeView.setEmptyText(TRANS("No preset"));
}

PresetEditor::~PresetEditor() = default;

void PresetEditor::lookAndFeelChanged() { treeView.setEmptyText(TRANS("No preset")); }

void PresetEditor::resized() { treeView.setBounds(getLocalBounds()); }

}  // namespace loquen

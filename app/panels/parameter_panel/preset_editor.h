#pragma once

// The content of the preset dialog: the stored presets as a tree, one row
// per voice speaker that has presets of its own (the "*" presets and the
// automatic Default are not shown), each opening to its presets. A preset
// is renamed by double-clicking its name, moved within its own group by
// dragging, and a preset or a whole group is removed with the row's bin
// button. Every change goes straight into the given (shared) preset tree;
// the selector that opened the dialog saves the file when it closes.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace loquen {

class PresetEditor : public juce::Component, public juce::DragAndDropContainer {
 public:
  class TreeViewItem;

  class TreeView : public juce::TreeView, public juce::ChangeListener {
   public:
    explicit TreeView(juce::ValueTree presets);
    ~TreeView() override;

    // Replaces the root item, following the new one's change messages.
    void setRoot(std::unique_ptr<TreeViewItem> item);
    void setEmptyText(const juce::String& text) {
      emptyText = text;
      repaint();
    }
    const juce::String& getEmptyText() const noexcept { return emptyText; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    juce::ValueTree& getPresets() noexcept { return presets; }

    void paint(juce::Graphics& g) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

   private:
    void updateViewportVisibility();

    juce::String emptyText;
    juce::UndoManager undoManager;
    juce::ValueTree presets;
    std::unique_ptr<TreeViewItem> root;
  };

  class TreeViewItem : public juce::TreeViewItem,
                       public juce::ChangeBroadcaster,
                       public juce::ValueTree::Listener,
                       public juce::ComponentListener,
                       public juce::Label::Listener {
   public:
    // The drag description of a preset row.
    class ValueTreeObject : public juce::ReferenceCountedObject {
     public:
      explicit ValueTreeObject(juce::ValueTree presetTree) : tree(std::move(presetTree)) {}
      juce::ValueTree tree;
    };

    TreeViewItem(juce::ValueTree node, juce::UndoManager* undoManager);
    ~TreeViewItem() override;

    const juce::ValueTree& getTree() const noexcept { return tree; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::DrawableButton& getRemoveButton() noexcept { return removeButton; }

    bool mightContainSubItems() override;
    void itemOpennessChanged(bool isNowOpen) override;
    std::unique_ptr<juce::Component> createItemComponent() override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInDragSource(const juce::DragAndDropTarget::SourceDetails& source) override;
    void itemDropped(const juce::DragAndDropTarget::SourceDetails& source, int insertIndex) override;

    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void labelTextChanged(juce::Label* label) override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    // The rows this one's tree gives, rebuilt from scratch.
    void buildSubItems();

   private:
    void treeChildrenChanged(const juce::ValueTree& parent);

    juce::ValueTree tree;
    juce::UndoManager* undoManager;
    juce::Label nameLabel;
    juce::DrawableButton removeButton;
    juce::Component::SafePointer<juce::Component> rowComponent;
  };

  PresetEditor(juce::ValueTree presets, const juce::String& speaker);
  ~PresetEditor() override;

  TreeView& getTreeView() noexcept { return treeView; }

  void lookAndFeelChanged() override;
  void resized() override;

  static const char* const kBinIconSvg;

 private:
  TreeView treeView;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetEditor)
};

}  // namespace loquen

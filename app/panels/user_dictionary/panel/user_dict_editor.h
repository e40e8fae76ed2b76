#pragma once

// The entry list shared by the Japanese and English entry editors: one row
// per dictionary entry (the blank last row included) with a remove button,
// selection, reordering by drag and drop, and a scrollable area below into
// which the concrete editor puts the fields of the selected entry.
//
//   UserDictEditor (list box, its drag container, the fields viewport)
//     └ ValueTreeUserDictEditor (binds them to a ValueTreeUserDictionary:
//         coalesced refreshes on tree changes, moves, removals)
//         ├ JaUserDictEditor
//         └ EnUserDictEditor
//
// The concrete editor gives the row count, the painting of a row, the drag
// description, the reaction to a selection and the layout.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "panels/common/loquen_component_common_impl.h"
#include "panels/user_dictionary/model/user_dictionary.h"
#include "ui/loquen_viewport.h"

namespace loquen {

class LoquenProcessorEditor;

class UserDictEditor : public juce::Component,
                       public juce::ListBoxModel,
                       protected LoquenComponentCommonImpl<UserDictEditor> {
 public:
  class ListBox : public juce::ListBox, public juce::DragAndDropTarget {
   public:
    // One row: the row's painting by the model and a remove button at its
    // right end (none on the blank last row).
    class RowComponent : public juce::Component {
     public:
      RowComponent(int row, bool selected);
      void setRow(int newRow);
      void setSelected(bool isSelected);
      int getRow() const noexcept { return row; }
      juce::Button& getRemoveButton() noexcept { return removeButton; }

      void paint(juce::Graphics& g) override;
      void resized() override;
      void parentHierarchyChanged() override;

     private:
      void updateRemoveButton();

      int row = -1;
      bool selected = false;
      juce::DrawableButton removeButton{"remove button", juce::DrawableButton::ImageOnButtonBackground};
    };

    // The drop position's marker: a ring and a line.
    class InsertPointHighlight : public juce::Component {
     public:
      InsertPointHighlight();
      void paint(juce::Graphics& g) override;
    };

    ListBox();
    ~ListBox() override;

    // Called by a row's remove button with its row number.
    std::function<void(int row)> onRemoveRow;
    InsertPointHighlight* getInsertPointHighlight() const noexcept { return marker.get(); }

    void lookAndFeelChanged() override;

    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

   private:
    int getModelRows() const;
    void applyColours();

    std::unique_ptr<InsertPointHighlight> marker;
  };

  // The component in which row drags run.
  class ListBoxContainer : public juce::Component, public juce::DragAndDropContainer {
   public:
    void resized() override;
  };

  UserDictEditor(ValueTreeUserDictionary& dictionary, LoquenProcessorEditor* context, juce::Typeface::Ptr typeface);
  ~UserDictEditor() override;

  // Runs the onFocusLost callback of the text editor that has the keyboard
  // focus when it lies inside `component`: a pending text edit is committed.
  static void commitFocusedTextEditor(juce::Component* component);

  juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;

  ListBox& getListBox() noexcept { return listBox; }
  ListBoxContainer& getListBoxContainer() noexcept { return listBoxContainer; }
  LoquenViewport& getFieldsViewport() noexcept { return fieldsViewport; }
  juce::Component& getFieldsContent() noexcept { return fieldsContent; }
  ValueTreeUserDictionary& getDictionary() const noexcept { return dictionary; }
  juce::Typeface::Ptr getEntryTypeface() const noexcept { return typeface; }

 protected:
  ValueTreeUserDictionary& dictionary;
  juce::Typeface::Ptr typeface;
  ListBox listBox;
  ListBoxContainer listBoxContainer;
  LoquenViewport fieldsViewport;
  juce::Component fieldsContent;

 private:
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UserDictEditor)
};

class ValueTreeUserDictEditor : public UserDictEditor,
                                public juce::ComponentListener,
                                public juce::ValueTree::Listener {
 public:
  // A drag description that carries one entry.
  class ValueTreeObject : public juce::ReferenceCountedObject {
   public:
    explicit ValueTreeObject(juce::ValueTree entry) : tree(std::move(entry)) {}
    juce::ValueTree tree;
  };

  ValueTreeUserDictEditor(ValueTreeUserDictionary& dictionary, LoquenProcessorEditor* context,
                          juce::Typeface::Ptr typeface);
  ~ValueTreeUserDictEditor() override;

  // Refreshes the list and the fields one message-loop step after the last
  // of a burst of requests.
  virtual void scheduleListUpdate();
  // Moves an entry to newIndex (clamped) and selects it.
  void moveEntry(const juce::ValueTree& entry, int newIndex);
  // The remove action of a row's button: the same entry stays selected.
  void removeRow(int row);

  // How many refreshes did their work (for tests).
  int getListRefreshCount() const noexcept { return refreshes; }

  void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { scheduleListUpdate(); }
  void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { scheduleListUpdate(); }
  void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { scheduleListUpdate(); }
  void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override { scheduleListUpdate(); }

 private:
  void runListUpdate(int stepsLeft);

  int pendingUpdates = 0;
  int refreshes = 0;

  JUCE_DECLARE_WEAK_REFERENCEABLE(ValueTreeUserDictEditor)
};

}  // namespace loquen

#pragma once

// The sentence list: the editor's table of every clip of the project, and
// the command target of the Edit commands and the sentence insertion
// commands while the keyboard focus is inside it. With the Start column
// sorted backwards the rows run against data order, so "Insert" and
// "Insert Below" (and the two "Insert New Sentence" commands) are
// exchanged before they act.
//
// File map: construction, layout and the commands in utterance_list_panel.cpp;
// the rows on the clipboard (copy, cut, paste, insert) in
// utterance_list_clipboard.cpp; the table itself in sentence_table_model.h.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

#include "editor/panel_placeholders.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/sentence_list/sentence_table_model.h"

namespace loquen {

class LoquenProcessorEditor;

namespace UtteranceListPanelImpl {

// How a clipboard cell was written into a row.
enum class CellPasteResult { notApplicable = 0, unchanged = 1, changed = 2, rejected = 3 };

struct RowExtras {
  bool disabled = false;
  juce::String exportName;
  juce::String comment;
};

struct RowSnapshot {
  Track track;
  int64_t start = 0;
  juce::ValueTree tree;
  RowExtras extras;
};

// Clipboard text into lines (CR LF, CR and LF all end a line; one final
// line break is dropped) and a line into its TAB-separated cells.
juce::StringArray splitClipboardLines(const juce::String& text);
juce::StringArray splitRowCells(const juce::String& line);
// A cell's text as it goes into a copied line: line breaks and TABs become
// single spaces.
juce::String cleanCellTextForCopy(const juce::String& text);

}  // namespace UtteranceListPanelImpl

class UtteranceListPanel : public UtteranceListPanelBase,
                           public juce::ApplicationCommandTarget,
                           public LoquenComponentCommonImpl<UtteranceListPanel> {
 public:
  using TableListBoxModel = UtteranceListPanelImpl::TableListBoxModel;
  using TableListBox = UtteranceListPanelImpl::TableListBox;
  using TableHeaderComponent = UtteranceListPanelImpl::TableHeaderComponent;
  using CellPasteResult = UtteranceListPanelImpl::CellPasteResult;
  using RowExtras = UtteranceListPanelImpl::RowExtras;
  using RowSnapshot = UtteranceListPanelImpl::RowSnapshot;

  explicit UtteranceListPanel(LoquenProcessorEditor& editor);
  ~UtteranceListPanel() override;

  TableListBoxModel& getModel() noexcept { return model; }
  TableListBox& getTable() noexcept { return table; }
  TableHeaderComponent* getHeader() const;

  // ---- UtteranceListPanelBase ----
  void rebuildRows() override;
  void updateContent() override;

  // ---- juce::Component ----
  void paint(juce::Graphics& g) override;
  void resized() override;

  // ---- juce::ApplicationCommandTarget ----
  juce::ApplicationCommandTarget* getNextCommandTarget() override;
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID commandId, juce::ApplicationCommandInfo& info) override;
  bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;
  // The id that acts for `commandId` under the current sort direction.
  juce::CommandID mapForSortDirection(juce::CommandID commandId) const;
  bool isPasteEnabled();
  bool isInsertEnabled();

  // ---- Rows on the clipboard ----
  bool copySelectedRows(const std::vector<Clip>& clips);
  bool cutSelectedRows();
  bool pasteAtRow(int row);
  bool insertFromClipboard(bool below);
  std::vector<Clip> getSelectedClipsInRowOrder() const;
  juce::Array<int> getCopyColumns(bool selectedOnly) const;
  juce::Array<int> getPasteColumns(int cellCount) const;
  juce::String getRowText(const Clip& clip, const juce::Array<int>& columns) const;
  juce::String getCellTextForCopy(const Clip& clip, int columnId) const;
  bool isCellClearable(const Clip& clip, int columnId) const;
  CellPasteResult setCellFromText(const Clip& clip, int columnId, const juce::String& text,
                                  juce::UndoManager* undoManager);
  bool pasteTextRows(const juce::String& text, int startRow);
  bool pasteClipsTree(const juce::ValueTree& tree, int startRow);
  CellPasteResult pasteTrackCell(Clip& clip, const juce::String& trackName, const juce::String& startText,
                                 bool sentenceAlsoPasted, juce::UndoManager* undoManager);
  Track findTrackForClipByName(const Clip& clip, const juce::String& name) const;
  bool moveClipToTrack(Clip& clip, const Track& track, int64_t startTicks, juce::UndoManager* undoManager);
  bool appendRowsForPaste(std::vector<Clip>& targets, int neededCount, juce::UndoManager* undoManager);
  SpeechTrack getTrackForNewRows() const;
  juce::Array<int> getTreeColumns(const juce::ValueTree& tree) const;
  juce::Array<int> getColumnsToKeep(const juce::ValueTree& tree) const;
  static RowExtras captureRowExtras(const Clip& clip);
  static void restoreRowExtras(const Clip& clip, const RowExtras& extras, const juce::Array<int>& columnIds,
                               juce::UndoManager* undoManager);
  void layoutInsertedSentences(const std::vector<Utterance>& sentences, bool placeAfterPrevious,
                               juce::UndoManager* undoManager);

 private:
  void playAlert();
  RowSnapshot takeSnapshot(const Clip& clip, bool withTree) const;
  void restoreFromSnapshot(Clip& clip, const RowSnapshot& snapshot, juce::UndoManager* undoManager);
  juce::UndoManager* undoManager() const;

  TableListBoxModel model;
  TableListBox table;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceListPanel)
};

}  // namespace loquen

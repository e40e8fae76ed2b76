#pragma once

// The sentence table: one row per clip of the project (every sentence of
// every speech track, every audio clip of every audio track), its model,
// the table and header subclasses. The model follows the project through
// its monitors (every listed change rebuilds the rows), sorts by Track or
// Start, keeps the table's row selection and the editor's clip selection in
// step both ways, and applies the cell edits to the project, each as one
// named undo step.
//
// File map: rows, sorting, selection and painting in sentence_table_model.cpp;
// cell texts and the edits (texts, Enable, track change, delete, the row
// menu) in sentence_table_edits.cpp; the cells in sentence_table_cells.h/.cpp.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "data/clip.h"
#include "data/monitors/audio_clip_monitor.h"
#include "data/monitors/audio_track_monitor.h"
#include "data/monitors/plugin_data_monitor.h"
#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "editor/selection_listener.h"
#include "panels/table/loquen_table_header_component.h"
#include "panels/table/loquen_table_list_box.h"
#include "panels/table/loquen_table_list_box_model.h"

namespace loquen {

class LoquenProcessorEditor;

namespace UtteranceListPanelImpl {

enum Column : int {
  playColumn = 1,
  enableColumn,
  trackColumn,
  startColumn,
  endColumn,
  durationColumn,
  sentenceColumn,
  exportNameColumn,
  deleteColumn,
  commentColumn,
};

// Sentence and comment texts hold at most this many characters.
inline constexpr int maximumTextLength = 500;

// The header's column list, in column order.
std::vector<LoquenTableHeaderComponent::ColumnDefinition> makeColumnDefinitions();

class TableListBox;

class TableListBoxModel : public LoquenTableListBoxModel,
                          public PluginDataListener,
                          public SpeechTrackListener,
                          public UtteranceListener,
                          public AudioTrackListener,
                          public AudioClipListener,
                          public SelectionListener,
                          public juce::ChangeListener {
 public:
  TableListBoxModel(LoquenProcessorEditor* editor, TableListBox* table);
  ~TableListBoxModel() override;

  // ---- juce::TableListBoxModel / LoquenTableListBoxModel ----
  int getNumRows() override { return static_cast<int>(rows.size()); }
  void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
  void cellClicked(int row, int columnId, const juce::MouseEvent& event) override;
  void sortOrderChanged(int newSortColumnId, bool isForwards) override;
  void selectedRowsChanged(int lastRowSelected) override;
  juce::Component* createCellComponent(int row, int columnId, bool isRowSelected,
                                       juce::Component* existing) override;
  LoquenTableListBox* getTableListBox() override;
  TableListBox* getTable() const noexcept { return table; }
  void changeListenerCallback(juce::ChangeBroadcaster* source) override;

  // ---- Data listeners: each listed change rebuilds the rows ----
  void trackAdded(const PluginData&, const Track&) override { refresh(); }
  void trackRemoved(const PluginData&, int64_t) override { refresh(); }
  void tracksReordered(const PluginData&, int64_t, int64_t) override { refresh(); }
  void trackNameChanged(const Track&) override { refresh(); }
  void speechTrackVoiceChanged(const SpeechTrack&) override { refresh(); }
  void utteranceAdded(const SpeechTrack&, const Clip&) override { refresh(); }
  void utteranceRemoved(const SpeechTrack&, int64_t) override { refresh(); }
  void utterancesReordered(const SpeechTrack&, int64_t, int64_t) override { refresh(); }
  void audioClipAdded(const AudioTrack&, const Clip&) override { refresh(); }
  void audioClipRemoved(const AudioTrack&, int64_t) override { refresh(); }
  void audioClipsReordered(const AudioTrack&, int64_t, int64_t) override { refresh(); }
  void clipDisableChanged(const Clip&) override { refresh(); }
  void clipStartChanged(const Clip&) override { refresh(); }
  void clipExportNameChanged(const Clip&) override { refresh(); }
  void clipCommentChanged(const Clip&) override { refresh(); }
  void clipAudioChanged(const Clip& clip) override;
  void utteranceTextChanged(const Utterance&) override { refresh(); }
  void utteranceAnalysedDataChanged(const Utterance&) override { refresh(); }
  void utteranceTimeseriesChanged(const Utterance&, CurveKind kind) override;
  void audioClipPathChanged(const AudioClip&) override { refresh(); }
  void audioClipDurationChanged(const AudioClip&) override { refresh(); }

  // ---- SelectionListener ----
  void selectedTrackChanged(const Track&) override {}
  void selectedClipsChanged(const std::vector<Clip>& clips) override;

  // ---- Rows ----
  // rebuildRows, the table's updateContent and a repaint.
  void refresh();
  void rebuildRows();
  // The row of the clip (same node); -1 for none or an empty handle.
  int findRow(const Clip& clip) const;
  // An empty handle outside the rows.
  Clip getClip(int row) const;
  const std::vector<Clip>& getRows() const noexcept { return rows; }

  // ---- Selection language and fonts ----
  void updateSelectionLanguage();
  const std::optional<juce::String>& getSelectedLanguage() const noexcept { return selectedLanguage; }
  bool hasMixedLanguages() const noexcept { return mixedLanguages; }
  juce::Font getTrackFont(const SpeechTrack& track) const;
  juce::Font getDisplayLanguageFont() const;

  // ---- Cell texts and edits ----
  juce::String getCellText(int row, int columnId, bool editing);
  void setCellText(int row, int columnId, const juce::String& text);
  bool isCellEnabled(int row, int columnId);
  bool getCellToggleState(int row, int columnId);
  void setCellToggleState(int row, int columnId, bool state);
  void cellButtonClicked(int row, int columnId);
  void changeTrack(int row, int columnId, int itemId);
  bool deleteClips(const std::vector<Clip>& clips);
  // The row menu, built for a row and the pressed column (shown by cellClicked).
  juce::PopupMenu makeRowMenu(int row, int columnId);

  LoquenProcessorEditor* getEditor() const noexcept { return editor; }

 private:
  struct TrackWatch {
    std::unique_ptr<SpeechTrackMonitor> speech;
    std::unique_ptr<AudioTrackMonitor> audio;
  };
  struct RowWatch {
    std::unique_ptr<UtteranceMonitor> utterance;
    std::unique_ptr<AudioClipMonitor> audioClip;
  };
  void watchTrack(TrackWatch& watch, const Track& track);
  void unwatchTrack(TrackWatch& watch);
  void watchRow(RowWatch& watch, const Clip& clip);
  void unwatchRow(RowWatch& watch);
  void clearMonitors();
  std::vector<Clip> sortRows(std::vector<Clip> projectOrder, const std::vector<int64_t>& startKeys) const;
  // A quick key of a node: the address of its first property's value inside
  // the shared node (null without properties). Lookups check the row they
  // find and fall back to a search, as the key moves when properties are
  // added or removed.
  static const void* identityOf(const Clip& clip);
  int findRowIn(const std::vector<Clip>& list, const std::unordered_map<const void*, int>& index,
                const Clip& clip) const;
  juce::UndoManager* undoManager() const;

  LoquenProcessorEditor* const editor;
  TableListBox* const table;
  PluginDataMonitor projectMonitor;
  std::vector<TrackWatch> trackMonitors;
  std::vector<RowWatch> rowMonitors;
  std::vector<Clip> rows;
  std::unordered_map<const void*, int> rowIndex;
  bool rebuilding = false;
  // Counts the rebuilds, so that cells tell a rebuild from a selection update.
  uint64_t rowsVersion = 0;
  std::optional<juce::String> selectedLanguage;
  bool mixedLanguages = false;

  JUCE_DECLARE_NON_COPYABLE(TableListBoxModel)
};

class TableListBox : public LoquenTableListBox {
 public:
  explicit TableListBox(TableListBoxModel* model) : LoquenTableListBox(model), sentenceModel(model) {}

  void mouseDown(const juce::MouseEvent& event) override;
  void backgroundClicked(const juce::MouseEvent& event) override;
  int getDefaultFocusColumnId(int row, bool moveAnchor) override;
  // The smallest selected row; -1 without one.
  int getFirstSelectedRow() const;
  TableListBoxModel* getSentenceModel() const noexcept { return sentenceModel; }

 private:
  TableListBoxModel* const sentenceModel;
};

class TableHeaderComponent : public LoquenTableHeaderComponent {
 public:
  TableHeaderComponent() : LoquenTableHeaderComponent(makeColumnDefinitions()) {}

  void columnClicked(int columnId, const juce::ModifierKeys& mods) override;
  bool shouldDrawColumnHeader(int columnId) const override;
  juce::Font getColumnHeaderFont() const override;
};

}  // namespace UtteranceListPanelImpl
}  // namespace loquen

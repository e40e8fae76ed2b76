// The sentence table's rows: built from every track's clips, sorted by the
// header's sort column, watched by one monitor per track and per row; the
// selection kept in step with the editor's; the fonts and row painting; the
// table and header subclasses.

#include "panels/sentence_list/sentence_table_model.h"

#include <algorithm>
#include <limits>

#include "constants/column_table.h"
#include "editor/loquen_processor_editor.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"

namespace loquen::UtteranceListPanelImpl {

namespace {

// Shared by the cell fonts and the column headers, so both keep the same height.
constexpr float kCellFontHeight = 18.0f;

juce::Font fontWithTypeface(const juce::String& typeface) {
  // An empty typeface name leaves JUCE's default typeface in place.
  juce::Font font(kCellFontHeight, juce::Font::plain);
  if (typeface.isNotEmpty()) font.setTypefaceName(typeface);
  return font;
}

}  // namespace

std::vector<LoquenTableHeaderComponent::ColumnDefinition> makeColumnDefinitions() {
  std::vector<LoquenTableHeaderComponent::ColumnDefinition> columns;
  for (const ColumnDefinition& column : sentenceListColumns)
    columns.push_back({column.title, column.name, column.width, column.minimumWidth, column.maximumWidth,
                       column.propertyFlags});
  return columns;
}

// ---- Construction ----

TableListBoxModel::TableListBoxModel(LoquenProcessorEditor* ownerEditor, TableListBox* shownIn)
    : editor(ownerEditor), table(shownIn) {
  // Without an editor the model listens to nothing and stays without rows.
  if (editor == nullptr) return;
  LoquenProcessor& processor = editor->getProcessor();
  projectMonitor.setNode(processor.getPluginData());
  // The cast picks which of the model's listener bases is registered; the removal in the
  // destructor has to name the same one.
  projectMonitor.addListener(static_cast<PluginDataListener*>(this));
  editor->addSelectionListener(this);
  processor.addChangeListener(this);
}

// The track and row monitors go first, each detached from this object before it is destroyed.
TableListBoxModel::~TableListBoxModel() {
  clearMonitors();
  if (editor != nullptr) {
    editor->getProcessor().removeChangeListener(this);
    editor->removeSelectionListener(this);
  }
  projectMonitor.removeListener(static_cast<PluginDataListener*>(this));
}

LoquenTableListBox* TableListBoxModel::getTableListBox() { return table; }

juce::UndoManager* TableListBoxModel::undoManager() const {
  return editor != nullptr ? &editor->getUndoManager() : nullptr;
}

void TableListBoxModel::changeListenerCallback(juce::ChangeBroadcaster* source) {
  // Reacts to the processor's broadcasts alone.
  if (editor != nullptr && source == static_cast<juce::ChangeBroadcaster*>(&editor->getProcessor())) refresh();
}

void TableListBoxModel::clipAudioChanged(const Clip& clip) {
  if (clip.getKind() == Clip::kAudioClip) refresh();
}

void TableListBoxModel::utteranceTimeseriesChanged(const Utterance&, CurveKind kind) {
  // Only timing curves lead to a rebuild, because the table shows times but none of the other
  // curves.
  if (kind == CurveKind::kTiming) refresh();
}

// ---- Monitors ----

void TableListBoxModel::watchTrack(TrackWatch& watch, const Track& track) {
  // A watch is a slot that belongs to a position, not to a track, so it may have served a track of
  // the other kind before. That kind's monitor is detached and dropped first, which leaves at most
  // one monitor per slot.
  if (track.getKind() == Track::kAudio) {
    if (watch.speech != nullptr) {
      watch.speech->removeListener(static_cast<SpeechTrackListener*>(this));
      watch.speech.reset();
    }
    if (watch.audio == nullptr) {
      watch.audio = std::make_unique<AudioTrackMonitor>();
      watch.audio->setNode(track.asAudioTrack());
      watch.audio->addListener(static_cast<AudioTrackListener*>(this));
    } else {
      // An existing monitor is only pointed at the new node. Its listener stays registered, so
      // adding it again here would be wrong.
      watch.audio->setNode(track.asAudioTrack());
    }
    return;
  }
  if (watch.audio != nullptr) {
    watch.audio->removeListener(static_cast<AudioTrackListener*>(this));
    watch.audio.reset();
  }
  if (watch.speech == nullptr) {
    watch.speech = std::make_unique<SpeechTrackMonitor>();
    watch.speech->setNode(track.asSpeechTrack());
    watch.speech->addListener(static_cast<SpeechTrackListener*>(this));
  } else {
    watch.speech->setNode(track.asSpeechTrack());
  }
}

void TableListBoxModel::unwatchTrack(TrackWatch& watch) {
  // The listener is taken off before the monitor is destroyed, here and in unwatchRow.
  if (watch.speech != nullptr) watch.speech->removeListener(static_cast<SpeechTrackListener*>(this));
  if (watch.audio != nullptr) watch.audio->removeListener(static_cast<AudioTrackListener*>(this));
  watch.speech.reset();
  watch.audio.reset();
}

void TableListBoxModel::watchRow(RowWatch& watch, const Clip& clip) {
  // Follows the same pattern as watchTrack: the slot belongs to the row number, and sorting or
  // deleting can put a clip of the other kind in it.
  if (const auto audioClip = clip.asAudioClip()) {
    if (watch.utterance != nullptr) {
      watch.utterance->removeListener(static_cast<UtteranceListener*>(this));
      watch.utterance.reset();
    }
    if (watch.audioClip == nullptr) {
      watch.audioClip = std::make_unique<AudioClipMonitor>();
      watch.audioClip->setNode(*audioClip);
      watch.audioClip->addListener(static_cast<AudioClipListener*>(this));
    } else {
      watch.audioClip->setNode(*audioClip);
    }
    return;
  }
  if (watch.audioClip != nullptr) {
    watch.audioClip->removeListener(static_cast<AudioClipListener*>(this));
    watch.audioClip.reset();
  }
  // Whatever isn't an audio clip is treated as a sentence from here on.
  const Utterance sentence(clip);
  if (watch.utterance == nullptr) {
    watch.utterance = std::make_unique<UtteranceMonitor>();
    watch.utterance->setNode(sentence);
    watch.utterance->addListener(static_cast<UtteranceListener*>(this));
  } else {
    watch.utterance->setNode(sentence);
  }
}

void TableListBoxModel::unwatchRow(RowWatch& watch) {
  if (watch.utterance != nullptr) watch.utterance->removeListener(static_cast<UtteranceListener*>(this));
  if (watch.audioClip != nullptr) watch.audioClip->removeListener(static_cast<AudioClipListener*>(this));
  watch.utterance.reset();
  watch.audioClip.reset();
}

void TableListBoxModel::clearMonitors() {
  while (!rowMonitors.empty()) {
    unwatchRow(rowMonitors.back());
    rowMonitors.pop_back();
  }
  while (!trackMonitors.empty()) {
    unwatchTrack(trackMonitors.back());
    trackMonitors.pop_back();
  }
}

// ---- Rows ----

void TableListBoxModel::refresh() {
  // The rows are rebuilt before the table is asked to update, so that it reads the new ones. A
  // model without a table does nothing.
  if (table == nullptr) return;
  rebuildRows();
  table->updateContent();
  table->repaint();
}

// Gives a cheap hash key for a clip: the address of its tree's first property value. Handles to
// the same tree share that storage and so give the same key. The address can change when the
// properties do, so it is a hint and not proof; findRowIn checks it. A tree without properties has
// no key.
const void* TableListBoxModel::identityOf(const Clip& clip) {
  const juce::ValueTree& tree = clip.getTree();
  if (!tree.isValid() || tree.getNumProperties() == 0) return nullptr;
  return tree.getPropertyPointer(tree.getPropertyName(0));
}

// Tries the index first and accepts the hit only if the clip at that row is equal; a missing or
// outdated key falls through to a linear search. The index must have been built from the same
// list, because its row numbers are used without a range check. Returns -1 when the clip isn't
// found.
int TableListBoxModel::findRowIn(const std::vector<Clip>& list, const std::unordered_map<const void*, int>& index,
                                 const Clip& clip) const {
  if (!clip.getTree().isValid()) return -1;
  if (const void* key = identityOf(clip))
    if (const auto found = index.find(key);
        found != index.end() && list[static_cast<size_t>(found->second)] == clip)
      return found->second;
  const auto position = std::find(list.begin(), list.end(), clip);
  return position != list.end() ? static_cast<int>(position - list.begin()) : -1;
}

int TableListBoxModel::findRow(const Clip& clip) const {
  if (editor == nullptr) return -1;
  // The lock is needed because the comparison reads the project's trees.
  const juce::ScopedLock held(editor->getProcessor().getProjectLock());
  return findRowIn(rows, rowIndex, clip);
}

// A row out of range gives an invalid clip, so callers test isValid instead of checking the row
// number.
Clip TableListBoxModel::getClip(int row) const {
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  return rows[static_cast<size_t>(row)];
}

std::vector<Clip> TableListBoxModel::sortRows(std::vector<Clip> projectOrder,
                                              const std::vector<int64_t>& startKeys) const {
  const LoquenTableHeaderComponent* header = table != nullptr ? table->getHeader() : nullptr;
  // Column 0 stands for no sorting. Sort columns other than Start and Track leave the project
  // order as it is.
  const int sortColumn = header != nullptr ? header->getSortColumnId() : 0;
  const bool forwards = header == nullptr || header->isSortedForwards();
  if (sortColumn == startColumn) {
    // Sorts positions rather than clips, because the keys are looked up by project position. Keys
    // 5, 2, 5 give the order 1, 0, 2: the stable sort keeps equal starts in project order.
    std::vector<size_t> order(projectOrder.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return startKeys[a] < startKeys[b]; });
    std::vector<Clip> sorted;
    sorted.reserve(order.size());
    for (size_t index : order) sorted.push_back(std::move(projectOrder[index]));
    // Reverses the complete list, so ties are turned round as well (2, 0, 1 in the example above)
    // and rows with the largest key come first.
    if (!forwards) std::reverse(sorted.begin(), sorted.end());
    return sorted;
  }
  // Project order already runs track by track, so sorting forwards by track needs no work.
  if (sortColumn == trackColumn && !forwards) std::reverse(projectOrder.begin(), projectOrder.end());
  return projectOrder;
}

// Builds the new rows beside the old ones, because the fallback selection needs both. Only then
// are the rows and index replaced, the table told and the selection put back.
void TableListBoxModel::rebuildRows() {
  updateSelectionLanguage();
  if (editor == nullptr) return;
  LoquenProcessor& processor = editor->getProcessor();
  const juce::ScopedLock held(processor.getProjectLock());
  const PluginData root = processor.getPluginData();
  // Without a valid project nothing may stay watched or listed.
  if (!root.isValid()) {
    clearMonitors();
    rows.clear();
    rowIndex.clear();
    return;
  }

  const LoquenTableHeaderComponent* header = table != nullptr ? table->getHeader() : nullptr;
  const bool byStart = header != nullptr && header->getSortColumnId() == startColumn;

  // Every clip of every track in project order, and (sorting by Start) the
  // sort keys: trailing empty sentences of a track go after everything.
  std::vector<Clip> projectOrder;
  std::vector<int64_t> startKeys;
  const int numTracks = root.getNumTracks();
  for (int t = 0; t < numTracks; ++t) {
    const Track track = root.getTrack(t);
    // Slot t always watches track t, so the slots have to grow in step with the loop.
    if (static_cast<int>(trackMonitors.size()) <= t) trackMonitors.emplace_back();
    watchTrack(trackMonitors[static_cast<size_t>(t)], track);
    const int numClips = track.getNumClips();
    const size_t first = projectOrder.size();
    for (int c = 0; c < numClips; ++c) projectOrder.push_back(track.getClip(c));
    // The keys stay empty for other sort columns; sortRows reads them only when sorting by Start.
    if (!byStart) continue;
    startKeys.resize(projectOrder.size());
    bool laterNonEmpty = false;
    // Walks from the track's last clip back to its first, to know whether anything with content
    // follows. Starts 10, 12 (empty), 20, 25 (empty), 30 (empty) give the keys 10, 12, 20, max,
    // max: the empty sentence between the others keeps its place.
    for (size_t i = projectOrder.size(); i-- > first;) {
      const Clip& clip = projectOrder[i];
      const bool emptySentence = clip.getKind() == Clip::kUtterance && clip.isEmpty();
      if (emptySentence && track.getKind() == Track::kSpeech && !laterNonEmpty)
        startKeys[i] = std::numeric_limits<int64_t>::max();
      else
        startKeys[i] = clip.getStartTime();
      if (!emptySentence) laterNonEmpty = true;
    }
  }
  // Tracks were removed, so the slots beyond the new count are detached and dropped.
  while (static_cast<int>(trackMonitors.size()) > numTracks) {
    unwatchTrack(trackMonitors.back());
    trackMonitors.pop_back();
  }

  std::vector<Clip> newRows = sortRows(std::move(projectOrder), startKeys);
  std::unordered_map<const void*, int> newIndex;
  newIndex.reserve(newRows.size());
  // If two rows had the same key, emplace would keep the first; findRowIn reaches the other
  // through its linear search.
  for (size_t i = 0; i < newRows.size(); ++i)
    if (const void* key = identityOf(newRows[i])) newIndex.emplace(key, static_cast<int>(i));

  // Where the selection goes when none of its clips survives: the first
  // surviving old row at or after the first selected clip's, else before.
  std::optional<Clip> fallback;
  const std::vector<Clip>& selection = editor->getSelectedClipList();
  if (!selection.empty()) {
    // Still looks in the old rows, which are replaced further down.
    const int r = findRow(selection.front());
    if (r >= 0) {
      auto survives = [&](int oldRow) { return findRowIn(newRows, newIndex, rows[static_cast<size_t>(oldRow)]) >= 0; };
      // With old rows A, B, C, D where B was selected and B and C are gone, the search tries 1 and
      // 2 and settles on D; if D were gone too, the second loop would find A.
      for (int k = r; k < static_cast<int>(rows.size()) && !fallback; ++k)
        if (survives(k)) fallback = rows[static_cast<size_t>(k)];
      for (int k = r - 1; k >= 0 && !fallback; --k)
        if (survives(k)) fallback = rows[static_cast<size_t>(k)];
    }
  }

  // Surplus row monitors are detached before the rest are pointed at their new clips.
  while (rowMonitors.size() > newRows.size()) {
    unwatchRow(rowMonitors.back());
    rowMonitors.pop_back();
  }
  for (size_t i = 0; i < newRows.size(); ++i) {
    if (rowMonitors.size() <= i) rowMonitors.emplace_back();
    watchRow(rowMonitors[i], newRows[i]);
  }
  // The rows and their index are replaced together, since findRowIn relies on the two matching.
  rows = std::move(newRows);
  rowIndex = std::move(newIndex);
  // Lets a text cell tell whether the rows were rebuilt since it last showed one.
  ++rowsVersion;

  {
    // Updating the table can drop selected rows that no longer exist and so call
    // selectedRowsChanged. The flag makes that call return, or a half-updated selection would
    // overwrite the editor's.
    const juce::ScopedValueSetter<bool> guard(rebuilding, true);
    if (table != nullptr) table->updateContent();
  }

  if (table == nullptr) return;
  juce::SparseSet<int> selectedRows;
  // Clips are looked up again by identity, so the selection follows them to their new row numbers.
  for (const Clip& clip : editor->getSelectedClipList())
    if (const int row = findRow(clip); row >= 0) selectedRows.addRange({row, row + 1});
  if (selectedRows.isEmpty() && fallback)
    if (const int row = findRow(*fallback); row >= 0) selectedRows.addRange({row, row + 1});
  // Neither a selected clip nor a fallback has a row, so the first row is taken, unless the
  // selected track is a valid one of another kind than speech.
  if (selectedRows.isEmpty() && !rows.empty()) {
    const Track selectedTrack = editor->getSelectedTrack();
    if (!selectedTrack.isValid() || selectedTrack.getKind() == Track::kSpeech) selectedRows.addRange({0, 1});
  }
  // Done outside the guard, so a resulting selectedRowsChanged reaches the editor; that is how a
  // fallback row becomes the editor's selection.
  if (!selectedRows.isEmpty()) table->setSelectedRows(selectedRows, true, true);
}

// ---- Selection ----

void TableListBoxModel::updateSelectionLanguage() {
  // Leaves no language when no sentence with content is selected, and otherwise the first one
  // found. On the first differing language, such as zh_CN after ja_JP, the mixed flag is set and
  // the search stops. Empty sentences don't count.
  selectedLanguage.reset();
  mixedLanguages = false;
  if (editor == nullptr) return;
  const juce::ScopedLock held(editor->getProcessor().getProjectLock());
  if (!editor->getPluginData().isValid()) return;
  for (const Clip& clip : editor->getSelectedClipList()) {
    const auto sentence = clip.asUtterance();
    if (!sentence || sentence->isEmpty()) continue;
    const juce::String language = sentence->getTrack().getLanguage();
    if (!selectedLanguage) {
      selectedLanguage = language;
    } else if (*selectedLanguage != language) {
      mixedLanguages = true;
      return;
    }
  }
}

// Carries the table's selection to the editor. The anchor row's clip is put first because the
// order matters: the first selected clip is what mouseDown later turns back into the anchor.
void TableListBoxModel::selectedRowsChanged(int) {
  if (rebuilding || table == nullptr || editor == nullptr) return;
  const int anchor = table->getAnchorRow();
  // Falls back to the editor's first clip when the anchor is outside the rows.
  Clip first = anchor >= 0 && anchor < getNumRows() ? rows[static_cast<size_t>(anchor)] : editor->getFirstSelectedClip();
  // A copy, because the first clip's row is cut out of it below. Rows 2 to 4 with anchor 3 give
  // the clips of rows 3, 2, 4.
  juce::SparseSet<int> others = table->getSelectedRows();
  std::vector<Clip> clips;
  const int firstRow = findRow(first);
  if (firstRow >= 0 && others.contains(firstRow)) {
    clips.push_back(first);
    others.removeRange({firstRow, firstRow + 1});
  }
  for (int i = 0; i < others.getNumRanges(); ++i) {
    const juce::Range<int> range = others.getRange(i);
    for (int row = range.getStart(); row < range.getEnd(); ++row)
      if (row >= 0 && row < getNumRows()) clips.push_back(rows[static_cast<size_t>(row)]);
  }
  editor->setSelectedClips(clips);
}

// The opposite direction, from the editor to the table. The flag is set while the table changes,
// so that its own callback doesn't send the selection back.
void TableListBoxModel::selectedClipsChanged(const std::vector<Clip>& clips) {
  if (rebuilding) return;
  updateSelectionLanguage();
  const juce::ScopedValueSetter<bool> guard(rebuilding, true);
  if (table == nullptr) return;
  juce::SparseSet<int> selectedRows;
  int anchor = -1;
  for (const Clip& clip : clips) {
    // Selected clips without a row are skipped; the first one that has a row becomes the anchor.
    const int row = findRow(clip);
    if (row < 0) continue;
    if (anchor < 0) anchor = row;
    selectedRows.addRange({row, row + 1});
  }
  if (anchor >= 0) {
    // When the change began in the table's own selection callback, its anchor and cursor are left
    // alone.
    if (!table->isInSelectionCallback()) table->setAnchorAndCursorRow(anchor);
    table->setSelectedRows(selectedRows, false, true);
  } else {
    table->deselectAllRows(false);
  }
  table->updateContent();
  table->scrollToShowSelection(table->getSelectedRows());
  table->repaint();
}

// ---- Fonts and painting ----

juce::Font TableListBoxModel::getTrackFont(const SpeechTrack& track) const {
  LoquenConfig* settings = editor != nullptr ? editor->getSettings() : nullptr;
  if (settings == nullptr) return fontWithTypeface({});
  const juce::String language = track.isValid() ? track.getLanguage() : juce::String();
  // Languages other than the two named ones, and an invalid track's empty language, use the en_US
  // typeface.
  return fontWithTypeface(language == "ja_JP"   ? settings->getJaJpTypeface()
                          : language == "zh_CN" ? settings->getZhCnTypeface()
                                                : settings->getEnUsTypeface());
}

juce::Font TableListBoxModel::getDisplayLanguageFont() const {
  LoquenConfig* settings = editor != nullptr ? editor->getSettings() : nullptr;
  if (settings == nullptr) return fontWithTypeface({});
  const juce::String language = settings->getEffectiveDisplayLanguage();
  // The display language is called "ja" here, while tracks use "ja_JP"; the two codes must not be
  // swapped.
  return fontWithTypeface(language == "ja"      ? settings->getJaJpTypeface()
                          : language == "zh_CN" ? settings->getZhCnTypeface()
                                                : settings->getEnUsTypeface());
}

void TableListBoxModel::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) {
  juce::LookAndFeel& look = table != nullptr ? table->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
  g.fillAll(look.findColour(selected ? 1184 : (row % 2 != 0 ? 1178 : 1177)));
  g.setColour(look.findColour(1181));
  if (const LoquenTableHeaderComponent* header = table != nullptr ? table->getHeader() : nullptr) {
    // Adds up the visible columns' widths and draws each line on the last pixel of its column:
    // widths 30 and 50 give lines at x 29 and 79.
    int right = 0;
    for (int index = 0; index < header->getNumColumns(true); ++index) {
      right += header->getColumnWidth(header->getColumnIdOfIndex(index, true));
      g.fillRect(right - 1, 0, 1, height);
    }
  }
  if (selected) g.fillRect(0, height - 1, width, 1);
}

// The sort order is read from the header during the rebuild, so the arguments aren't needed.
void TableListBoxModel::sortOrderChanged(int, bool) { refresh(); }

// ---- The table ----

void TableListBox::mouseDown(const juce::MouseEvent& event) {
  // The anchor is moved to the editor's first selected clip before the base class handles the
  // click, which therefore starts from the editor's selection.
  if (LoquenProcessorEditor* editor = sentenceModel != nullptr ? sentenceModel->getEditor() : nullptr) {
    const Clip first = editor->getFirstSelectedClip();
    if (const int row = sentenceModel->findRow(first); row >= 0) setAnchorAndCursorRow(row);
  }
  LoquenTableListBox::mouseDown(event);
}

void TableListBox::backgroundClicked(const juce::MouseEvent& event) {
  // A click on the empty area with Shift or Ctrl held leaves the selection as it is.
  if (event.mods.isShiftDown() || event.mods.isCtrlDown()) return;
  // The event is converted to the table's own coordinates before it is handled like a click on the
  // table.
  mouseDown(event.getEventRelativeTo(this));
}

int TableListBox::getDefaultFocusColumnId(int, bool) {
  const LoquenTableHeaderComponent* header = getHeader();
  // 0 is no valid column id in a JUCE table header, so it stands for no column.
  if (header == nullptr || header->getNumColumns(true) == 0) return 0;
  return header->getColumnIdOfIndex(0, true);
}

int TableListBox::getFirstSelectedRow() const {
  const juce::SparseSet<int>& selection = getSelectedRows();
  // The set is ordered, so this is the topmost selected row, not the one selected first.
  return selection.isEmpty() ? -1 : selection[0];
}

// ---- The header ----

void TableHeaderComponent::columnClicked(int columnId, const juce::ModifierKeys& mods) {
  // Only Track and Start can be sorted by clicking, and a click always asks for forward order; it
  // doesn't toggle the direction.
  if ((columnId == trackColumn || columnId == startColumn) && !mods.isRightButtonDown())
    setSortColumnId(columnId, true);
}

bool TableHeaderComponent::shouldDrawColumnHeader(int columnId) const {
  return columnId != playColumn && columnId != deleteColumn;
}

juce::Font TableHeaderComponent::getColumnHeaderFont() const {
  // The model is reached through the enclosing table, so a header that isn't inside one gets the
  // default typeface.
  if (const auto* box = findParentComponentOfClass<TableListBox>())
    if (const TableListBoxModel* model = box->getSentenceModel())
      return juce::Font(model->getDisplayLanguageFont().getTypefaceName(), kCellFontHeight, juce::Font::plain);
  return juce::Font(kCellFontHeight, juce::Font::plain);
}

}  // namespace loquen::UtteranceListPanelImpl

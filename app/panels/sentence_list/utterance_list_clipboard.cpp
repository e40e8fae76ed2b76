// The sentence list's rows on the clipboard. Copy writes the chosen cells
// of the selected rows as TAB-separated lines ending in CR LF, and, when the
// Sentence column is among them, the rows' portable copies as a "Clips"
// tree whose "columns" names the copied columns. Paste writes lines or such
// a tree into the rows from the first selected one on (appending sentences
// when lines run past the end); Insert makes new sentences from them and
// places them between their neighbours. Each is one named undo step, and a
// paste that changes nothing leaves none.

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/clipboard.h"
#include "editor/loquen_processor_editor.h"
#include "panels/sentence_list/cell_text_rules.h"
#include "panels/sentence_list/utterance_list_panel.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"

namespace loquen {

using namespace UtteranceListPanelImpl;

namespace {

// Property of the "Clips" tree: the keys of the copied columns joined with commas.
// copySelectedRows writes it, and getTreeColumns and getColumnsToKeep read it.
const juce::Identifier kColumns{"columns"};
// The comparisons use >=, so a text of 500 characters passes and one of 501 is refused, which
// agrees with maximumTextLength.
constexpr int kTextLimit = 501;  // characters from which a text is refused
// Start times are whole ticks: 1.5 s is 40,500,000. The cell texts hold seconds, so a pasted start
// has to be converted before a move.
constexpr int64_t kTicksPerSecond = 27'000'000;
constexpr int64_t kTicksPerMillisecond = 27'000;
// The columns held by RowExtras. A paste or insert that does not carry one of them puts the row's
// earlier value back through restoreRowExtras.
const int kExtrasColumns[] = {enableColumn, exportNameColumn, commentColumn};

bool hasKind(const std::vector<int>& kinds, int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

// Tallies the results of written cells.
struct PasteTally {
  // Counts unchanged cells too, so pasting the same values again raises no alert although it
  // changes nothing.
  int accepted = 0;
  int changes = 0;
  bool failed = false;
  // A notApplicable result counts nowhere: an audio clip in a pasted Sentence column neither fails
  // the paste nor makes it a success.
  void add(CellPasteResult result) {
    if (result == CellPasteResult::unchanged || result == CellPasteResult::changed) ++accepted;
    if (result == CellPasteResult::changed) ++changes;
    if (result == CellPasteResult::rejected) failed = true;
  }
};

// The values stand in the field order of RowExtras: disabled, export name, comment. A property the
// tree lacks reads as false or as an empty text.
RowExtras extrasOfTree(const juce::ValueTree& tree) {
  return {static_cast<bool>(tree[ids::disable]), tree[ids::export_name].toString(), tree[ids::comment].toString()};
}

}  // namespace

namespace UtteranceListPanelImpl {

// Splits at CR LF, CR or LF and ignores one final line end, so "a\r\nb\r\n" gives two lines. Empty
// lines inside or at the end are kept as rows: "a\n\n" gives "a" and an empty line.
juce::StringArray splitClipboardLines(const juce::String& text) {
  juce::String unified = text.replace("\r\n", "\n").replaceCharacter('\r', '\n');
  juce::StringArray lines;
  if (unified.isEmpty()) return lines;
  const bool droppedFinal = unified.endsWithChar('\n');
  if (droppedFinal) unified = unified.dropLastCharacters(1);
  // A lone line end means one empty line, unlike an empty text, which means no line. addTokens
  // yields nothing for an empty string, so the line is added by hand.
  if (unified.isEmpty()) {
    lines.add({});
    return lines;
  }
  lines.addTokens(unified, "\n", {});
  return lines;
}

juce::StringArray splitRowCells(const juce::String& line) {
  juce::StringArray cells;
  cells.addTokens(line, "\t", {});
  // addTokens gives no token for an empty line; every row must have at least one cell, so that an
  // empty line still counts as an empty cell.
  if (cells.isEmpty()) cells.add({});
  return cells;
}

// Tabs and line ends separate cells and rows on the clipboard, so inside a cell they become
// spaces. CR LF is replaced first to give one space instead of two.
juce::String cleanCellTextForCopy(const juce::String& text) {
  return text.replace("\r\n", " ").replaceCharacter('\t', ' ').replaceCharacter('\r', ' ').replaceCharacter('\n', ' ');
}

}  // namespace UtteranceListPanelImpl

// ---- Columns and cell texts ----

std::vector<Clip> UtteranceListPanel::getSelectedClipsInRowOrder() const {
  // The editor's selection comes in its own order, so each clip is paired with its row and sorted
  // by it. Selected clips without a row are dropped.
  std::vector<std::pair<int, Clip>> found;
  for (const Clip& clip : getSelectedClipsOfEditor())
    if (const int row = model.findRow(clip); row >= 0) found.emplace_back(row, clip);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Clip> clips;
  // Equal rows stand next to each other after the sort, so comparing with the last row taken
  // removes clips that were selected twice.
  int last = -1;
  for (const auto& [row, clip] : found)
    if (row != last) {
      clips.push_back(clip);
      last = row;
    }
  return clips;
}

// Walks the visible columns in their displayed order, so the copied cells follow the header as the
// user arranged it. With selectedOnly, columns outside the table's column selection are left out.
juce::Array<int> UtteranceListPanel::getCopyColumns(bool selectedOnly) const {
  juce::Array<int> columns;
  const juce::Array<int> selected = table.getSelectedColumns();
  if (const auto* header = table.getHeader())
    for (int i = 0; i < header->getNumColumns(true); ++i) {
      const int id = header->getColumnIdOfIndex(i, true);
      // The play and delete columns hold buttons and no text, so they are neither copied nor
      // pasted.
      if (id < enableColumn || id == deleteColumn || id > commentColumn) continue;
      if (selectedOnly && !selected.contains(id)) continue;
      columns.add(id);
    }
  // The result is never empty: without a usable column the Sentence column stands in, even when it
  // is hidden. getPasteColumns relies on this when it takes the first entry.
  if (columns.isEmpty()) columns.add(sentenceColumn);
  return columns;
}

// Several selected columns are taken as they are. A single one is the left edge of the paste: with
// Enable, Track, Start and Sentence visible, Track selected and two cells per line, the result is
// Track and Start. It may hold fewer than cellCount columns, which the callers must check.
juce::Array<int> UtteranceListPanel::getPasteColumns(int cellCount) const {
  const juce::Array<int> selected = getCopyColumns(true);
  if (selected.size() > 1 || cellCount < 2) return selected;
  const juce::Array<int> visible = getCopyColumns(false);
  const int at = visible.indexOf(selected.getFirst());
  // Happens when Sentence is the fallback but hidden: there is no visible position to extend from,
  // so the one column is returned.
  if (at < 0) return selected;
  juce::Array<int> columns;
  for (int i = at; i < visible.size() && columns.size() < cellCount; ++i) columns.add(visible[i]);
  return columns;
}

juce::String UtteranceListPanel::getCellTextForCopy(const Clip& clip, int columnId) const {
  // Held over the whole switch, so that the several reads behind one cell text see the same state
  // of the clip.
  const DataNode::ScopedLock held(clip);
  const auto sentence = clip.asUtterance();
  switch (columnId) {
    case enableColumn:
      // A clip without content copies as "0" whatever its own disable flag says.
      return clip.isEmpty() || clip.isDisabled() ? "0" : "1";
    case trackColumn:
      return clip.getTrack().getName();
    case startColumn:
      return clip.getStartText();
    case endColumn:
      return clip.getEndTimeText();
    case durationColumn:
      return clip.getDurationText();
    case sentenceColumn:
      if (sentence) return sentence->getText();
      if (const auto audioClip = clip.asAudioClip()) return audioClip->getDisplayPath();
      return {};
    case exportNameColumn:
      return sentence ? sentence->getExportName() : juce::String();
    case commentColumn:
      return clip.getComment();
    default:
      return {};
  }
}

juce::String UtteranceListPanel::getRowText(const Clip& clip, const juce::Array<int>& columns) const {
  juce::StringArray cells;
  for (int id : columns) cells.add(cleanCellTextForCopy(getCellTextForCopy(clip, id)));
  return cells.joinIntoString("\t");
}

// Decides what Cut may empty: texts that are not already empty. Enable, Track and the times have
// no empty state, so Cut copies them but leaves them alone.
bool UtteranceListPanel::isCellClearable(const Clip& clip, int columnId) const {
  const auto sentence = clip.asUtterance();
  switch (columnId) {
    case sentenceColumn: return sentence && sentence->getText().isNotEmpty();
    case exportNameColumn: return sentence && sentence->getExportName().isNotEmpty();
    case commentColumn: return clip.getComment().isNotEmpty();
    default: return false;
  }
}

// Writes one cell and reports what came of it: notApplicable when the cell cannot take the value,
// rejected when the text is invalid or refused, unchanged when nothing had to be written. The
// Track column is not handled here, as a move replaces the clip handle; pasteTrackCell does that.
UtteranceListPanel::CellPasteResult UtteranceListPanel::setCellFromText(const Clip& clip, int columnId,
                                                                        const juce::String& text,
                                                                        juce::UndoManager* um) {
  if (!clip.isValid()) return CellPasteResult::notApplicable;
  const DataNode::ScopedLock held(clip);
  const juce::String trimmed = text.trim();
  const auto sentence = clip.asUtterance();
  switch (columnId) {
    case enableColumn: {
      if (clip.isEmpty() || trimmed.isEmpty()) return CellPasteResult::notApplicable;
      const juce::String word = trimmed.toLowerCase();
      bool enabled = false;
      if (word == "1" || word == "true")
        enabled = true;
      else if (word != "0" && word != "false")
        return CellPasteResult::rejected;
      // Nothing is written for an equal value, so the paste can tell an idle step from a real one.
      if (enabled == !clip.isDisabled()) return CellPasteResult::unchanged;
      clip.setDisabled(!enabled, um);
      return CellPasteResult::changed;
    }
    case startColumn:
    case endColumn: {
      if (clip.isEmpty() || trimmed.isEmpty()) return CellPasteResult::notApplicable;
      const auto value = parseSeconds(text);
      if (!value) return CellPasteResult::rejected;
      if (columnId == startColumn) {
        // Compares with the start as displayed, not with the exact ticks. Pasting a row's own
        // copied text back therefore does not round its start to the displayed digits.
        if (*value == clip.getStartText().getDoubleValue()) return CellPasteResult::unchanged;
        clip.setStartSeconds(*value, um);
        return CellPasteResult::changed;
      }
      const double length = clip.getDurationSeconds();
      // An end time moves the clip and keeps its length. The end is raised to at least the length,
      // so the start cannot fall below zero: for a clip of 2.5 s, an end of 6 gives start 3.5, and
      // an end of 1 gives start 0.
      const double end = std::max(*value, length);
      if (end == clip.getEndTimeText().getDoubleValue()) return CellPasteResult::unchanged;
      clip.setStartSeconds(end - length, um);
      return CellPasteResult::changed;
    }
    case sentenceColumn: {
      if (!sentence) return CellPasteResult::notApplicable;
      // A text of nothing but blanks counts as clearing the sentence. Other texts keep their
      // leading and trailing blanks.
      const juce::String newText = isBlank(text) ? juce::String() : text;
      if (newText.length() >= kTextLimit) return CellPasteResult::rejected;
      if (newText == sentence->getText()) return CellPasteResult::unchanged;
      sentence->setText(newText, um, true, true);
      // setText reports no failure here, so the stored text is read back: if it differs from the
      // requested one, the text was refused.
      return sentence->getText() != newText ? CellPasteResult::rejected : CellPasteResult::changed;
    }
    case exportNameColumn:
      if (!sentence) return CellPasteResult::notApplicable;
      if (text == sentence->getExportName()) return CellPasteResult::unchanged;
      sentence->setExportName(text, um);
      return CellPasteResult::changed;
    case commentColumn:
      if (text.length() >= kTextLimit) return CellPasteResult::rejected;
      if (text == clip.getComment()) return CellPasteResult::unchanged;
      clip.setComment(text, um);
      return CellPasteResult::changed;
    default:
      return CellPasteResult::notApplicable;
  }
}

// takeSnapshot calls this while it already holds the clip's lock, so the lock is taken twice on
// one thread.
UtteranceListPanel::RowExtras UtteranceListPanel::captureRowExtras(const Clip& clip) {
  const DataNode::ScopedLock held(clip);
  const auto sentence = clip.asUtterance();
  return {clip.isDisabled(), sentence ? sentence->getExportName() : juce::String(), clip.getComment()};
}

// Writes back just the columns listed in columnIds; the other fields of extras are ignored. Audio
// clips have no export name to restore.
void UtteranceListPanel::restoreRowExtras(const Clip& clip, const RowExtras& extras, const juce::Array<int>& columnIds,
                                          juce::UndoManager* um) {
  const DataNode::ScopedLock held(clip);
  for (int id : columnIds) {
    if (id == enableColumn && clip.isDisabled() != extras.disabled) clip.setDisabled(extras.disabled, um);
    if (id == exportNameColumn)
      if (const auto sentence = clip.asUtterance()) sentence->setExportName(extras.exportName, um);
    if (id == commentColumn) clip.setComment(extras.comment, um);
  }
}

// ---- Copy and Cut ----

bool UtteranceListPanel::copySelectedRows(const std::vector<Clip>& clips) {
  ClipboardOwnerHook* hook = editor != nullptr ? editor->getClipboardHook() : nullptr;
  if (hook == nullptr) return false;
  // cutSelectedRows already holds the project lock when it calls in here, which works because
  // juce::CriticalSection is re-entrant.
  const juce::ScopedLock held(editor->getProcessor().getProjectLock());
  ClipboardWriter writer(*hook);
  const juce::Array<int> columns = getCopyColumns(true);
  juce::String text;
  juce::ValueTree tree;
  // The portable copies go along when the Sentence column is copied. A copy of, say, just the
  // comments stays plain text, so its paste cannot overwrite whole sentences.
  if (columns.contains(sentenceColumn)) {
    juce::StringArray keys;
    for (int id : columns) keys.add(table.getColumnKey(id));
    tree = juce::ValueTree(ids::Clips);
    tree.setProperty(kColumns, keys.joinIntoString(","), nullptr);
  }
  for (const Clip& clip : clips) {
    text << getRowText(clip, columns) << "\r\n";
    // An invalid tree means the Sentence column was not copied. Clips that give no portable copy
    // still have their line in the text.
    if (tree.isValid())
      if (juce::ValueTree copy = clip.createPortableTree(); copy.isValid()) tree.appendChild(copy, nullptr);
  }
  if (text.isNotEmpty()) writer.writeText(text);
  if (tree.isValid()) writer.writeTree(tree);
  return true;
}

bool UtteranceListPanel::cutSelectedRows() {
  if (editor == nullptr) return false;
  const juce::ScopedLock held(editor->getProcessor().getProjectLock());
  // The clips and columns are read under the lock that also covers the clearing, so what is
  // cleared is what was copied.
  const std::vector<Clip> clips = getSelectedClipsInRowOrder();
  if (!copySelectedRows(clips)) return false;
  const juce::Array<int> columns = getCopyColumns(true);
  std::vector<std::pair<Clip, int>> cells;
  for (const Clip& clip : clips)
    for (int id : columns)
      if (isCellClearable(clip, id)) cells.emplace_back(clip, id);
  // Checked before beginEdit, so that a cut with nothing to clear opens no undo step. The copy has
  // been made by then, hence the result true.
  if (cells.empty()) {
    playAlert();
    return true;
  }
  const auto step = editor->beginEdit("Cut");
  for (const auto& [clip, id] : cells) setCellFromText(clip, id, {}, undoManager());
  return true;
}

// ---- Paste ----

bool UtteranceListPanel::pasteAtRow(int row) {
  // The result tells whether the paste was handled here, not whether it changed anything: the
  // paths that end in an alert return true as well.
  ClipboardOwnerHook* hook = editor != nullptr ? editor->getClipboardHook() : nullptr;
  const Clip clip = model.getClip(row);
  if (hook == nullptr || !clip.isValid()) return false;
  juce::CriticalSection& lock = editor->getProcessor().getProjectLock();
  const juce::ScopedLock held(lock);
  ClipboardReader reader(*hook, &lock);
  const std::vector<int> kinds = reader.getAvailableKinds();
  if (hasKind(kinds, 2)) return false;
  if (hasKind(kinds, 1)) {
    // The tree is used if its first child has the same type as the clip in the start row.
    // Otherwise, for example with sentences pasted onto an audio clip, the plain text is tried
    // next.
    const juce::ValueTree tree = reader.readTree(1);
    if (tree.getNumChildren() > 0 && tree.getChild(0).getType() == clip.getTree().getType())
      return pasteClipsTree(tree, row);
  }
  if (hasKind(kinds, 0)) return pasteTextRows(reader.readText(), row);
  return false;
}

// Records what is needed to undo a move or to compare afterwards. The full tree copy is optional,
// as text pastes need it only when a move and a new text can meet in one row.
UtteranceListPanel::RowSnapshot UtteranceListPanel::takeSnapshot(const Clip& clip, bool withTree) const {
  const DataNode::ScopedLock held(clip);
  return {clip.getTrack(), clip.getStartTime(), withTree ? clip.getTree().createCopy() : juce::ValueTree(),
          captureRowExtras(clip)};
}

void UtteranceListPanel::restoreFromSnapshot(Clip& clip, const RowSnapshot& snapshot, juce::UndoManager* um) {
  // The clip goes back to its track first. If that move fails, its contents are left as they are,
  // because the snapshot belongs to the clip on its old track.
  if (clip.getTrack() != snapshot.track && !moveClipToTrack(clip, snapshot.track, snapshot.start, um)) return;
  if (!snapshot.tree.isValid()) return;
  // Fetched after the move, since moveClipToTrack may have replaced the handle and with it the
  // tree.
  juce::ValueTree tree = clip.getTree();
  tree.copyPropertiesAndChildrenFrom(snapshot.tree, um);
}

Track UtteranceListPanel::findTrackForClipByName(const Clip& clip, const juce::String& name) const {
  if (editor == nullptr) return {};
  const PluginData root = editor->getPluginData();
  // Sentences look among speech tracks and audio clips among audio tracks. Names must match
  // exactly, and the first match in project order wins when several tracks share a name.
  const int wanted = clip.getKind() == Clip::kUtterance ? Track::kSpeech : Track::kAudio;
  for (int i = 0; i < root.getNumTracks(); ++i)
    if (const Track track = root.getTrack(i); track.getKind() == wanted && track.getName() == name) return track;
  return {};
}

// On success the caller's handle is replaced by the moved clip and must be used from then on; on
// failure it stays as it was. A clip and a track of different kinds give false.
bool UtteranceListPanel::moveClipToTrack(Clip& clip, const Track& track, int64_t startTicks, juce::UndoManager* um) {
  if (const auto sentence = clip.asUtterance(); sentence && track.getKind() == Track::kSpeech) {
    const Utterance moved = track.asSpeechTrack().moveUtterance(*sentence, startTicks, um);
    if (!moved.isValid()) return false;
    clip = moved.toClip();
    return true;
  }
  if (const auto audioClip = clip.asAudioClip(); audioClip && track.getKind() == Track::kAudio) {
    const Clip moved = track.asAudioTrack().moveAudioClip(*audioClip, startTicks, um);
    if (!moved.isValid()) return false;
    clip = moved;
    return true;
  }
  return false;
}

UtteranceListPanel::CellPasteResult UtteranceListPanel::pasteTrackCell(Clip& clip, const juce::String& trackName,
                                                                       const juce::String& startText,
                                                                       bool sentenceAlsoPasted,
                                                                       juce::UndoManager* um) {
  if (trackName.isEmpty()) return CellPasteResult::notApplicable;
  const Track target = findTrackForClipByName(clip, trackName);
  if (!target.isValid()) return CellPasteResult::rejected;
  const Track own = clip.getTrack();
  if (own == target) return CellPasteResult::unchanged;
  // A move keeps the clip's own start unless the row also brings a Start cell. An unreadable Start
  // refuses the move before anything is touched.
  int64_t start = clip.getStartTime();
  if (startText.trim().isNotEmpty()) {
    const auto seconds = parseSeconds(startText);
    if (!seconds) return CellPasteResult::rejected;
    // Seconds are rounded to the nearest tick: adding 0.5 before floor turns 40,499,999.6 into
    // 40,500,000.
    start = static_cast<int64_t>(std::floor(*seconds * static_cast<double>(kTicksPerSecond) + 0.5));
  }
  // A sentence with content may not change to a track of another language while it keeps its text.
  // When the text is pasted too it gets replaced anyway, so the check is skipped.
  if (target.getKind() == Track::kSpeech && !sentenceAlsoPasted && !clip.isEmpty() &&
      target.asSpeechTrack().getLanguage() != own.asSpeechTrack().getLanguage())
    return CellPasteResult::rejected;
  return moveClipToTrack(clip, target, start, um) ? CellPasteResult::changed : CellPasteResult::rejected;
}

// Picks the last speech track that has clips; empty tracks behind it do not count. If none has
// clips the first speech track is used, and without speech tracks the result is invalid.
SpeechTrack UtteranceListPanel::getTrackForNewRows() const {
  if (editor == nullptr) return {};
  const PluginData root = editor->getPluginData();
  SpeechTrack first, lastWithClips;
  for (int i = 0; i < root.getNumTracks(); ++i) {
    const Track track = root.getTrack(i);
    if (track.getKind() != Track::kSpeech) continue;
    if (!first.isValid()) first = track.asSpeechTrack();
    if (track.getNumClips() > 0) lastWithClips = track.asSpeechTrack();
  }
  return lastWithClips.isValid() ? lastWithClips : first;
}

// Fills targets up to neededCount with new sentences at the end of one track and returns whether
// any was added. It may stop early, so callers compare the size of targets again to detect lines
// without a row.
bool UtteranceListPanel::appendRowsForPaste(std::vector<Clip>& targets, int neededCount, juce::UndoManager* um) {
  if (targets.empty() || static_cast<int>(targets.size()) >= neededCount) return false;
  const SpeechTrack track = getTrackForNewRows();
  if (!track.isValid()) return false;
  bool appended = false;
  while (static_cast<int>(targets.size()) < neededCount) {
    const Utterance added = track.insertNewUtterance(track.getNumClips(), um);
    if (!added.isValid()) break;
    targets.push_back(added.toClip());
    appended = true;
  }
  return appended;
}

juce::Array<int> UtteranceListPanel::getTreeColumns(const juce::ValueTree& tree) const {
  juce::Array<int> columns;
  if (!tree.hasProperty(kColumns)) return columns;
  juce::StringArray keys;
  keys.addTokens(tree[kColumns].toString(), ",", {});
  // The result follows this table's visible order, and a carried column that is hidden here is
  // treated as not carried. Keys are compared with case.
  for (int id : getCopyColumns(false))
    if (keys.contains(table.getColumnKey(id), false)) columns.add(id);
  return columns;
}

juce::Array<int> UtteranceListPanel::getColumnsToKeep(const juce::ValueTree& tree) const {
  juce::Array<int> kept;
  // A tree without the column list makes no statement about its columns, so nothing is protected
  // and all its values are taken over.
  if (!tree.hasProperty(kColumns)) return kept;
  const juce::Array<int> carried = getTreeColumns(tree);
  for (int id : kExtrasColumns)
    if (!carried.contains(id)) kept.add(id);
  return kept;
}

bool UtteranceListPanel::pasteTextRows(const juce::String& text, int startRow) {
  if (editor == nullptr) return false;
  const juce::StringArray lines = splitClipboardLines(text);
  // An empty clipboard text counts as handled, without an alert or an undo step.
  if (lines.isEmpty()) return true;
  std::vector<juce::StringArray> cells;
  int n = 0;
  for (const juce::String& line : lines) {
    cells.push_back(splitRowCells(line));
    n = std::max(n, cells.back().size());
  }
  // The widest line decides the number of columns. If they do not fit, nothing is written at all:
  // three cells per line starting at the second last visible column end in the alert.
  const juce::Array<int> columns = getPasteColumns(n);
  if (columns.size() < n) {
    playAlert();
    return true;
  }
  std::vector<Clip> targets;
  for (int i = 0; i < lines.size(); ++i) {
    // Stops at the end of the table. Lines beyond it get new sentences from appendRowsForPaste, or
    // count as failed if none can be made.
    const Clip clip = model.getClip(startRow + i);
    if (!clip.isValid()) break;
    targets.push_back(clip);
  }
  auto position = [&](int id) {
    const int at = columns.indexOf(id);
    // More columns may be selected than the lines have cells; those beyond the widest line count
    // as not pasted, not as empty.
    return at >= 0 && at < n ? at : -1;
  };
  const int trackAt = position(trackColumn), sentenceAt = position(sentenceColumn), startAt = position(startColumn);
  juce::Array<int> kept;
  for (int id : kExtrasColumns)
    if (position(id) < 0) kept.add(id);

  juce::UndoManager* um = undoManager();
  const auto step = editor->beginEdit("Paste Sentence");
  PasteTally tally;
  const bool appended = appendRowsForPaste(targets, lines.size(), um);
  std::vector<RowSnapshot> snapshots;
  // Taken after appending and before the first write, so index t means the same row in targets,
  // snapshots and cells.
  for (const Clip& clip : targets) snapshots.push_back(takeSnapshot(clip, trackAt >= 0 && sentenceAt >= 0));
  auto cellOf = [&](size_t line, int at) {
    // A line shorter than the widest one gives empty texts for its missing cells. These clear
    // Sentence, Export Name and Comment, while Track, Enable, Start and End ignore an empty text.
    return at >= 0 && at < cells[line].size() ? cells[line][at] : juce::String();
  };

  // Moves run before the other cells, because they replace the handles in targets and the sentence
  // text must land on the new track.
  if (trackAt >= 0)
    for (size_t t = targets.size(); t-- > 0;)
      tally.add(pasteTrackCell(targets[t], cellOf(t, trackAt), startAt >= 0 ? cellOf(t, startAt) : juce::String(),
                               sentenceAt >= 0, um));
  if (sentenceAt >= 0) {
    std::vector<size_t> refusedMoved;
    for (size_t t = 0; t < targets.size(); ++t) {
      const CellPasteResult result = setCellFromText(targets[t], sentenceColumn, cellOf(t, sentenceAt), um);
      tally.add(result);
      // Without a move there is nothing to take back, as a refused text alone is just tallied as a
      // failure.
      if (result == CellPasteResult::rejected && targets[t].getTrack() != snapshots[t].track) refusedMoved.push_back(t);
    }
    // A refused text takes its row's move back, in the same step.
    for (auto it = refusedMoved.rbegin(); it != refusedMoved.rend(); ++it) {
      restoreFromSnapshot(targets[*it], snapshots[*it], um);
      // The move was tallied as a change. With one moved row and a refused text, changes goes from
      // 1 back to 0, and the paste then counts as having changed nothing.
      if (targets[*it].getTrack() == snapshots[*it].track) --tally.changes;
    }
  }
  for (size_t t = 0; t < targets.size(); ++t) {
    for (int id : {startColumn, endColumn, enableColumn, exportNameColumn, commentColumn}) {
      // Start and End both set the clip's start, so with both pasted End would overwrite what
      // Start has just written. Start wins.
      if (id == endColumn && startAt >= 0) continue;
      if (const int at = position(id); at >= 0) tally.add(setCellFromText(targets[t], id, cellOf(t, at), um));
    }
    restoreRowExtras(targets[t], snapshots[t].extras, kept, um);
  }

  const bool changed = appended || tally.changes > 0;
  // The step may contain actions although the outcome is unchanged, such as a move and its
  // reversal, so it is undone instead of being left in the history.
  if (!changed && um != nullptr) um->undoCurrentTransactionOnly();
  // The alert can accompany a partly successful paste: one rejected cell or one line without a row
  // is enough.
  if (tally.accepted == 0 || tally.failed || static_cast<int>(targets.size()) < lines.size()) playAlert();
  if (changed) LoquenProcessorEditor::setSelectedClipsAsync(this, targets);
  return true;
}

bool UtteranceListPanel::pasteClipsTree(const juce::ValueTree& tree, int startRow) {
  if (editor == nullptr) return false;
  const int children = tree.getNumChildren();
  std::vector<Clip> targets;
  for (int i = 0; i < children; ++i) {
    const Clip clip = model.getClip(startRow + i);
    if (!clip.isValid()) break;
    targets.push_back(clip);
  }
  if (targets.empty()) return true;
  // For a tree without a column list this is empty, so no track or time is applied separately and
  // just the contents are assigned.
  const juce::Array<int> columns = getTreeColumns(tree);
  const juce::Array<int> kept = getColumnsToKeep(tree);
  const bool hasTrack = columns.contains(trackColumn), hasStart = columns.contains(startColumn),
             hasEnd = columns.contains(endColumn);

  juce::UndoManager* um = undoManager();
  const auto step =
      editor->beginEdit(targets.front().getKind() == Clip::kUtterance ? "Paste Sentence" : "Paste Audio Clip");
  // New rows are made for sentences alone, and the count stops at the first child of another type.
  // With 2 rows and the children sentence, sentence, sentence, audio clip, sentence, needed
  // becomes 3.
  int needed = static_cast<int>(targets.size());
  while (needed < children && tree.getChild(needed).getType() == ids::Utterance) ++needed;
  const bool appended = appendRowsForPaste(targets, needed, um);
  std::vector<RowSnapshot> snapshots;
  // The tree copy is needed for every row here: it restores a refused sentence and serves as the
  // comparison that decides whether anything changed.
  for (const Clip& clip : targets) snapshots.push_back(takeSnapshot(clip, true));

  PasteTally tally;
  if (hasTrack)
    for (size_t t = targets.size(); t-- > 0;) {
      const juce::ValueTree child = tree.getChild(static_cast<int>(t));
      if (child.getType() != targets[t].getTree().getType()) continue;
      // The child's content replaces the sentence right after the move, so the language check of
      // pasteTrackCell is switched off by passing true.
      tally.add(pasteTrackCell(targets[t], child[ids::track_name].toString(),
                               hasStart ? child[ids::start].toString() : juce::String(), true, um));
    }

  bool changed = appended;
  for (size_t t = 0; t < targets.size(); ++t) {
    Clip& target = targets[t];
    const juce::ValueTree child = tree.getChild(static_cast<int>(t));
    // A mixed tree can pair a sentence with an audio clip row. Such a row is skipped and reported,
    // and the rest still goes in.
    if (child.getType() != target.getTree().getType()) {
      tally.failed = true;
      continue;
    }
    if (const auto sentence = target.asUtterance()) {
      sentence->assignFrom(child, std::nullopt, um);
      // A sentence that is empty after taking over a child with content means the content was
      // refused. The snapshot then restores the old contents and also the old track.
      if (sentence->isEmpty() && !LoquenDataImpl::UtteranceImplBase::isTreeEmpty(child)) {
        restoreFromSnapshot(target, snapshots[t], um);
        tally.failed = true;
        continue;
      }
    } else if (const auto audioClip = target.asAudioClip()) {
      audioClip->assignFrom(child, um);
    }
    ++tally.accepted;
    if (hasStart) {
      tally.add(setCellFromText(target, startColumn, child[ids::start].toString(), um));
    } else if (hasEnd) {
      // The copied end is rebuilt from the child's start and a length. An audio child starting at
      // 4 s and lasting 3 s gives end 7, so a target lasting 2 s starts at 5. For sentences the
      // target's own new length is used.
      const double length = target.getKind() == Clip::kAudioClip
                                ? static_cast<double>(child[ids::duration])
                                : target.getDurationSeconds();
      const double end = static_cast<double>(child[ids::start]) + length;
      tally.add(setCellFromText(target, endColumn, juce::String(end, 3), um));
    }
    // assignFrom has taken over the child as a whole, so the columns that were not copied get the
    // row's earlier values back last.
    restoreRowExtras(target, snapshots[t].extras, kept, um);
    // Compares the outcome instead of counting writes, so pasting a row onto itself is recognised
    // as no change.
    if (target.getTrack() != snapshots[t].track || !target.getTree().isEquivalentTo(snapshots[t].tree)) changed = true;
  }

  if (!changed && um != nullptr) um->undoCurrentTransactionOnly();
  if (tally.accepted == 0 || tally.failed || static_cast<int>(targets.size()) < children) playAlert();
  if (changed) LoquenProcessorEditor::setSelectedClipsAsync(this, targets);
  return true;
}

// ---- Insert ----

bool UtteranceListPanel::insertFromClipboard(bool below) {
  ClipboardOwnerHook* hook = editor != nullptr ? editor->getClipboardHook() : nullptr;
  // The first selected row is the anchor and must be a sentence; its track receives all the new
  // ones.
  const Clip clip = model.getClip(table.getFirstSelectedRow());
  const auto selected = clip.asUtterance();
  if (hook == nullptr || !selected) return false;
  const SpeechTrack track = selected->getTrack();
  if (!track.isValid()) return false;
  juce::CriticalSection& lock = editor->getProcessor().getProjectLock();
  const juce::ScopedLock held(lock);
  ClipboardReader reader(*hook, &lock);
  const std::vector<int> kinds = reader.getAvailableKinds();
  // The position in the track, not the table row, as the rows may be sorted by another column.
  int index = track.indexOfClip(clip) + (below ? 1 : 0);
  juce::UndoManager* um = undoManager();

  if (hasKind(kinds, 1)) {
    const juce::ValueTree tree = reader.readTree(1);
    if (!tree.isValid() || tree.getNumChildren() == 0) return false;
    // All children are checked before the step begins, so a tree with an audio clip in it is
    // refused whole and leaves no half insert behind.
    for (int i = 0; i < tree.getNumChildren(); ++i)
      if (tree.getChild(i).getType() != ids::Utterance) {
        playAlert();
        return true;
      }
    const auto step = editor->beginEdit("Insert Sentence");
    const juce::Array<int> kept = getColumnsToKeep(tree);
    juce::Array<int> carried;
    // Carried is the counterpart of kept: an empty child has no content to assign, so its Enable,
    // Export Name and Comment are written directly.
    for (int id : kExtrasColumns)
      if (!kept.contains(id)) carried.add(id);
    std::vector<Utterance> inserted;
    std::optional<int64_t> firstStart;
    for (int i = 0; i < tree.getNumChildren(); ++i) {
      const juce::ValueTree child = tree.getChild(i);
      const Utterance added = track.insertNewUtterance(index, um);
      if (!added.isValid()) continue;
      // Advances only after a successful insert, so the new sentences stand next to each other in
      // the order of the clipboard.
      ++index;
      inserted.push_back(added);
      if (LoquenDataImpl::UtteranceImplBase::isTreeEmpty(child)) {
        restoreRowExtras(added, extrasOfTree(child), carried, um);
        continue;
      }
      // The new sentence's own values, read before assignFrom overwrites them, so columns that
      // were not copied end up as in any new sentence.
      const RowExtras extras = captureRowExtras(added);
      added.assignFrom(child, firstStart, um);
      // The start of the first sentence with content is handed to those after it. The final times
      // come from layoutInsertedSentences.
      if (!firstStart) firstStart = added.getStartTime();
      restoreRowExtras(added, extras, kept, um);
    }
    layoutInsertedSentences(inserted, below, um);
    if (!below) LoquenProcessorEditor::setSelectedClipAsync(this, clip);
    return true;
  }
  if (hasKind(kinds, 2)) return false;
  if (!hasKind(kinds, 0)) return false;

  const juce::StringArray lines = splitClipboardLines(reader.readText());
  std::vector<juce::StringArray> cells;
  int n = 0;
  for (const juce::String& line : lines) {
    cells.push_back(splitRowCells(line));
    n = std::max(n, cells.back().size());
  }
  const juce::Array<int> columns = getPasteColumns(n);
  if (columns.size() < n) {
    playAlert();
    return true;
  }
  auto position = [&](int id) {
    const int at = columns.indexOf(id);
    return at >= 0 && at < n ? at : -1;
  };
  const auto step = editor->beginEdit("Insert Sentence");
  const int textAt = position(sentenceColumn);
  bool failed = false;
  std::vector<Utterance> inserted, filled;
  // The source line of each inserted sentence. A failed insert skips its line, so the two indexes
  // can drift apart.
  std::vector<size_t> lineOf;
  std::optional<int64_t> firstStart;
  for (size_t line = 0; line < cells.size(); ++line) {
    const Utterance added = track.insertNewUtterance(index, um);
    if (!added.isValid()) continue;
    ++index;
    inserted.push_back(added);
    lineOf.push_back(line);
    const juce::String text = textAt >= 0 && textAt < cells[line].size() ? cells[line][textAt] : juce::String();
    // The sentence stays in the track as an empty row when its text is too long or refused, so its
    // other cells can still be written below.
    if (text.length() >= kTextLimit) {
      failed = true;
      continue;
    }
    if (isBlank(text)) continue;
    added.setText(text, firstStart, um, true, true);
    if (added.isEmpty()) {
      failed = true;
      continue;
    }
    if (!firstStart) firstStart = added.getStartTime();
    filled.push_back(added);
  }
  // Just the filled sentences are laid out. The cells that follow go to all inserted ones,
  // including those without text.
  layoutInsertedSentences(filled, below, um);
  for (size_t i = 0; i < inserted.size(); ++i)
    for (int id : kExtrasColumns)
      if (const int at = position(id); at >= 0 && at < cells[lineOf[i]].size())
        if (setCellFromText(inserted[i], id, cells[lineOf[i]][at], um) == CellPasteResult::rejected) failed = true;
  if (!below) LoquenProcessorEditor::setSelectedClipAsync(this, clip);
  if (failed) playAlert();
  return true;
}

// Places new sentences between the nearest sentences with content on either side. They follow the
// previous one if placeAfterPrevious is set, and otherwise are packed against the next one. The
// gap shrinks when room is short; if the lengths alone do not fit, the sentences overlap. The list
// must be in track order.
void UtteranceListPanel::layoutInsertedSentences(const std::vector<Utterance>& sentences, bool placeAfterPrevious,
                                                 juce::UndoManager* um) {
  std::vector<Utterance> placed;
  for (const Utterance& sentence : sentences)
    if (!sentence.isEmpty()) placed.push_back(sentence);
  // Nothing received content: there is nothing to place (and the spacing
  // below would divide by zero).
  if (placed.empty()) return;
  const SpeechTrack track = sentences.front().getTrack();
  if (!track.isValid()) return;
  LoquenConfig* settings = editor != nullptr ? editor->getSettings() : nullptr;
  int64_t gap = settings != nullptr ? std::max<int64_t>(0, settings->getClipGapDuration()) : 0;

  const int firstIndex = track.indexOfClip(sentences.front());
  const int lastIndex = track.indexOfClip(sentences.back());
  bool hasPrevious = false;
  int64_t prevStart = 0, prevLength = 0;
  // Empty sentences are skipped, as they take up no time. Without a previous sentence the time
  // line's zero serves as its start, with length zero.
  for (int i = firstIndex - 1; i >= 0; --i)
    if (const Utterance u = track.getUtterance(i); !u.isEmpty()) {
      hasPrevious = true;
      prevStart = u.getStartTime();
      prevLength = u.getDuration();
      break;
    }
  std::optional<int64_t> nextStart;
  for (int i = lastIndex + 1; i < track.getNumClips(); ++i)
    if (const Utterance u = track.getUtterance(i); !u.isEmpty()) {
      nextStart = u.getStartTime();
      break;
    }

  if (!nextStart || *nextStart == std::numeric_limits<int64_t>::max()) {
    // Without a sentence after them: one after the other from the first.
    for (size_t i = 1; i < placed.size(); ++i)
      placed[i].setStartTime(placed[i - 1].getStartTime() + placed[i - 1].getDuration() + gap, um);
    return;
  }

  // Measured from the start of the previous sentence, so its length counts among the lengths to be
  // fitted.
  const int64_t space = *nextStart - prevStart;
  std::vector<int64_t> lengths;
  if (hasPrevious) lengths.push_back(prevLength);
  for (const Utterance& sentence : placed) lengths.push_back(sentence.getDuration());
  int64_t total = 0;
  for (int64_t length : lengths) total += length;
  const auto k = static_cast<int64_t>(lengths.size());

  int64_t cap = 0, used = 0;
  if (total <= space) {
    const int64_t slots = static_cast<int64_t>(placed.size()) + (prevLength > 0 ? 1 : 0);
    // Shares the free time evenly, rounded down to whole milliseconds. With 10 s of space, 8 s of
    // lengths, 3 slots and a gap of 1 s, the 2 s left give 666 ms each.
    if (total + slots * gap >= space) gap = (space - total) / slots / kTicksPerMillisecond * kTicksPerMillisecond;
    used = total + slots * gap;
    // In this branch the cap is at least the gap plus any length, so it does not shorten a step
    // further down.
    cap = gap + *std::max_element(lengths.begin(), lengths.end());
  } else {
    gap = 0;
    // Looks for the largest step between starts that still fits. Each candidate is the space used
    // if no step exceeds the j-th shortest length. Lengths of 2, 3 and 6 s in 9 s of space give 6,
    // 8 and 11, so the cap is 3 s and 8 s are used.
    std::vector<int64_t> sorted = lengths;
    std::sort(sorted.begin(), sorted.end());
    int64_t below = 0, previousCandidate = 0;
    int64_t j = 0;
    for (; j < k; ++j) {
      const int64_t candidate = sorted[static_cast<size_t>(j)] * (k - j) + below;
      // The last candidate equals the total, which exceeds the space in this branch, so the loop
      // ends here with j below k.
      if (candidate > space) break;
      previousCandidate = candidate;
      below += sorted[static_cast<size_t>(j)];
    }
    if (j > 0) {
      cap = sorted[static_cast<size_t>(j - 1)];
      used = previousCandidate;
    } else {
      // Even the shortest length is too long for all of them, so the starts are spread evenly:
      // lengths of 2 and 4 s in 3 s of space start 1.5 s apart.
      cap = space / k / kTicksPerMillisecond * kTicksPerMillisecond;
      used = cap * k;
    }
  }

  const int64_t first = std::min(cap, gap + prevLength);
  std::vector<int64_t> starts;
  // In the example of 2, 3 and 6 s, with the previous sentence at 0 and the next at 9 s, the new
  // ones start at 2 and 5 s when placed after the previous one. Packed against the next they start
  // at 9 - 8 + 2 = 3 and at 6 s.
  int64_t t = placeAfterPrevious ? prevStart + (prevLength > 0 ? first : 0) : *nextStart - used + first;
  for (const Utterance& sentence : placed) {
    starts.push_back(t);
    // The cap limits the distance to the next start, not the sentence itself, so a longer sentence
    // runs on under the one that follows.
    t += std::min(cap, gap + sentence.getDuration());
  }
  // All starts are computed before the first is written, so no write can influence a later
  // position.
  if (placeAfterPrevious) {
    for (size_t i = placed.size(); i-- > 0;) placed[i].setStartTime(starts[i], um);
  } else {
    for (size_t i = 0; i < placed.size(); ++i) placed[i].setStartTime(starts[i], um);
  }
}

}  // namespace loquen

// What the sentence table's cells show and how an edit changes the
// project: the cell texts, the commit of a typed text, the Enable box, the
// Play and Delete buttons, the change of track, deleting rows and the row
// menu. Every change is one named undo step; unchanged times and texts
// make none.

#include <algorithm>

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/sentence_list/cell_text_rules.h"
#include "panels/sentence_list/sentence_table_model.h"
#include "processor/loquen_processor.h"

namespace loquen::UtteranceListPanelImpl {

namespace {

// Compares with Clip's own ==, in a linear scan, so a clip counts as present when an equal one is
// in the list, whatever its position.
bool contains(const std::vector<Clip>& clips, const Clip& clip) {
  return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

}  // namespace

// A row without a clip gives an empty text. The editing flag matters for the export name alone;
// the other columns show the same text in both states.
juce::String TableListBoxModel::getCellText(int row, int columnId, bool editing) {
  const Clip clip = getClip(row);
  if (!clip.isValid()) return {};
  const DataNode::ScopedLock held(clip);
  switch (columnId) {
    case startColumn:
      return clip.getStartText();
    case endColumn:
      return clip.getEndTimeText();
    case durationColumn:
      return clip.getDurationText();
    // Audio clips show their path here, but setCellText accepts this column for sentences only, so
    // the path can't be typed over.
    case sentenceColumn:
      if (const auto sentence = clip.asUtterance()) return sentence->getText();
      if (const auto audioClip = clip.asAudioClip()) return audioClip->getDisplayPath();
      return {};
    case exportNameColumn:
      // An open editor gets the stored name, so a commit writes back that name and not the
      // generated file name. Outside editing, a sentence with content shows the generated file
      // name, and an empty one still shows what is stored.
      if (const auto sentence = clip.asUtterance())
        return editing || sentence->isEmpty() ? sentence->getExportName() : sentence->makeExportFileName();
      return {};
    case commentColumn:
      return clip.getComment();
    default:
      return {};
  }
}

// Commits a typed text. The two time cases and the sentence case compare first and open an undo
// step only when the value differs. Duration has no case here, so it is read-only.
void TableListBoxModel::setCellText(int row, int columnId, const juce::String& text) {
  const Clip clip = getClip(row);
  if (!clip.isValid() || editor == nullptr) return;
  const DataNode::ScopedLock held(clip);
  juce::UndoManager* um = undoManager();
  const auto sentence = clip.asUtterance();
  const bool emptySentence = sentence && sentence->isEmpty();
  switch (columnId) {
    case startColumn: {
      if (emptySentence) return;
      // The comparison uses the number in the displayed text, not the stored time. If a start of
      // 1.23456 s were shown as 1.235, committing 1.235 again would return here instead of
      // rounding the stored start.
      const double current = clip.getStartText().getDoubleValue();
      const auto value = parseSeconds(text);
      if (!value || *value == current) return;
      // The returned object is kept in a local so that it lives until the write below is done.
      const auto step = editor->beginEdit("Change Start Time");
      clip.setStartSeconds(*value, um);
      return;
    }
    case endColumn: {
      if (emptySentence) return;
      const double currentEnd = clip.getEndTimeText().getDoubleValue();
      const auto value = parseSeconds(text);
      if (!value) return;
      // An end time moves the clip and keeps its length. For a clip of 2.0 s, typing 5.0 gives a
      // start of 3.0; typing 1.5 is raised to 2.0, so the start becomes 0 and never negative.
      const double length = clip.getDurationSeconds();
      const double target = std::max(*value, length);
      // Tested after the raise, so typing 1.5 into a 2.0 s clip that already ends at 2.0 changes
      // nothing and leaves no undo step.
      if (target == currentEnd) return;
      const auto step = editor->beginEdit("Change End Time");
      clip.setStartSeconds(target - length, um);
      return;
    }
    case sentenceColumn: {
      if (!sentence) return;
      // A text of blanks is stored as an empty string, so blanking a sentence that has no text
      // already counts as unchanged.
      const juce::String newText = isBlank(text) ? juce::String() : text;
      if (newText == sentence->getText()) return;
      const auto step = editor->beginEdit("Change Sentence");
      sentence->setText(newText, um, true, true);
      return;
    }
    case exportNameColumn: {
      if (!sentence) return;
      const auto step = editor->beginEdit("Change Export Name");
      sentence->setExportName(text, um);
      return;
    }
    case commentColumn: {
      const auto step = editor->beginEdit("Change Comment");
      clip.setComment(text, um);
      return;
    }
    default:
      return;
  }
}

// Audio clips can't be played from their row, and empty sentences have no times or Enable box to
// use. The remaining columns stay enabled, so an empty row can still be filled in, moved or
// deleted. A row without a clip reports enabled.
bool TableListBoxModel::isCellEnabled(int row, int columnId) {
  const Clip clip = getClip(row);
  if (!clip.isValid()) return true;
  switch (columnId) {
    case playColumn:
      return clip.getKind() == Clip::kUtterance && !clip.isEmpty();
    case enableColumn:
    case startColumn:
    case endColumn:
    case durationColumn:
      return !clip.isEmpty();
    default:
      return true;
  }
}

bool TableListBoxModel::getCellToggleState(int row, int columnId) {
  const Clip clip = getClip(row);
  // An empty clip shows an unticked box even when it isn't disabled, matching setCellToggleState,
  // which refuses to change it.
  return columnId == enableColumn && clip.isValid() && !clip.isDisabled() && !clip.isEmpty();
}

void TableListBoxModel::setCellToggleState(int row, int columnId, bool state) {
  const Clip clip = getClip(row);
  if (columnId != enableColumn || !clip.isValid() || clip.isEmpty() || editor == nullptr) return;
  const auto step = editor->beginEdit(state ? "Enable Sentence" : "Disable Sentence");
  // Ticking a box inside the selection applies to the whole selection; outside it, to that row
  // alone. With three clips selected and one of them empty, two are changed, within the same undo
  // step.
  const std::vector<Clip> selection = editor->getSelectedClips();
  if (contains(selection, clip)) {
    for (const Clip& selected : selection)
      if (!selected.isEmpty()) selected.setDisabled(!state, undoManager());
  } else {
    clip.setDisabled(!state, undoManager());
  }
}

void TableListBoxModel::cellButtonClicked(int row, int columnId) {
  if (columnId == playColumn) {
    // The play command is invoked by its id and carries no row, so the row has to be selected
    // first.
    if (table != nullptr) table->selectAndShowRow(row, true);
    // The second argument makes the call asynchronous: the command runs after this click handler
    // has returned.
    if (auto* commands = editor != nullptr ? editor->getCommandManager() : nullptr)
      commands->invokeDirectly(CommandIds::playSentence, true);
  } else if (columnId == deleteColumn) {
    const Clip clip = getClip(row);
    if (!clip.isValid()) return;
    // Deletes this row's clip alone, even when it is part of a larger selection; the other
    // selected clips stay selected.
    deleteClips({clip});
    // After the deletion another clip may have moved up into this row, so the button now in that
    // place is made to give up the keyboard focus.
    if (table != nullptr)
      if (juce::Component* cell = table->getCellComponent(deleteColumn, row)) cell->giveAwayKeyboardFocus();
  }
}

// Item ids are track numbers counted from 1: id 1 is track 0, and 0, which a combo box uses for no
// choice, is rejected. The project lock is held throughout, so the track count checked here still
// holds when the track is fetched.
void TableListBoxModel::changeTrack(int row, int columnId, int itemId) {
  if (columnId != trackColumn || editor == nullptr) return;
  LoquenProcessor& processor = editor->getProcessor();
  const juce::ScopedLock held(processor.getProjectLock());
  const Clip clip = getClip(row);
  const PluginData root = processor.getPluginData();
  if (!clip.isValid() || itemId < 1 || itemId > root.getNumTracks()) return;
  const auto step = editor->beginEdit("Change Track");
  const Track target = root.getTrack(itemId - 1);
  const std::vector<Clip> selection = editor->getSelectedClips();
  // The move works on the selection, so nothing moves when the clicked row's clip isn't in it.
  if (!contains(selection, clip)) return;
  juce::UndoManager* um = undoManager();
  // Gets one entry per selected clip, moved or not, in selection order, so the selection can be
  // set again at the end.
  std::vector<Clip> moved;
  for (const Clip& selected : selection) {
    const Track own = selected.getTrack();
    if (const auto sentence = selected.asUtterance();
        sentence && target.getKind() == Track::kSpeech && target != own) {
      const SpeechTrack targetTrack = target.asSpeechTrack();
      const SpeechTrack ownTrack = own.asSpeechTrack();
      // A sentence with content stays on its track when the languages differ: one on a ja_JP track
      // isn't moved to a zh_CN track, while an empty one is.
      if (targetTrack.getLanguage() != ownTrack.getLanguage() && !sentence->isEmpty()) {
        moved.push_back(selected);
        continue;
      }
      // The sentence keeps its own start time on the new track. The clip returned by the move
      // replaces the old one in the selection, and an invalid result leaves the old one there.
      const Utterance result = targetTrack.moveUtterance(*sentence, sentence->getStartTime(), um);
      moved.push_back(result.isValid() ? result.toClip() : selected);
    } else if (const auto audioClip = selected.asAudioClip();
               audioClip && target.getKind() == Track::kAudio && target != own) {
      const Clip result = target.asAudioTrack().moveAudioClip(*audioClip, audioClip->getStartTime(), um);
      moved.push_back(result.isValid() ? result : selected);
    } else {
      moved.push_back(selected);
    }
  }
  editor->setSelectedClips(moved);
}

// Picks the new selection first, while the rows still contain the clips to be deleted, and removes
// the clips afterwards. Returns false only when the list is empty or there is no editor.
bool TableListBoxModel::deleteClips(const std::vector<Clip>& givenClips) {
  // A copy: the list may be the editor's selection, which changes below.
  const std::vector<Clip> clips = givenClips;
  if (clips.empty() || editor == nullptr) return false;
  const std::vector<Clip> selection = editor->getSelectedClips();
  std::vector<Clip> newSelection;
  // The row of the first selected clip that is being deleted; the search for a neighbour starts
  // from it.
  int reference = -1;
  for (const Clip& clip : selection) {
    if (!contains(clips, clip))
      newSelection.push_back(clip);
    else if (reference < 0)
      reference = findRow(clip);
  }
  // None of the deleted clips was selected with a row of its own, so the first one that has a row
  // serves instead.
  if (reference < 0)
    for (const Clip& clip : clips)
      if ((reference = findRow(clip)) >= 0) break;
  // Runs only when no selected clip survives. The next remaining row below wins, then the nearest
  // above: of rows 0 to 4, deleting 2 and 3 selects 4, and deleting 3 and 4 selects 2.
  if (newSelection.empty() && reference >= 0) {
    for (int row = reference + 1; row < getNumRows() && newSelection.empty(); ++row)
      if (!contains(clips, rows[static_cast<size_t>(row)])) newSelection.push_back(rows[static_cast<size_t>(row)]);
    for (int row = reference - 1; row >= 0 && newSelection.empty(); --row)
      if (!contains(clips, rows[static_cast<size_t>(row)])) newSelection.push_back(rows[static_cast<size_t>(row)]);
  }
  // Set before the removal, so the editor's selection no longer holds the clips when they leave
  // their tracks.
  editor->setSelectedClips(newSelection);

  // One audio clip in the list is enough for the step to be named after clips.
  const bool anyAudio =
      std::any_of(clips.begin(), clips.end(), [](const Clip& clip) { return clip.getKind() == Clip::kAudioClip; });
  const auto step = editor->beginEdit(anyAudio ? "Delete Clip" : "Delete Sentence");
  juce::UndoManager* um = undoManager();
  // Each clip is removed through its own track, so a single call can span several tracks and both
  // kinds.
  for (const Clip& clip : clips) {
    if (clip.getKind() == Clip::kUtterance)
      clip.getTrack().asSpeechTrack().removeUtterance(clip, um);
    else if (clip.getKind() == Clip::kAudioClip)
      clip.getTrack().asAudioTrack().removeAudioClip(clip, um);
  }
  return true;
}

// An empty menu means there is no clip or no command manager; cellClicked tests for that and shows
// nothing.
juce::PopupMenu TableListBoxModel::makeRowMenu(int row, int columnId) {
  juce::PopupMenu menu;
  const Clip clip = getClip(row);
  juce::ApplicationCommandManager* commands = editor != nullptr ? editor->getCommandManager() : nullptr;
  if (!clip.isValid() || commands == nullptr) return menu;
  // The label replaces the command's own name where one is given. Command items run through the
  // command manager, so no result has to be handled when the menu closes.
  auto add = [&](juce::PopupMenu& into, int id, const juce::String& label = {}) {
    into.addCommandItem(commands, id, label.isNotEmpty() ? label : TRANS(commands->getNameOfCommand(id)));
  };
  if (clip.getKind() == Clip::kAudioClip) {
    add(menu, CommandIds::reload);
    menu.addSeparator();
    for (int id : {CommandIds::cut, CommandIds::copy, CommandIds::paste}) add(menu, id);
    menu.addSeparator();
    add(menu, CommandIds::deleteClips);
    menu.addSeparator();
    add(menu, CommandIds::selectAll);
    return menu;
  }
  add(menu, CommandIds::resetPronunciation);
  menu.addSeparator();
  for (int id : {CommandIds::cut, CommandIds::copy, CommandIds::paste}) add(menu, id);
  menu.addSeparator();
  // Both submenus use the same two labels, so these are passed in explicitly rather than taken
  // from the commands.
  juce::PopupMenu insert, insertNew;
  add(insert, CommandIds::insert, TRANS("Insert Above"));
  add(insert, CommandIds::insertBelow, TRANS("Insert Below"));
  add(insertNew, CommandIds::insertNewSentence, TRANS("Insert Above"));
  add(insertNew, CommandIds::insertNewSentenceBelow, TRANS("Insert Below"));
  // The last argument enables the submenu: Insert can be opened only from the Sentence column,
  // Insert New Row from any.
  menu.addSubMenu(TRANS("Insert"), insert, columnId == sentenceColumn);
  menu.addSubMenu(TRANS("Insert New Row"), insertNew, true);
  menu.addSeparator();
  add(menu, CommandIds::deleteClips);
  menu.addSeparator();
  add(menu, CommandIds::selectAll);
  menu.addSeparator();
  add(menu, CommandIds::exportFilesPerSentence, TRANS(commands->getNameOfCommand(CommandIds::exportFilesPerSentence)) + "...");
  add(menu, CommandIds::freezeExportName);
  return menu;
}

void TableListBoxModel::cellClicked(int row, int columnId, const juce::MouseEvent& event) {
  if (table == nullptr || !event.mods.isRightButtonDown()) return;
  juce::PopupMenu menu = makeRowMenu(row, columnId);
  if (menu.getNumItems() == 0) return;
  // Returns at once, while the menu is still open.
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(table).withMousePosition());
}

}  // namespace loquen::UtteranceListPanelImpl

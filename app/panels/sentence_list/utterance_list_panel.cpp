// The sentence list panel: the table's construction, its stored header
// layout, and the commands it answers while the keyboard focus is inside.

#include "panels/sentence_list/utterance_list_panel.h"

#include "data/clipboard.h"
#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"

namespace loquen {

using namespace UtteranceListPanelImpl;

// The model is constructed before the table and receives the address of a table that does not
// exist yet, so the model's constructor must not use that pointer. The header steps in the body
// depend on their order: header, height, default columns, stored layout.
UtteranceListPanel::UtteranceListPanel(LoquenProcessorEditor& owner)
    : LoquenComponentCommonImpl(&owner), model(&owner, &table), table(&model) {
  auto header = std::make_unique<TableHeaderComponent>();
  header->lookAndFeelChanged();
  table.setHeader(std::move(header));
  // The height has to be set before resetColumns(): setting it lays the header out, and columns
  // whose width is headerHeightWidth take the header's height at the moment of the reset.
  table.setHeaderHeight(table.rowHeight + 2);
  table.getHeader()->resetColumns();
  // The stored layout goes on top of the default columns, because restoring skips any column the
  // header does not hold yet. With no settings or an empty text the defaults stay.
  if (LoquenConfig* settings = owner.getSettings())
    if (const juce::String layout = settings->getUtteranceListHeaderState(); layout.isNotEmpty())
      table.getHeader()->restoreFromLayoutString(layout);
  table.multipleSelection = true;
  if (auto* commands = owner.getCommandManager()) table.keyMappings = commands->getKeyMappings();
  table.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
  addAndMakeVisible(table);
  model.rebuildRows();
  table.updateContent();
}

// This is where the panel saves the header layout, so changes to order, width, visibility or
// sorting are kept when the panel closes. The members are still alive while the body runs, which
// is why the table can be read.
UtteranceListPanel::~UtteranceListPanel() {
  if (editor != nullptr)
    if (LoquenConfig* settings = editor->getSettings())
      if (const auto* header = table.getHeader()) settings->setUtteranceListHeaderState(header->toLayoutString());
}

// Null when the table has no header or one of another class.
UtteranceListPanel::TableHeaderComponent* UtteranceListPanel::getHeader() const {
  return dynamic_cast<TableHeaderComponent*>(table.getHeader());
}

juce::UndoManager* UtteranceListPanel::undoManager() const {
  return editor != nullptr ? &editor->getUndoManager() : nullptr;
}

// Acts on the model only. The table's own refresh is updateContent(), which the constructor calls
// after the rebuild.
void UtteranceListPanel::rebuildRows() {
  ++rowRebuilds;
  model.rebuildRows();
}

void UtteranceListPanel::updateContent() {
  ++contentUpdates;
  table.updateContent();
}

void UtteranceListPanel::paint(juce::Graphics& g) { g.fillAll(getLookAndFeel().findColour(1191)); }

void UtteranceListPanel::resized() { table.setBounds(getLocalBounds()); }

void UtteranceListPanel::playAlert() { getLookAndFeel().playAlertSound(); }

// ---- Commands ----

juce::ApplicationCommandTarget* UtteranceListPanel::getNextCommandTarget() {
  // The search starts at the parent, so the panel never returns itself. The result is null when no
  // ancestor is a command target, and callers check for that.
  return findParentComponentOfClass<juce::ApplicationCommandTarget>();
}

void UtteranceListPanel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  // These ids are the same ones that getCommandInfo() and perform() handle; a new command has to
  // be added in all three places.
  commands.addArray({CommandIds::cut, CommandIds::copy, CommandIds::paste, CommandIds::deleteClips, CommandIds::insert,
                     CommandIds::insertBelow, CommandIds::insertNewSentence, CommandIds::insertNewSentenceBelow,
                     CommandIds::selectAll});
}

// Exchanges each insert command with its "below" partner while the sort column runs backwards,
// since "below" on screen is then "before" in the data. For example, insertBelow becomes insert,
// and copy stays copy. Mapping twice gives back the first id, so an id must be mapped exactly
// once.
juce::CommandID UtteranceListPanel::mapForSortDirection(juce::CommandID commandId) const {
  const LoquenTableHeaderComponent* header = table.getHeader();
  if (header == nullptr) return commandId;
  bool backwards = false;
  for (int i = 0; i < header->getNumColumns(false); ++i) {
    const int id = header->getColumnIdOfIndex(i, false);
    // With no sorted column the sort id is 0, which no column has, so the loop ends with backwards
    // still false.
    if (id == header->getSortColumnId()) {
      backwards = !header->isSortedForwards();
      break;
    }
  }
  if (!backwards) return commandId;
  switch (commandId) {
    case CommandIds::insertNewSentence: return CommandIds::insertNewSentenceBelow;
    case CommandIds::insertNewSentenceBelow: return CommandIds::insertNewSentence;
    case CommandIds::insert: return CommandIds::insertBelow;
    case CommandIds::insertBelow: return CommandIds::insert;
    default: return commandId;
  }
}

// Paste needs a selected row, because the clipboard is judged against the clip in the first one.
// Kind 2 rules paste out whatever else is there. Kind 1 allows it when the first child of its tree
// has the clip's type; otherwise the answer falls back to kind 0. Kinds {0, 1} with another type
// therefore still give true, and {1} alone gives false.
bool UtteranceListPanel::isPasteEnabled() {
  if (editor == nullptr || table.getFirstSelectedRow() < 0) return false;
  ClipboardOwnerHook* hook = editor->getClipboardHook();
  if (hook == nullptr) return false;
  const Clip clip = model.getClip(table.getFirstSelectedRow());
  // Held until the function returns, so it covers the comparison with the clip's tree type below.
  const DataNode::ScopedLock held(clip);
  ClipboardReader reader(*hook, &editor->getProcessor().getProjectLock());
  const std::vector<int> kinds = reader.getAvailableKinds();
  auto has = [&](int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); };
  if (has(2)) return false;
  if (has(1)) {
    const juce::ValueTree tree = reader.readTree(1);
    if (tree.getNumChildren() > 0 && clip.isValid() && tree.getChild(0).getType() == clip.getTree().getType())
      return true;
  }
  return has(0);
}

// Insert needs no selected row. Kind 2, or a kind 1 tree with any child that is not an Utterance,
// refuses at once, even when kind 0 is also present. An empty tree neither enables nor refuses.
// The order of the kinds does not change the result.
bool UtteranceListPanel::isInsertEnabled() {
  if (editor == nullptr) return false;
  ClipboardOwnerHook* hook = editor->getClipboardHook();
  if (hook == nullptr) return false;
  ClipboardReader reader(*hook, &editor->getProcessor().getProjectLock());
  bool enabled = false;
  for (int kind : reader.getAvailableKinds()) {
    if (kind == 0) {
      enabled = true;
    } else if (kind == 1) {
      const juce::ValueTree tree = reader.readTree(1);
      for (int i = 0; i < tree.getNumChildren(); ++i)
        if (tree.getChild(i).getType() != ids::Utterance) return false;
      if (tree.getNumChildren() > 0) enabled = true;
    } else if (kind == 2) {
      return false;
    }
  }
  return enabled;
}

void UtteranceListPanel::getCommandInfo(juce::CommandID commandId, juce::ApplicationCommandInfo& info) {
  const juce::CommandID id = mapForSortDirection(commandId);
  juce::ApplicationCommandTarget* next = getNextCommandTarget();
  switch (id) {
    case CommandIds::insertNewSentence:
    case CommandIds::insertNewSentenceBelow:
    case CommandIds::cut:
    case CommandIds::copy:
    case CommandIds::selectAll:
      // These commands are described entirely by the next target, under the mapped id. Without
      // one, info stays as it came in.
      if (next != nullptr) next->getCommandInfo(id, info);
      return;
    case CommandIds::deleteClips:
    case CommandIds::paste:
    case CommandIds::insert:
    case CommandIds::insertBelow: {
      const char* name = id == CommandIds::deleteClips ? "Delete"
                         : id == CommandIds::paste     ? "Paste"
                         : id == CommandIds::insert    ? "Insert"
                                                       : "Insert Below";
      info.setInfo(name, TRANS(name), "Sentence", 0);
      if (next != nullptr) next->getCommandInfo(id, info);
      bool enabled = false;
      if (id == CommandIds::deleteClips)
        enabled = !getSelectedClipsOfEditor().empty();
      else if (id == CommandIds::paste)
        enabled = isPasteEnabled();
      else
        enabled = isInsertEnabled();
      // Set last, so that the panel's own answer replaces whatever state the next target has put
      // into info.
      info.setActive(enabled);
      return;
    }
    default:
      return;
  }
}

bool UtteranceListPanel::perform(const juce::ApplicationCommandTarget::InvocationInfo& info) {
  const juce::CommandID id = mapForSortDirection(info.commandID);
  switch (id) {
    case CommandIds::insertNewSentence:
    case CommandIds::insertNewSentenceBelow: {
      // The mapped id needs a fresh InvocationInfo, because the incoming one still carries the id
      // from before the exchange. The command counts as handled even if there is no next target.
      if (auto* next = getNextCommandTarget()) next->perform(juce::ApplicationCommandTarget::InvocationInfo(id));
      return true;
    }
    case CommandIds::deleteClips: {
      const std::vector<Clip> clips = getSelectedClipsOfEditor();
      return model.deleteClips(clips);
    }
    case CommandIds::cut:
      return cutSelectedRows();
    case CommandIds::copy:
      return copySelectedRows(getSelectedClipsInRowOrder());
    case CommandIds::paste:
      // The row is negative when nothing is selected.
      return pasteAtRow(table.getFirstSelectedRow());
    case CommandIds::insert:
      // The flag says "below" in data order, since the id has already been mapped.
      return insertFromClipboard(false);
    case CommandIds::insertBelow:
      return insertFromClipboard(true);
    case CommandIds::selectAll: {
      // The incoming info can be passed on unchanged because mapping never alters selectAll. The
      // panel then adds its own part, selecting every column, hidden ones included.
      if (auto* next = getNextCommandTarget()) next->perform(info);
      juce::Array<int> columns;
      if (const auto* header = table.getHeader())
        for (int i = 0; i < header->getNumColumns(false); ++i) columns.add(header->getColumnIdOfIndex(i, false));
      table.setSelectedColumns(columns);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace loquen

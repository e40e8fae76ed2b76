// The commands of a curve surface: "Delete" and "Select All" for the
// selection tool, "Freeze Parameter" (the base curve becomes the edited
// curve) and "Reset Parameter" (the edited curve is removed), and the right
// click's menu with the last two. The main editor registers 59 and 60 as
// disabled; the surface enables them while they can act.

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/utterance_editor/curve_editor_component.h"
#include "panels/utterance_editor/curve_selection_tool.h"
#include "panels/utterance_editor/curve_panel_access.h"

namespace loquen::UtteranceEditorImpl {

namespace {
using Surface = TimeseriesParameterEditorBase::EditorComponent;
}  // namespace

// Searches the parent components for the next target; the result is null when none of them is one,
// which getCommandInfo checks for.
juce::ApplicationCommandTarget* Surface::getNextCommandTarget() { return findFirstTargetParentComponent(); }

void Surface::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.addArray({CommandIds::deleteClips, CommandIds::selectAll, CommandIds::freezeParameter,
                     CommandIds::resetParameter});
}

void Surface::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  const Utterance sentence = getSentence();
  switch (id) {
    case CommandIds::deleteClips:
      // With another tool current, the info is left as it came in.
      if (SelectionToolImpl* selection = getSelectionTool())
        info.setActive(selection->isEstablished());
      break;
    case CommandIds::freezeParameter:
    case CommandIds::resetParameter: {
      auto* next = getNextCommandTarget();
      if (next == nullptr) break;
      // The next target fills in the whole description first. It has to run before setActive
      // below, or it could overwrite the enabled state.
      next->getCommandInfo(id, info);
      const bool can = id == CommandIds::freezeParameter ? canFreezeCurve(sentence, getKind())
                                                         : canResetCurve(sentence, getKind());
      // Only ever enables: when the curve can't be frozen or reset, the state given by the next
      // target stands.
      if (can) info.setActive(true);
      break;
    }
    case CommandIds::selectAll:
      if (!readBaseCurve(sentence, getKind()).empty()) info.setActive(true);
      break;
    default:
      break;
  }
}

bool Surface::perform(const InvocationInfo& info) {
  switch (info.commandID) {
    case CommandIds::deleteClips:
      if (SelectionToolImpl* selection = getSelectionTool()) {
        selection->deleteSelection();
        return true;
      }
      // False reports the command as not handled here, because no selection tool is current.
      return false;
    case CommandIds::selectAll:
      // Must come before getSelectionTool(): the button notifies synchronously, so the row can
      // already hold the selection tool on the next line. Outside a panel, this works only if that
      // tool is already current.
      if (auto* panel = findPanel()) CurvePanelAccess::turnOnSelectionTool(*panel);
      if (SelectionToolImpl* selection = getSelectionTool()) selection->selectAll();
      return true;
    case CommandIds::freezeParameter:
      freezeParameter();
      return true;
    case CommandIds::resetParameter:
      resetParameter();
      return true;
    default:
      return false;
  }
}

// Writes through the undo target, and repaints only when something was stored. perform() ignores
// the result and reports the command as handled either way.
bool Surface::freezeParameter() {
  const bool stored = freezeCurve(getSentence(), getKind(), getUndoTarget());
  if (stored) repaint();
  return stored;
}

bool Surface::resetParameter() {
  const bool stored = resetCurve(getSentence(), getKind(), getUndoTarget());
  if (stored) repaint();
  return stored;
}

void Surface::showContextMenu() {
  auto* mainEditor = getEditor();
  juce::ApplicationCommandManager* commands = mainEditor != nullptr ? mainEditor->getCommandManager() : nullptr;
  if (commands == nullptr) return;
  juce::PopupMenu menu;
  // The items carry command ids, so the command manager decides whether each is enabled and who
  // performs it; nothing here calls freezeParameter() or resetParameter() directly.
  for (const juce::CommandID id : {CommandIds::freezeParameter, CommandIds::resetParameter})
    menu.addCommandItem(commands, id, commands->getNameOfCommand(id));
  const juce::Point<int> pointer = juce::Desktop::getMousePosition();
  // The menu opens beside a one-pixel area at the pointer, and this call returns before the user
  // has chosen.
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({pointer.x, pointer.y, 1, 1}));
}

}  // namespace loquen::UtteranceEditorImpl

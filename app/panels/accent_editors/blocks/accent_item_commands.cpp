/*
 * Helpers for items that carry commands: they fill in a command's information, release the focus
 * afterwards and open the right-click menu. The menu needs the main editor, found by walking up
 * the parents, because its command manager supplies the entries.
 */
#include "panels/accent_editors/blocks/accent_item_commands.h"

#include "editor/loquen_processor_editor.h"

namespace loquen::AccentItemCommands {

void describeCommand(juce::ApplicationCommandTarget& item, juce::CommandID id, juce::ApplicationCommandInfo& info,
                     const juce::String& ownName) {
  // The search starts at the next target, not at the item: the item lists the command itself, so
  // asking it would lead back into its own getCommandInfo without end. If no later target handles
  // the id, info keeps what the caller put in.
  if (auto* next = item.getNextCommandTarget())
    if (auto* target = next->getTargetForCommand(id)) target->getCommandInfo(id, info);
  if (ownName.isNotEmpty()) {
    info.shortName = ownName;
    info.description = TRANS(ownName);
  }
  // Comes last because the borrowed information may have marked the command as disabled.
  info.setActive(true);
}

void releaseFocusAfterCommand(juce::Component& item) {
  if (item.hasKeyboardFocus(true)) item.giveAwayKeyboardFocus();
}

LoquenProcessorEditor* findMainEditor(juce::Component& component) {
  return component.findParentComponentOfClass<LoquenProcessorEditor>();
}

bool showCommandMenu(juce::Component& item, const juce::MouseEvent& event, std::initializer_list<MenuItem> items) {
  auto* editor = findMainEditor(item);
  if (editor == nullptr) return false;
  auto* commands = editor->getCommandManager();
  if (commands == nullptr) return false;
  juce::PopupMenu menu;
  for (const auto& entry : items) {
    if (entry.command == 0) menu.addSeparator();
    else menu.addCommandItem(commands, entry.command, TRANS(entry.name));
  }
  // The event's position is read in the item's coordinates, so the event must be the item's own,
  // not one relayed from a child.
  const juce::Point<int> screen = item.localPointToGlobal(event.getPosition());
  menu.showMenuAsync(juce::PopupMenu::Options()
                         .withTargetComponent(&item)
                         .withTargetScreenArea(juce::Rectangle<int>(screen.x, screen.y, 1, 1)));
  return true;
}

}  // namespace loquen::AccentItemCommands

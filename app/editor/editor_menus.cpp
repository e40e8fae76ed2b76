// The editor as the model of the main window's menu bar: File, Edit and
// Help, every item a command item of the command manager, which supplies
// its enabled state, tick and key text.

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"

namespace loquen {

namespace {

// Adds a command item; `text` (translated) replaces the command's
// registered name, `ellipsis` appends "...".
void addCommand(juce::PopupMenu& menu, juce::ApplicationCommandManager* commands, juce::CommandID id,
                const juce::String& text = {}, bool ellipsis = false) {
  // Without a command manager no item is added, so the menus still open but hold only separators
  // and submenus.
  if (commands == nullptr) return;
  juce::String shown = text;
  // The registered name is translated when the menu is built, not when the command is registered,
  // so a menu opened after a language change shows the new language.
  if (shown.isEmpty())
    if (const auto* info = commands->getCommandForID(id)) shown = TRANS(info->shortName);
  if (ellipsis) shown << "...";
  menu.addCommandItem(commands, id, shown);
}

}  // namespace

juce::StringArray LoquenProcessorEditor::getMenuBarNames() { return {TRANS("File"), TRANS("Edit"), TRANS("Help")}; }

juce::PopupMenu LoquenProcessorEditor::getMenuForIndex(int topLevelMenuIndex, const juce::String&) {
  juce::PopupMenu menu;
  // The index follows the order of getMenuBarNames: 0 is File, 1 Edit and 2 Help. The name that is
  // passed in is translated and so cannot identify the menu. A new menu needs an entry in both
  // methods.
  auto* commands = getCommandManager();
  switch (topLevelMenuIndex) {
    case 0: {
      addCommand(menu, commands, CommandIds::newProject);
      addCommand(menu, commands, CommandIds::openProject, TRANS("Open"), true);
      addCommand(menu, commands, CommandIds::saveProject, TRANS("Save"));
      addCommand(menu, commands, CommandIds::saveProjectAs, TRANS("Save As"), true);
      menu.addSeparator();
      juce::PopupMenu importMenu;
      // The empty text selects the command's registered name, to which the dots are then appended.
      addCommand(importMenu, commands, CommandIds::importRdx, {}, true);
      menu.addSubMenu(TRANS("Import"), importMenu);
      juce::PopupMenu exportMenu;
      addCommand(exportMenu, commands, CommandIds::exportMixdown, {}, true);
      addCommand(exportMenu, commands, CommandIds::exportAllSentences, {}, true);
      menu.addSubMenu(TRANS("Export"), exportMenu);
      menu.addSeparator();
      addCommand(menu, commands, CommandIds::quit);
      break;
    }
    case 1:
      addCommand(menu, commands, CommandIds::undo, TRANS("Undo"));
      addCommand(menu, commands, CommandIds::redo, TRANS("Redo"));
      menu.addSeparator();
      addCommand(menu, commands, CommandIds::preferences);
      break;
    case 2:
      addCommand(menu, commands, CommandIds::checkForUpdate);
      menu.addSeparator();
      for (juce::CommandID id : {CommandIds::manual, CommandIds::apiReference, CommandIds::termsOfUse,
                                 CommandIds::privacyPolicy, CommandIds::systemInformation, CommandIds::inquiry,
                                 CommandIds::about})
        addCommand(menu, commands, id);
      break;
    default:
      break;
  }
  return menu;
}

// There is nothing to do here, since JUCE invokes command items through their command manager. An
// item added without a command would have to be handled in this method.
void LoquenProcessorEditor::menuItemSelected(int, int) {}

}  // namespace loquen

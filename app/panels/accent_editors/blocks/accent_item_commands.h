#pragma once

// The rules every command-carrying item of an accent row follows, for the
// final classes' getCommandInfo, perform and mouseUp:
//
// 1. getAllCommands lists the item's commands, in the order of its row.
// 2. describeCommand: the information comes from the next command target
//    that handles the id (so the name, category and keys are the main
//    editor's), with the item's own short name and its translation as the
//    description where the item names the command itself, and enabled.
// 3. After a command, releaseFocusAfterCommand gives the keyboard focus away
//    when the item or a child holds it (the row rebuilds its items after an
//    edit and may reuse the component for another item); a focus elsewhere
//    (a text editor) is left alone. perform returns true for the item's
//    commands even when its row is missing or the edit changes nothing.
// 4. showCommandMenu on a right-button mouseUp: the item's commands as
//    items of the main editor's command manager, shown asynchronously at the
//    mouse; the command manager runs the one chosen. Without a main editor
//    above the item no menu is shown.

#include <initializer_list>

#include "panels/accent_editors/blocks/accent_editor_base.h"

namespace loquen {

class LoquenProcessorEditor;

namespace AccentItemCommands {

// The information of command `id` from the command target after `item`;
// `ownName`, when given, replaces the short name (and its translation the
// description). The command is enabled.
void describeCommand(juce::ApplicationCommandTarget& item, juce::CommandID id, juce::ApplicationCommandInfo& info,
                     const juce::String& ownName = {});

void releaseFocusAfterCommand(juce::Component& item);

// One item of a right-click menu: a command with the English name shown
// (translated), or a separator (command 0).
struct MenuItem {
  juce::CommandID command = 0;
  const char* name = "";
};
inline constexpr MenuItem separator{};

// Shows the menu for a mouse event of the item; false when there is no main
// editor above the item.
bool showCommandMenu(juce::Component& item, const juce::MouseEvent& event, std::initializer_list<MenuItem> items);

LoquenProcessorEditor* findMainEditor(juce::Component& component);

}  // namespace AccentItemCommands
}  // namespace loquen

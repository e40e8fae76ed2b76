// The children of the Japanese accent row: mora labels, handles and pause
// marks, with their commands and menus.

#include "editor/command_ids.h"
#include "panels/accent_editors/blocks/accent_item_commands.h"
#include "panels/accent_editors/rows/ja_accent_editor.h"

namespace loquen {

using UtteranceEditorImpl::JaAccentEditor;

namespace {

// Walks up the parents at each call, so the answer is null for an item that is not inside a row;
// the callers have to test for that.
JaAccentEditor* rowOf(juce::Component& item) { return item.findParentComponentOfClass<JaAccentEditor>(); }

// The offset from the first reset command becomes the scope's value, so the reset ids must run in
// the order of AccentResetScope. Use it only on ids that isResetCommand() accepts: resetMoraAccent
// gives 0, the id after it 1.
AccentResetScope scopeOfCommand(juce::CommandID id) { return static_cast<AccentResetScope>(id - CommandIds::resetMoraAccent); }

// An inclusive range test, which holds only while the mora reset has the lowest id of the group
// and the sentence reset the highest.
bool isResetCommand(juce::CommandID id) {
  return id >= CommandIds::resetMoraAccent && id <= CommandIds::resetSentenceAccent;
}

}  // namespace

// ---- Mora label ----

JaAccentEditorBase::MoraLabel::MoraLabel() {
  setJustificationType(juce::Justification::centred);
  // Gives the label its first tooltip, which is set nowhere else.
  lookAndFeelChanged();
}

void JaAccentEditorBase::MoraLabel::lookAndFeelChanged() {
  KeyboardFocusImpl::lookAndFeelChanged();
  // TRANS looks a text up when it is called, so the tooltip is put together anew here instead of
  // being kept from construction.
  setTooltip("click: " + TRANS("Specify Nucleus Position") + "\nctrl+click: " + TRANS("Toggle High/Low"));
}

juce::String JaAccentEditorBase::MoraLabel::getTooltip() {
  // The tool is asked for at each call, so a change of tool needs no message to the morae.
  if (auto* row = rowOf(*this); row != nullptr && row->getTool() == 5) return {};
  return KeyboardFocusImpl::getTooltip();
}

int JaAccentEditorBase::MoraLabel::getStateFlags() {
  // The states are separate bits on top of the row's own flag, so several can hold at once, such
  // as an edited mora under the mouse.
  int flags = sentenceRowFlag;
  if (!isEnabled()) flags |= disabledFlag;
  if (isMouseOver(false)) flags |= mouseOverFlag;
  if (edited) flags |= editedFlag;
  return flags;
}

void JaAccentEditorBase::MoraLabel::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) {
    // The mora takes the focus before the menu opens, so the focused item is the one that the menu
    // is about.
    grabKeyboardFocus();
    AccentItemCommands::showCommandMenu(*this, event,
                                        {{CommandIds::resetMoraAccent, "Reset Mora Accent"},
                                         {CommandIds::resetWordAccent, "Reset Word Accent"},
                                         {CommandIds::resetPhraseAccent, "Reset Phrase Accent"},
                                         AccentItemCommands::separator,
                                         {CommandIds::resetSentenceAccent, "Reset Sentence Accent"}});
    return;
  }
  juce::Label::mouseUp(event);
}

void JaAccentEditorBase::MoraLabel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.addArray({CommandIds::deleteClips, CommandIds::resetMoraAccent, CommandIds::resetWordAccent,
                     CommandIds::resetPhraseAccent, CommandIds::resetSentenceAccent});
}

void JaAccentEditorBase::MoraLabel::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (id == CommandIds::deleteClips) {
    info.setInfo("Delete", TRANS("Delete"), "Edit", 0);
    // Must stay active: JUCE offers an inactive command to the next target, and perform() would
    // then have no chance to swallow it.
    info.setActive(true);
    return;
  }
  if (!isResetCommand(id)) return;
  AccentItemCommands::describeCommand(*this, id, info);
  auto* row = rowOf(*this);
  // A trial run of the reset decides: makeResetMarkup() stores nothing and returns an empty text
  // when the reset would change nothing, and the entry is then greyed out.
  info.setActive(row != nullptr && row->makeResetMarkup(this, scopeOfCommand(id)).isNotEmpty());
}

bool JaAccentEditorBase::MoraLabel::perform(const InvocationInfo& info) {
  // Delete is swallowed on a mora: the sentence is not deleted.
  if (info.commandID == CommandIds::deleteClips) return true;
  if (!isResetCommand(info.commandID)) return false;
  if (auto* row = rowOf(*this)) row->resetAccent(this, scopeOfCommand(info.commandID));
  AccentItemCommands::releaseFocusAfterCommand(*this);
  return true;
}

// ---- Splitter ----

void JaAccentEditor::Splitter::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) {
    AccentItemCommands::showCommandMenu(
        *this, event,
        {{CommandIds::deleteClips, "Split Accent Phrase"}, AccentItemCommands::separator, {CommandIds::insertPause, "Insert Pause"}});
    return;
  }
  // False ends the accent phrase at this handle. The result is ignored, so a click with nothing to
  // edit just gives up the focus.
  if (auto* row = rowOf(*this)) row->setAccentPhraseBoundary(this, false);
  AccentItemCommands::releaseFocusAfterCommand(*this);
}

void JaAccentEditor::Splitter::getAllCommands(juce::Array<juce::CommandID>& commands) {
  // The general delete command is reused here: on a focused splitter it splits the accent phrase,
  // and it carries that name in getCommandInfo() and in the menu.
  commands.addArray({CommandIds::deleteClips, CommandIds::insertPause});
}

void JaAccentEditor::Splitter::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (id == CommandIds::deleteClips)
    AccentItemCommands::describeCommand(*this, id, info, "Split Accent Phrase");
  else if (id == CommandIds::insertPause)
    AccentItemCommands::describeCommand(*this, id, info);
}

bool JaAccentEditor::Splitter::perform(const InvocationInfo& info) {
  // Other ids are turned away first, because the branch below takes whatever is not deleteClips
  // for insertPause. For these two the answer is true even if no row is found or nothing changes.
  if (info.commandID != CommandIds::deleteClips && info.commandID != CommandIds::insertPause) return false;
  if (auto* row = rowOf(*this)) {
    if (info.commandID == CommandIds::deleteClips)
      row->setAccentPhraseBoundary(this, false);
    else
      row->insertPause(this);
  }
  AccentItemCommands::releaseFocusAfterCommand(*this);
  return true;
}

// ---- Joiner ----

void JaAccentEditor::Joiner::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) {
    AccentItemCommands::showCommandMenu(*this, event,
                                        {{CommandIds::joinAccentPhrases, "Join Accent Phrases"},
                                         AccentItemCommands::separator,
                                         {CommandIds::insertPause, "Insert Pause"}});
    return;
  }
  // True joins the phrase that begins at this handle to the one before it, the reverse of the
  // splitter's click.
  if (auto* row = rowOf(*this)) row->setAccentPhraseBoundary(this, true);
  AccentItemCommands::releaseFocusAfterCommand(*this);
}

void JaAccentEditor::Joiner::getAllCommands(juce::Array<juce::CommandID>& commands) {
  // Unlike the splitter, a joiner does not list deleteClips here; joining has a command of its
  // own.
  commands.addArray({CommandIds::joinAccentPhrases, CommandIds::insertPause});
}

void JaAccentEditor::Joiner::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (id == CommandIds::joinAccentPhrases || id == CommandIds::insertPause)
    AccentItemCommands::describeCommand(*this, id, info);
}

bool JaAccentEditor::Joiner::perform(const InvocationInfo& info) {
  if (info.commandID != CommandIds::joinAccentPhrases && info.commandID != CommandIds::insertPause) return false;
  if (auto* row = rowOf(*this)) {
    if (info.commandID == CommandIds::joinAccentPhrases)
      row->setAccentPhraseBoundary(this, true);
    else
      row->insertPause(this);
  }
  AccentItemCommands::releaseFocusAfterCommand(*this);
  return true;
}

// ---- Pause mark ----

void JaAccentEditor::PauseLabel::mouseUp(const juce::MouseEvent& event) {
  // A left click does nothing here; a pause is deleted through the menu or the command.
  if (event.mods.isRightButtonDown())
    AccentItemCommands::showCommandMenu(*this, event, {{CommandIds::deleteClips, "Delete Pause"}});
}

void JaAccentEditor::PauseLabel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.add(CommandIds::deleteClips);
}

void JaAccentEditor::PauseLabel::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (id == CommandIds::deleteClips) AccentItemCommands::describeCommand(*this, id, info);
}

bool JaAccentEditor::PauseLabel::perform(const InvocationInfo& info) {
  // Claiming deleteClips makes it delete the pause while the mark has the focus, instead of
  // reaching a target further out.
  if (info.commandID != CommandIds::deleteClips) return false;
  if (auto* row = rowOf(*this)) row->deletePause(this);
  AccentItemCommands::releaseFocusAfterCommand(*this);
  return true;
}

}  // namespace loquen

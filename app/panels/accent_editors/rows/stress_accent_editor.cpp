/*
 * Turns the commands of a stress row's syllables, pauses and word boundaries into edits of the
 * sentence's analysed markup. The child components only describe and forward commands: each finds
 * its row through rowOf and passes itself, and the row looks that pointer up in items. The index
 * found there is then used in model, so the two vectors have to stay in step. An edit builds a
 * whole new markup from the stored one, and storeMarkup writes it as one named change, taking an
 * empty string as nothing to do. The edits themselves touch the stored markup, not items or model.
 */
#include "panels/accent_editors/rows/stress_accent_editor.h"

#include "editor/command_ids.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/blocks/accent_item_commands.h"
#include "panels/accent_editors/markup/pause_edits.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

using UtteranceEditorImpl::StressAccentEditor;

// Walks up the parent chain, so the result is null while the child is not inside a row, and
// callers have to test it.
StressAccentEditor* rowOf(const juce::Component& child) {
  return child.findParentComponentOfClass<StressAccentEditor>();
}

// The reset scope of a reset command, or -1.
int scopeOfCommand(juce::CommandID id) {
  switch (id) {
    case CommandIds::resetSyllableAccent: return StressResetScopes::syllable;
    case CommandIds::resetWordAccent: return StressResetScopes::word;
    case CommandIds::resetSentenceAccent: return StressResetScopes::sentence;
    default: return -1;
  }
}

// Bits of the flags given to drawStressLabel, combined with OR: a highlighted syllable with a
// changed stress gives 8 + 2 + 16 = 26.
constexpr int kStateDisabled = 1, kStateHighlighted = 2, kStateSentenceRow = 8, kStateModified = 16;

}  // namespace

// ---- StressAccentEditorBase::StressLabel ----

StressAccentEditorBase::StressLabel::StressLabel() { updateTooltip(); }

juce::String StressAccentEditorBase::StressLabel::getTooltip() {
  if (auto* row = rowOf(*this); row != nullptr && row->getTool() == 5) return {};
  return StressLabelBase::getTooltip();
}

void StressAccentEditorBase::StressLabel::paint(juce::Graphics& g) {
  auto* lookAndFeel = AccentEditorImpl::findLoquenLookAndFeel(*this);
  if (lookAndFeel == nullptr) {
    juce::Label::paint(g);
    return;
  }
  int flags = kStateSentenceRow;
  if (!isEnabled()) flags |= kStateDisabled;
  if (AccentEditorImpl::isHighlighted(*this)) flags |= kStateHighlighted;
  if (modified) flags |= kStateModified;
  lookAndFeel->drawStressLabel(g, *this, flags);
}

void StressAccentEditorBase::StressLabel::mouseUp(const juce::MouseEvent& event) {
  if (!event.mods.isPopupMenu()) {
    juce::Label::mouseUp(event);
    return;
  }
  // JUCE by default looks for a command's target from the focused component, so the label takes
  // the focus before its menu opens.
  grabKeyboardFocus();
  AccentItemCommands::showCommandMenu(*this, event,
                                      {{CommandIds::resetSyllableAccent, "Reset Syllable Accent"},
                                       {CommandIds::resetWordAccent, "Reset Word Accent"},
                                       AccentItemCommands::separator,
                                       {CommandIds::resetSentenceAccent, "Reset Sentence Accent"}});
}

void StressAccentEditorBase::StressLabel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  // Delete is listed although it edits nothing here: JUCE picks the target by this list, and
  // without the entry the command would go on to the next target.
  commands.addArray({CommandIds::resetSyllableAccent, CommandIds::resetWordAccent, CommandIds::resetSentenceAccent,
                     CommandIds::deleteClips});
}

void StressAccentEditorBase::StressLabel::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (const int scope = scopeOfCommand(id); scope >= 0) {
    AccentItemCommands::describeCommand(*this, id, info);
    auto* row = rowOf(*this);
    // The state comes from a trial run of the same markup edit that the reset performs, so a reset
    // that would change nothing is shown disabled.
    info.setActive(row != nullptr && row->canResetAccent(this, scope));
  } else if (id == CommandIds::deleteClips) {
    info.setInfo("Delete", TRANS("Delete"), "Edit", 0);
    // JUCE does not perform an inactive command, so Delete has to be active for perform to consume
    // it.
    info.setActive(true);
  }
}

bool StressAccentEditorBase::StressLabel::perform(const InvocationInfo& info) {
  if (const int scope = scopeOfCommand(info.commandID); scope >= 0) {
    if (auto* row = rowOf(*this)) row->resetAccent(this, scope);
    AccentItemCommands::releaseFocusAfterCommand(*this);
    return true;
  }
  // Delete does nothing on a syllable, and goes no further.
  return info.commandID == CommandIds::deleteClips;
}

// ---- StressAccentEditorBase::PauseLabel ----

void StressAccentEditorBase::PauseLabel::paint(juce::Graphics& g) {
  if (auto* lookAndFeel = AccentEditorImpl::findLoquenLookAndFeel(*this))
    lookAndFeel->drawPauseLabel(g, *this, AccentEditorImpl::isHighlighted(*this), isEnabled());
  else
    juce::Label::paint(g);
}

namespace UtteranceEditorImpl {

// ---- StressAccentEditor::PauseLabel ----

void StressAccentEditor::PauseLabel::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isPopupMenu())
    AccentItemCommands::showCommandMenu(*this, event, {{CommandIds::deleteClips, "Delete Pause"}});
}

void StressAccentEditor::PauseLabel::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.add(CommandIds::deleteClips);
}

void StressAccentEditor::PauseLabel::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (id == CommandIds::deleteClips) AccentItemCommands::describeCommand(*this, id, info, "Delete Pause");
}

bool StressAccentEditor::PauseLabel::perform(const InvocationInfo& info) {
  if (info.commandID != CommandIds::deleteClips) return false;
  // Without a row nothing is deleted, but the command still counts as handled and does not travel
  // on.
  if (auto* row = rowOf(*this)) row->deletePause(this);
  AccentItemCommands::releaseFocusAfterCommand(*this);
  return true;
}

// ---- StressAccentEditor::PauseInserter ----

void StressAccentEditor::PauseInserter::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isPopupMenu())
    AccentItemCommands::showCommandMenu(*this, event, {{CommandIds::insertPause, "Insert Pause"}});
}

void StressAccentEditor::PauseInserter::getAllCommands(juce::Array<juce::CommandID>& commands) {
  commands.add(CommandIds::insertPause);
}

void StressAccentEditor::PauseInserter::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) {
  if (id == CommandIds::insertPause) AccentItemCommands::describeCommand(*this, id, info);
}

bool StressAccentEditor::PauseInserter::perform(const InvocationInfo& info) {
  if (info.commandID != CommandIds::insertPause) return false;
  if (auto* row = rowOf(*this)) row->insertPause(this);
  AccentItemCommands::releaseFocusAfterCommand(*this);
  return true;
}

// ---- StressAccentEditor ----

StressAccentEditor::StressAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : UtteranceTimelineComponent(editor, timeOwner) {}

StressAccentEditor::~StressAccentEditor() { clearItems(); }

void StressAccentEditor::clearItems() {
  for (Item& item : items)
    if (item.label != nullptr) item.label->removeMouseListener(this);
  items.clear();
  // Cleared together with items, since an index into one is used in the other.
  model.clear();
}

int StressAccentEditor::indexOfLabel(const juce::Component* component) const {
  // Items can lack a label, so a null component would otherwise match the first of those.
  if (component == nullptr) return -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].label.get() == component) return static_cast<int>(i);
  return -1;
}

void StressAccentEditor::setTool(int newTool) {
  tool = newTool;
  // Looked up through the parents, so tool 5 gives the normal cursor while the row is not inside
  // the main editor.
  auto* mainEditor = findParentComponentOfClass<LoquenProcessorEditor>();
  const juce::MouseCursor cursor =
      tool == 5 && mainEditor != nullptr ? mainEditor->getEditingCursors().eraser : juce::MouseCursor();
  setMouseCursor(cursor);
  // A JUCE component does not take over its parent's cursor by default, so each syllable label is
  // set too; the cast passes over pause labels and empty items.
  for (Item& item : items)
    if (auto* label = dynamic_cast<StressAccentEditorBase::StressLabel*>(item.label.get())) label->setMouseCursor(cursor);
}

juce::String StressAccentEditor::makeDefaultLevelMarkup(const juce::Component* label, int scope) {
  const Utterance sentence = getTargetUtterance();
  if (!sentence.getTree().isValid()) return {};
  const juce::String markup = sentence.getAnalysedData();
  const int k = indexOfLabel(label);
  // The index is checked against model as well, because k was found in items.
  if (markup.isEmpty() || k < 0 || static_cast<size_t>(k) >= model.size()) return {};
  return makeDefaultStressMarkup(markup, model, static_cast<size_t>(k), scope);
}

bool StressAccentEditor::canResetAccent(const juce::Component* label, int scope) {
  return makeDefaultLevelMarkup(label, scope).isNotEmpty();
}

void StressAccentEditor::resetAccent(const juce::Component* label, int scope) {
  static const char* const names[] = {"Reset Syllable Accent", "Reset Word Accent", "Reset Sentence Accent"};
  // The scope indexes names, so the order of names has to follow the scope values: 1 gives "Reset
  // Word Accent".
  if (scope < 0 || scope > 2) return;
  storeMarkup(makeDefaultLevelMarkup(label, scope), names[scope]);
}

bool StressAccentEditor::storeMarkup(const juce::String& markup, const juce::String& name) {
  const Utterance sentence = getTargetUtterance();
  // Refusing an unchanged markup keeps edits without effect out of the undo history.
  if (!sentence.getTree().isValid() || markup.isEmpty() || markup == sentence.getAnalysedData()) return false;
  if (editor != nullptr) {
    // Held until the block ends, so that the write below happens while the named edit is open.
    auto transaction = editor->beginEdit(name);
    sentence.setAnalysedData(markup, &editor->getUndoManager());
  } else {
    // With no editor there is no undo manager, and the change is stored without an undo step.
    sentence.setAnalysedData(markup, nullptr);
  }
  return true;
}

bool StressAccentEditor::deletePause(const juce::Component* pauseLabel) {
  const Utterance sentence = getTargetUtterance();
  if (!sentence.getTree().isValid()) return false;
  const juce::String markup = sentence.getAnalysedData();
  const int k = indexOfLabel(pauseLabel);
  if (markup.isEmpty() || k < 0 || static_cast<size_t>(k) >= model.size()) return false;
  // k counts syllables and phrase ends together, while the markup edit wants a pause index, so it
  // is translated first.
  const std::int64_t pause = pauseIndexOfItem(model, static_cast<size_t>(k));
  // Must come before the unsigned cast, which would turn -1 into 18446744073709551615.
  if (pause < 0) return false;
  storeMarkup(deletePauseFromMarkup(markup, static_cast<std::uint64_t>(pause)), "Remove Pause");
  return true;
}

bool StressAccentEditor::insertPause(const juce::Component* inserter) {
  const Utterance sentence = getTargetUtterance();
  // Items without an inserter hold null, so a null argument would match one of them in the loop.
  if (!sentence.getTree().isValid() || inserter == nullptr) return false;
  const juce::String markup = sentence.getAnalysedData();
  if (markup.isEmpty()) return false;
  for (size_t k = 0; k < items.size() && k < model.size(); ++k) {
    if (items[k].inserter.get() != inserter) continue;
    const std::int64_t boundary = boundaryIndexOfItem(model, k);
    // A negative result means that the item has no boundary to split at, and the markup stays as
    // it is.
    if (boundary < 0) return false;
    storeMarkup(insertPauseIntoMarkup(markup, static_cast<std::uint64_t>(boundary)), "Insert Pause");
    return true;
  }
  return false;
}

}  // namespace UtteranceEditorImpl
}  // namespace loquen

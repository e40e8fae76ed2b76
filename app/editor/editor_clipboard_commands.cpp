// Cut, Copy, Paste, Delete and Select All on the editor's selection.

#include "editor/clipboard_commands.h"
#include "editor/loquen_processor_editor.h"
#include "processor/loquen_processor.h"

namespace loquen {

using namespace LoquenProcessorEditorImpl;

bool LoquenProcessorEditor::deleteSelectedClips() {
  const auto project = getPluginData();
  if (!project.isValid()) return false;
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  deleteClips(getSelectedClips(), &getUndoManager(), this);
  return true;
}

bool LoquenProcessorEditor::cutSelectedClips() {
  if (!getPluginData().isValid()) return false;
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  cutClips(getSelectedClipsInProjectOrder(), clipboardHook.get(), &getUndoManager(), this);
  return true;
}

bool LoquenProcessorEditor::copySelectedClips() {
  if (!getPluginData().isValid()) return false;
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  copyClips(getSelectedClipsInProjectOrder(), clipboardHook.get());
  return true;
}

bool LoquenProcessorEditor::pasteClips() {
  if (!getPluginData().isValid()) return false;
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  if (clipboardHook == nullptr) return true;
  const auto selection = getSelectedClips();
  if (pasteOnto(selection, *clipboardHook, &loquenProcessor.getProjectLock(), &getUndoManager(), this) ==
      PasteResult::sentence) {
    if (const auto sentence = selection.front().asUtterance())
      selectStyleWaypoint(sentence->getStyleWaypoint(0));
  }
  return true;
}

bool LoquenProcessorEditor::selectAllClips() {
  const auto project = getPluginData();
  if (!project.isValid()) return false;
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  const auto all = allClipsStartingWith(project, getFirstSelectedClip());
  if (!all.empty()) setSelectedClips(all);
  return true;
}

bool LoquenProcessorEditor::canPaste() {
  if (!getPluginData().isValid()) return false;
  const juce::ScopedLock held(loquenProcessor.getProjectLock());
  return canPasteOnto(getSelectedClips(), clipboardHook.get(), &loquenProcessor.getProjectLock());
}

}  // namespace loquen

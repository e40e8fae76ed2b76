#pragma once

// What Cut, Copy, Paste, Delete and Select All do with the clips of the
// editor's selection: the "Clips" tree and the sentences' text put on the
// clipboard, removal with undo, the enable test of Paste and the paste
// itself, and the order of a select-all. The editor calls these under its
// project lock.

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

#include "data/clip.h"
#include "data/clipboard.h"
#include "data/plugin_data.h"
#include "data/selection_host.h"

namespace loquen::LoquenProcessorEditorImpl {

// The clipboard forms of clips in project order: a "Clips" tree of their
// portable copies, and the sentences' texts joined with a line feed (none
// before the first non-empty text; audio clips add nothing).
struct ClipboardCopy {
  juce::ValueTree clips;
  juce::String text;
};
ClipboardCopy makeClipboardCopy(const std::vector<Clip>& clipsInProjectOrder);

// Empties the clipboard and writes the text (only when not empty unless
// `alwaysText`), then the tree.
void writeClipboardCopy(ClipboardOwnerHook& hook, const ClipboardCopy& copy, bool alwaysText);

// Removes each clip from its track, in the given order.
void removeClips(const std::vector<Clip>& clips, juce::UndoManager* undoManager);

// Copy: the clips' tree and text onto the clipboard (the text only when not
// empty); nothing without clips or without a hook.
void copyClips(const std::vector<Clip>& clipsInProjectOrder, ClipboardOwnerHook* hook);
// Cut: in the undo step "Cut Sentence", copies the clips (the text always)
// and removes them.
void cutClips(const std::vector<Clip>& clipsInProjectOrder, ClipboardOwnerHook* hook, juce::UndoManager* undoManager,
              SelectionHost* editor);
// Delete: removes the clips in the undo step "Delete Sentence".
void deleteClips(const std::vector<Clip>& clips, juce::UndoManager* undoManager, SelectionHost* editor);

// Whether Paste can act on `selection` with what the clipboard holds.
bool canPasteOnto(const std::vector<Clip>& selection, ClipboardOwnerHook* hook, juce::CriticalSection* projectLock);

enum class PasteResult { nothing, text, sentence, audioClip };

// Pastes onto the first selected clip, each kind in its own named undo step
// ("Paste Text", "Paste Sentence", "Paste Audio Clip"); `editor` records the
// selection in that step.
PasteResult pasteOnto(const std::vector<Clip>& selection, ClipboardOwnerHook& hook, juce::CriticalSection* projectLock,
                      juce::UndoManager* undoManager, SelectionHost* editor);

// Every clip of the project in track and clip order, `first` (when given)
// moved to the front.
std::vector<Clip> allClipsStartingWith(const PluginData& project, const Clip& first);

}  // namespace loquen::LoquenProcessorEditorImpl

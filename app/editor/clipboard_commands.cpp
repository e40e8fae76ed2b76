/*
 * Copies, cuts, deletes and pastes the selected clips of a project. Copy and cut build the same
 * pair of forms, plain text and a tree of portable clips, while cut and delete share one removal
 * routine. Each edit opens a named undo transaction after its early checks, so a refused command
 * opens none. Pasting first looks at which kinds the clipboard offers and prefers whole clips to
 * text.
 */
#include "editor/clipboard_commands.h"

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "data/project_tree.h"
#include "data/scoped_undo_transaction.h"
#include "data/speech_track.h"
#include "data/track.h"
#include "data/utterance.h"

namespace loquen::LoquenProcessorEditorImpl {

namespace {

// Compared with the kinds that ClipboardReader reports; kindClips is also the kind passed to
// readTree.
constexpr int kindText = 0;
constexpr int kindClips = 1;
constexpr int kindStyle = 2;

bool has(const std::vector<int>& kinds, int kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

}  // namespace

// The order of the clips passed in becomes the order of the text lines and of the tree's children.
// Invalid clips are skipped.
ClipboardCopy makeClipboardCopy(const std::vector<Clip>& clipsInProjectOrder) {
  ClipboardCopy copy;
  copy.clips = juce::ValueTree(ids::Clips);
  for (const auto& clip : clipsInProjectOrder) {
    if (!clip.isValid()) continue;
    if (const auto sentence = clip.asUtterance()) {
      // The break depends on the text so far, so empty sentences at the front leave no blank line:
      // "", "Hi", "" gives "Hi" and one line break.
      if (copy.text.isNotEmpty()) copy.text << "\n";
      copy.text << sentence->getText();
    }
    const auto portable = clip.createPortableTree();
    // The tree belongs to the copy and not to the project, hence no undo manager.
    if (portable.isValid()) copy.clips.appendChild(portable, nullptr);
  }
  return copy;
}

// With alwaysText the text is written even when empty, as cutting does; copying audio clips alone
// writes only the tree.
void writeClipboardCopy(ClipboardOwnerHook& hook, const ClipboardCopy& copy, bool alwaysText) {
  ClipboardWriter writer(hook);
  if (alwaysText || copy.text.isNotEmpty()) writer.writeText(copy.text);
  writer.writeTree(copy.clips);
}

// Removes each clip through its own track; a clip whose track is not valid stays where it is. The
// caller opens the undo transaction.
void removeClips(const std::vector<Clip>& clips, juce::UndoManager* undoManager) {
  for (const auto& clip : clips) {
    if (!clip.isValid()) continue;
    if (const auto sentence = clip.asUtterance()) {
      if (const auto track = sentence->getTrack(); track.isValid()) track.removeUtterance(*sentence, undoManager);
    } else if (const auto audio = clip.asAudioClip()) {
      if (const auto track = audio->getAudioTrack(); track.isValid()) track.removeAudioClip(*audio, undoManager);
    }
  }
}

void copyClips(const std::vector<Clip>& clipsInProjectOrder, ClipboardOwnerHook* hook) {
  if (clipsInProjectOrder.empty()) return;
  const auto copy = makeClipboardCopy(clipsInProjectOrder);
  if (hook != nullptr) writeClipboardCopy(*hook, copy, false);
}

// The clips are removed even when there is no hook to write the copy to.
void cutClips(const std::vector<Clip>& clipsInProjectOrder, ClipboardOwnerHook* hook, juce::UndoManager* undoManager,
              SelectionHost* editor) {
  if (clipsInProjectOrder.empty()) return;
  // Lives until the function returns, so all the removals fall within this one transaction.
  LoquenProcessorImpl::ScopedUndoTransaction step(undoManager, "Cut Sentence", editor);
  // The copies are taken before anything is removed.
  const auto copy = makeClipboardCopy(clipsInProjectOrder);
  removeClips(clipsInProjectOrder, undoManager);
  if (hook != nullptr) writeClipboardCopy(*hook, copy, true);
}

void deleteClips(const std::vector<Clip>& clips, juce::UndoManager* undoManager, SelectionHost* editor) {
  if (clips.empty()) return;
  LoquenProcessorImpl::ScopedUndoTransaction step(undoManager, "Delete Sentence", editor);
  removeClips(clips, undoManager);
}

// Tells whether a paste fits exactly one selected clip. The kinds are tried in order: style data
// refuses, clips decide next, and text counts only when neither is there.
bool canPasteOnto(const std::vector<Clip>& selection, ClipboardOwnerHook* hook, juce::CriticalSection* projectLock) {
  if (selection.size() != 1 || hook == nullptr) return false;
  const int kind = selection.front().getKind();
  if (kind != Clip::kUtterance && kind != Clip::kAudioClip) return false;
  ClipboardReader reader(*hook, projectLock);
  const auto kinds = reader.getAvailableKinds();
  if (has(kinds, kindStyle)) return false;
  if (has(kinds, kindClips)) {
    const auto tree = reader.readTree(kindClips);
    if (!tree.isValid() || tree.getNumChildren() != 1) return false;
    // A copied sentence fits only a sentence, and a copied audio clip only an audio clip.
    return tree.getChild(0).getType() == (kind == Clip::kUtterance ? ids::Utterance : ids::AudioClip);
  }
  // Plain text can go onto a sentence but not onto an audio clip.
  return kind == Clip::kUtterance && has(kinds, kindText);
}

// Pastes onto the first selected clip. Text is accepted with several clips selected and changes
// only the first; a copied clip needs a selection of exactly one.
PasteResult pasteOnto(const std::vector<Clip>& selection, ClipboardOwnerHook& hook, juce::CriticalSection* projectLock,
                      juce::UndoManager* undoManager, SelectionHost* editor) {
  if (selection.empty()) return PasteResult::nothing;
  const Clip& first = selection.front();
  ClipboardReader reader(hook, projectLock);
  const auto kinds = reader.getAvailableKinds();

  if (const auto sentence = first.asUtterance()) {
    // copyClips puts both text and tree on the clipboard, so text is used only when nothing richer
    // is there; otherwise a copied sentence would lose everything but its words.
    if (!has(kinds, kindClips) && !has(kinds, kindStyle) && has(kinds, kindText)) {
      // Lines are joined without a separator.
      const auto text = reader.readText().removeCharacters("\r\n");
      // Returns before the transaction opens; setText would also take an empty text as a request
      // to clear the sentence.
      if (text.isEmpty()) return PasteResult::nothing;
      LoquenProcessorImpl::ScopedUndoTransaction step(undoManager, "Paste Text", editor);
      // The last argument is keepOnEmpty: text whose analysis yields no markup leaves the filled
      // sentence as it was.
      sentence->setText(text, undoManager, false, true);
      return PasteResult::text;
    }
    if (has(kinds, kindClips)) {
      const auto tree = reader.readTree(kindClips);
      if (!tree.isValid() || selection.size() != 1 || tree.getNumChildren() != 1 || !sentence->getTrack().isValid())
        return PasteResult::nothing;
      LoquenProcessorImpl::ScopedUndoTransaction step(undoManager, "Paste Sentence", editor);
      sentence->assignFrom(tree.getChild(0), std::nullopt, undoManager);
      return PasteResult::sentence;
    }
    return PasteResult::nothing;
  }

  if (const auto audio = first.asAudioClip()) {
    if (!has(kinds, kindClips)) return PasteResult::nothing;
    const auto tree = reader.readTree(kindClips);
    if (!tree.isValid() || selection.size() != 1 || tree.getNumChildren() != 1 || !audio->getAudioTrack().isValid())
      return PasteResult::nothing;
    LoquenProcessorImpl::ScopedUndoTransaction step(undoManager, "Paste Audio Clip", editor);
    audio->assignFrom(tree.getChild(0), undoManager);
    return PasteResult::audioClip;
  }
  return PasteResult::nothing;
}

// Lists every valid clip once, with the given one in front and the others in track order: for A,
// B, C and first B the result is B, A, C. An invalid first gives plain project order.
std::vector<Clip> allClipsStartingWith(const PluginData& project, const Clip& first) {
  std::vector<Clip> clips;
  if (first.isValid()) clips.push_back(first);
  for (int t = 0; t < project.getNumTracks(); ++t) {
    const Track track = project.getTrack(t);
    for (int c = 0; c < track.getNumClips(); ++c) {
      const Clip clip = track.getClip(c);
      // Leaves out the clip already placed in front, which would otherwise appear twice.
      if (clip.isValid() && !(first.isValid() && clip == first)) clips.push_back(clip);
    }
  }
  return clips;
}

}  // namespace loquen::LoquenProcessorEditorImpl

// Cut, Copy, Paste, Delete and Select All on a small project: what reaches
// the X clipboard (read back with xclip), the "Clips" tree, the enable test
// of Paste, joined pasted lines, and Cut undone with its selection.

#include "app/support/app_test_support.h"
#include "data/audio_clip.h"
#include "data/project_fixture.h"
#include "data/utterance.h"
#include "editor/clipboard_commands.h"

#include <gtest/gtest.h>

namespace {

using namespace loquen;
using namespace loquen::LoquenProcessorEditorImpl;

// The selection the undo steps record and restore.
struct Selection : SelectionHost {
  explicit Selection(test::SmallProject& project) : project(project) {}
  PluginData getPluginData() const override { return project.processor.getPluginData(); }
  std::vector<Clip> getSelectedClips() const override { return clips; }
  // Tracks take no part in these tests: the getter gives an empty Track and the setter ignores its
  // argument, so only the clips can show a restored selection.
  Track getSelectedTrack() const override { return {}; }
  void setSelectedTrack(const Track&) override {}
  void setSelectedClips(const std::vector<Clip>& newClips) override { clips = newClips; }
  // Held by reference, so the project must outlive this object.
  test::SmallProject& project;
  std::vector<Clip> clips;
};

struct ClipboardFixture : ::testing::Test {
  // The empty sentence between "A" and "B" lets the tests tell a skipped line from a kept one.
  ClipboardFixture() {
    project.processor.analyzers["ja_JP"] = &analyzer;
    project.sentences[0].setProperty(ids::text, "A", nullptr);
    project.sentences[1].setProperty(ids::text, "", nullptr);
    project.sentences[2].setProperty(ids::text, "B", nullptr);
  }
  Clip sentence(int i) { return Clip(project.node(project.sentences[i])); }
  Clip audio() { return Clip(project.node(project.audioClip)); }

  test::SmallProject project;
  test::FakeTextAnalyzer analyzer;
  InMemoryClipboardBackend memory;
  // Declared after memory because members are built in declaration order and the hook is built
  // from that backend.
  ClipboardOwnerHook hook{memory};
  juce::UndoManager undoManager;
};

// Runs a command and returns its output. An X selection is served by the program that owns it,
// here this process, so messages must be pumped while xclip waits for its answer; a plain blocking
// wait would leave the request unanswered. A command that cannot start returns a message, which
// then shows up in the failed comparison.
juce::String runPumping(const juce::StringArray& command) {
  juce::ChildProcess process;
  if (!process.start(command)) return "<could not start " + command[0] + ", installed by scripts/setup.sh>";
  test::pumpUntil([&] { return !process.isRunning(); }, 10'000);
  // After ten seconds the process is ended, so that reading its output does not wait on a program
  // that is still running.
  if (process.isRunning()) process.kill();
  return process.readAllProcessOutput();
}

TEST_F(ClipboardFixture, CopyPutsTextLinesAndTheTreeOnTheXClipboard) {
  SystemClipboardBackend system;
  ClipboardOwnerHook systemHook(system);
  copyClips({sentence(0), sentence(2)}, &systemHook);
  // (Reading the kinds also makes the X server see the new owner before
  // xclip asks.)
  ClipboardReader reader(systemHook, project.lock());
  // Kind 0 is the text and kind 1 the tree, which is why the trees are read with readTree(1).
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{0, 1}));
  // xclip is a separate process, so this proves that the text reached the X server's clipboard and
  // not just this program's memory.
  EXPECT_EQ(runPumping({"xclip", "-o", "-selection", "clipboard"}), "A\nB");
  const auto tree = reader.readTree(1);
  ASSERT_EQ(tree.getNumChildren(), 2);
  EXPECT_EQ(tree.getChild(0)["text"].toString(), "A");
  EXPECT_EQ(tree.getChild(0)["track_name"].toString(), "Loqua1");

  // Leading empty sentences leave no empty line; later ones keep theirs.
  EXPECT_EQ(makeClipboardCopy({sentence(1), sentence(2)}).text, "B");
  // The empty sentence in the middle gives the empty line between the two line breaks.
  EXPECT_EQ(makeClipboardCopy({sentence(0), sentence(1), sentence(2)}).text, "A\n\nB");
}

TEST_F(ClipboardFixture, AudioClipsAloneGiveTheTreeAndNoText) {
  // Text is put there first so that the test also shows the copy replacing it: afterwards only
  // kind 1 is left.
  memory.setText("earlier");
  copyClips({audio()}, &hook);
  ClipboardReader reader(hook, project.lock());
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{1}));
  EXPECT_EQ(reader.readTree(1).getChild(0).getType(), ids::AudioClip);
  // Nothing selected copies nothing.
  copyClips({}, &hook);
  // An empty selection does not clear the clipboard either; the audio clip's tree from the copy
  // before is still offered.
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{1}));
}

TEST_F(ClipboardFixture, CanPasteTable) {
  // Writes text beside the tree each time, so a refusal in the table below cannot come from
  // missing text. The writer goes out of scope before anything is read back.
  const auto putTree = [&](std::vector<juce::ValueTree> children) {
    ClipboardWriter writer(hook);
    writer.writeText("text");
    juce::ValueTree clips(ids::Clips);
    for (auto& child : children) clips.appendChild(child, nullptr);
    writer.writeTree(clips);
  };
  // Makes a new tree on each call, because a tree node can have only one parent and the row with
  // two sentences needs two children.
  const auto sentenceCopy = [&] { return sentence(0).createPortableTree(); };
  const auto audioCopy = [&] { return audio().createPortableTree(); };

  // Text only: onto a sentence, not onto an audio clip.
  memory.setText("plain");
  EXPECT_TRUE(canPasteOnto({sentence(0)}, &hook, project.lock()));
  EXPECT_FALSE(canPasteOnto({audio()}, &hook, project.lock()));
  // Pasting needs exactly one target: two clips, no clip and a null hook are all refused, although
  // the text is still there.
  EXPECT_FALSE(canPasteOnto({sentence(0), sentence(2)}, &hook, project.lock()));
  EXPECT_FALSE(canPasteOnto({}, &hook, project.lock()));
  EXPECT_FALSE(canPasteOnto({sentence(0)}, nullptr, project.lock()));

  const struct {
    const char* what;
    std::vector<juce::ValueTree> children;
    bool ontoSentence, ontoAudio;
  } cases[] = {
      {"one sentence", {sentenceCopy()}, true, false},
      {"one audio clip", {audioCopy()}, false, true},
      {"two audio clips", {audioCopy(), audioCopy()}, false, false},
      {"two sentences", {sentenceCopy(), sentenceCopy()}, false, false},
  };
  // A tree can be pasted when it holds a single clip of the target's kind. With two clips Paste
  // stays off for both targets, and the text beside them does not help.
  for (const auto& c : cases) {
    putTree(c.children);
    EXPECT_EQ(canPasteOnto({sentence(0)}, &hook, project.lock()), c.ontoSentence) << c.what;
    EXPECT_EQ(canPasteOnto({audio()}, &hook, project.lock()), c.ontoAudio) << c.what;
  }

  // A style on the clipboard disables Paste even with text beside it.
  {
    ClipboardWriter writer(hook);
    writer.writeText("text");
    writer.writeTree(juce::ValueTree(ids::StyleContainer));
  }
  EXPECT_FALSE(canPasteOnto({sentence(0)}, &hook, project.lock()));
  // pasteOnto comes to the same refusal by itself and does not fall back to the text.
  EXPECT_EQ(pasteOnto({sentence(0)}, hook, project.lock(), &undoManager, nullptr), PasteResult::nothing);
}

TEST_F(ClipboardFixture, PastedLinesJoinAndASentenceReplacesTheTarget) {
  memory.setText("first\r\nsecond\n");
  Selection selection(project);
  EXPECT_EQ(pasteOnto({sentence(1)}, hook, project.lock(), &undoManager, &selection), PasteResult::text);
  // Both kinds of line break are dropped and nothing is put in their place, so "first" and
  // "second" meet without a space.
  EXPECT_EQ(project.sentences[1]["text"].toString(), "firstsecond");
  // Index 0 is the newest transaction, the one that undo would take back next.
  EXPECT_EQ(undoManager.getUndoDescriptions()[0], "Paste Text");

  // Empty lines paste nothing.
  memory.setText("\r\n");
  EXPECT_EQ(pasteOnto({sentence(1)}, hook, project.lock(), &undoManager, &selection), PasteResult::nothing);

  copyClips({sentence(0)}, &hook);
  // The copy put both the text "A" and the tree on the clipboard, so this result shows that a
  // single sentence's tree is preferred to its text.
  EXPECT_EQ(pasteOnto({sentence(2)}, hook, project.lock(), &undoManager, &selection), PasteResult::sentence);
  EXPECT_EQ(project.sentences[2]["text"].toString(), "A");
  EXPECT_EQ(undoManager.getUndoDescriptions()[0], "Paste Sentence");

  // Two sentences on the clipboard: nothing happens.
  copyClips({sentence(0), sentence(2)}, &hook);
  // The text "A\nB" is on the clipboard too, but it is not used in place of the tree, and the
  // target keeps its text.
  EXPECT_EQ(pasteOnto({sentence(1)}, hook, project.lock(), &undoManager, &selection), PasteResult::nothing);
  EXPECT_EQ(project.sentences[1]["text"].toString(), "firstsecond");
}

TEST_F(ClipboardFixture, CutThenUndoRestoresAndReselects) {
  Selection selection(project);
  selection.clips = {sentence(0), sentence(2)};
  cutClips(selection.clips, &hook, &undoManager, &selection);
  // A ValueTree is a handle to a shared node, so this one handle shows both the cut and its undo.
  const auto clips = project.speech.getChildWithName(ids::Clips);
  EXPECT_EQ(clips.getNumChildren(), 1);
  EXPECT_EQ(undoManager.getUndoDescriptions()[0], "Cut Sentence");
  ClipboardReader reader(hook, project.lock());
  EXPECT_EQ(reader.readText(), "A\nB");
  EXPECT_EQ(reader.readTree(1).getNumChildren(), 2);

  // Emptied first, so that the two clips found after the undo must have been put there by the undo
  // step.
  selection.clips.clear();
  ASSERT_TRUE(undoManager.undo());
  ASSERT_EQ(clips.getNumChildren(), 3);
  EXPECT_EQ(clips.getChild(0)["text"].toString(), "A");
  ASSERT_EQ(selection.clips.size(), 2u);
  // Comparing ValueTrees tests for the same node, not for equal content: the restored selection
  // must point at the nodes now in the project. Indexes 0 and 2 also show that both sentences are
  // back on either side of the one that was not cut.
  EXPECT_EQ(selection.clips[0].getTree(), clips.getChild(0));
  EXPECT_EQ(selection.clips[1].getTree(), clips.getChild(2));

  deleteClips({audio()}, &undoManager, &selection);
  EXPECT_EQ(project.audio.getChildWithName(ids::Clips).getNumChildren(), 0);
  // The transaction is named after a sentence even though an audio clip was deleted.
  EXPECT_EQ(undoManager.getUndoDescriptions()[0], "Delete Sentence");
}

TEST_F(ClipboardFixture, SelectAllStartsWithTheFirstSelectedClip) {
  // Only the given clip moves to the front; the others keep project order and do not wrap around,
  // so the third sentence is followed by the first, the second and then the audio clip.
  const auto all = allClipsStartingWith(project.processor.getPluginData(), sentence(2));
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], sentence(2));
  EXPECT_EQ(all[1], sentence(0));
  EXPECT_EQ(all[2], sentence(1));
  EXPECT_EQ(all[3], audio());
  // An empty Clip adds no entry of its own: the result is still the four real clips.
  EXPECT_EQ(allClipsStartingWith(project.processor.getPluginData(), Clip()).size(), 4u);
}

}  // namespace

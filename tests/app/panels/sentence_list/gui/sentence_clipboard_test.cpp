// The sentence list's rows on the clipboard, on the real X clipboard of
// the display: what Copy writes (read back by xclip), text and tree pastes
// into rows with their undo steps and refusals, Cut, Insert from text and
// from a tree, and the placing of inserted sentences between their
// neighbours (the squeezed case checked against an independent Python
// computation).

#include "app/panels/sentence_list/sentence_list_fixture.h"
#include "data/clipboard.h"
#include "editor/command_ids.h"

namespace loquen::test {
namespace {

using namespace UtteranceListPanelImpl;

constexpr int64_t kSecond = 27'000'000;

class SentenceClipboardTest : public SentenceListFixture {
 protected:
  Clip row(int r) { return model().getClip(r); }
  juce::String textOf(int r) { return row(r).asUtterance()->getText(); }
  void selectRows(std::initializer_list<int> rows, juce::Array<int> columns) {
    std::vector<Clip> clips;
    for (int r : rows) clips.push_back(row(r));
    editor->setSelectedClips(clips);
    settle();
    table().setSelectedColumns(columns);
  }
  // Another program's output, read while this one answers the X selection.
  juce::String runPumping(const juce::String& command) {
    // (Reading the clipboard first makes the X server see our ownership
    // before the other program asks.)
    juce::SystemClipboard::getTextFromClipboard();
    juce::ChildProcess process;
    if (!process.start(juce::StringArray{"/bin/sh", "-c", command})) return "<not started>";
    pumpUntil([&] { return !process.isRunning(); }, 10000);
    if (process.isRunning()) process.kill();
    return process.readAllProcessOutput();
  }
  juce::ValueTree clipboardTree() {
    ClipboardReader reader(*editor->getClipboardHook(), nullptr);
    return reader.readTree(1);
  }
  void putText(const juce::String& text) { ClipboardWriter(*editor->getClipboardHook()).writeText(text); }
  void putTree(const juce::ValueTree& tree, const juce::String& text = {}) {
    ClipboardWriter writer(*editor->getClipboardHook());
    writer.writeText(text);
    writer.writeTree(tree);
  }
  bool perform(juce::CommandID id) { return panel().perform(juce::ApplicationCommandTarget::InvocationInfo(id)); }
  void giveLength(const Clip& clip, double seconds) {
    juce::ValueTree durations(ids::PhonemeOriginalDuration);
    durations.setProperty(ids::values, juce::String(seconds, 3), nullptr);
    juce::ValueTree tree = clip.getTree();
    tree.appendChild(durations, nullptr);
  }
};

TEST_F(SentenceClipboardTest, CopyWritesCleanedLinesAndATreeWhenTheSentenceIsCopied) {
  PLLOQUEN2_REQUIRE_TOOL("xclip");
  addSpeechTrack({"t1", "t2", "a\r\nb\tc"});
  rebuild();
  selectRows({0, 1}, {sentenceColumn});
  ASSERT_TRUE(perform(CommandIds::copy));
  EXPECT_EQ(runPumping("xclip -o -selection clipboard | od -An -c | tr -s ' '"), " t 1 \\r \\n t 2 \\r \\n\n");
  EXPECT_EQ(clipboardTree()[juce::Identifier("columns")].toString(), "Text");
  EXPECT_EQ(clipboardTree().getNumChildren(), 2);

  selectRows({2}, {sentenceColumn});
  perform(CommandIds::copy);
  EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "a b c\r\n");

  // Start and Comment only: text only, no tree.
  selectRows({0}, {startColumn, commentColumn});
  perform(CommandIds::copy);
  EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "0.000\t\r\n");
  EXPECT_FALSE(clipboardTree().isValid());
  // No selected columns: the Sentence texts.
  editor->setSelectedClips({row(0)});
  settle();
  table().setSelectedColumns({});
  perform(CommandIds::copy);
  EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "t1\r\n");
  EXPECT_EQ(clipboardTree()[juce::Identifier("columns")].toString(), "Text");
}

TEST_F(SentenceClipboardTest, PastedTextFillsTheColumnsFromTheSelectedOneOn) {
  PLLOQUEN2_REQUIRE_TOOL("xclip");
  const SpeechTrack track = addSpeechTrack({"x", "y"});
  rebuild();
  // From another program: a TAB b CR LF.
  runPumping("printf 'a\\tb\\r\\n' | xclip -selection clipboard >/dev/null 2>&1");
  selectRows({0}, {sentenceColumn});
  undo().clearUndoHistory();
  ASSERT_TRUE(perform(CommandIds::paste));
  EXPECT_EQ(textOf(0), "a");
  EXPECT_EQ(row(0).asUtterance()->getExportName(), "b");
  EXPECT_EQ(undo().getUndoDescription(), "Paste Sentence");
  // One step: a single undo takes both cells back.
  undo().undo();
  EXPECT_EQ(textOf(0), "x");
  EXPECT_EQ(row(0).asUtterance()->getExportName(), "");
  settle();

  // Sentence the last visible column: refused, nothing changes.
  panel().getHeader()->setColumnVisible(exportNameColumn, false);
  panel().getHeader()->setColumnVisible(commentColumn, false);
  const int alerts = lookAndFeel.alertSounds;
  putText("c\td\r\n");
  undo().clearUndoHistory();
  selectRows({1}, {sentenceColumn});
  EXPECT_TRUE(perform(CommandIds::paste));
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 1);
  EXPECT_EQ(textOf(1), "y");
  EXPECT_FALSE(undo().canUndo());
  panel().getHeader()->setColumnVisible(exportNameColumn, true);

  // The same text again: no step, and the redo history stays.
  model().setCellText(1, commentColumn, "note");
  undo().undo();
  ASSERT_TRUE(undo().canRedo());
  putText("y\r\n");
  selectRows({1}, {sentenceColumn});
  perform(CommandIds::paste);
  EXPECT_TRUE(undo().canRedo());
  EXPECT_FALSE(undo().canUndo());

  // Three lines at the second-to-last row: one sentence more at the end of
  // the last track that has sentences.
  addSpeechTrack({});
  rebuild();
  putText("p\r\nq\r\nr\r\n");
  selectRows({0}, {sentenceColumn});
  perform(CommandIds::paste);
  settle();
  EXPECT_EQ(track.getNumClips(), 3);
  EXPECT_EQ(track.getUtterance(2).getText(), "r");
}

TEST_F(SentenceClipboardTest, EnableEndAndTrackCells) {
  const SpeechTrack ja = addSpeechTrack({"s", "t", ""}, "ja_JP", "ja");
  const SpeechTrack en = addSpeechTrack({"e"}, "en_US", "en");
  addAudioTrack(5.0, 2.0, "audio");
  rebuild();
  auto* um = &undo();
  auto result = [&](int r, int column, const char* text) { return panel().setCellFromText(row(r), column, text, um); };
  model().setCellToggleState(0, enableColumn, false);
  EXPECT_EQ(result(0, enableColumn, "TRUE"), CellPasteResult::changed);
  EXPECT_EQ(result(0, enableColumn, "1"), CellPasteResult::unchanged);
  EXPECT_EQ(result(0, enableColumn, "yes"), CellPasteResult::rejected);
  EXPECT_EQ(result(2, enableColumn, "0"), CellPasteResult::notApplicable);
  EXPECT_EQ(result(0, commentColumn, juce::String::repeatedString("c", 501).toRawUTF8()), CellPasteResult::rejected);
  // An End below the clip's length puts it at 0.
  const int audioRow = 4;
  EXPECT_EQ(result(audioRow, endColumn, "1"), CellPasteResult::changed);
  EXPECT_EQ(row(audioRow).getStartTime(), 0);

  // Track cells: no such track, another language without the Sentence
  // column (refused, the other cells still written); then a refused text
  // takes its move back in the same step.
  selectRows({0}, {trackColumn});
  const int alerts = lookAndFeel.alertSounds;
  putText("nowhere\tc1\r\nen\tc2\r\n");
  panel().getHeader()->setColumnVisible(startColumn, false);
  panel().getHeader()->setColumnVisible(endColumn, false);
  panel().getHeader()->setColumnVisible(durationColumn, false);
  panel().getHeader()->setColumnVisible(sentenceColumn, false);
  panel().getHeader()->setColumnVisible(exportNameColumn, false);
  perform(CommandIds::paste);
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 1);
  EXPECT_TRUE(ja.getClip(0).getTrack() == ja && ja.getClip(1).getTrack() == ja);
  EXPECT_EQ(ja.getClip(0).getComment(), "c1");
  EXPECT_EQ(ja.getClip(1).getComment(), "c2");

  panel().getHeader()->setColumnVisible(sentenceColumn, true);
  rebuild();
  const Clip moving = ja.getClip(1);
  putText("en\t" + juce::String::repeatedString("z", 501) + "\r\n");
  selectRows({model().findRow(moving)}, {trackColumn});
  undo().clearUndoHistory();
  perform(CommandIds::paste);
  EXPECT_TRUE(moving.getTrack() == ja);
  EXPECT_EQ(moving.asUtterance()->getText(), "t");
  EXPECT_EQ(en.getNumClips(), 1);
}

TEST_F(SentenceClipboardTest, TreePastesAndCut) {
  const SpeechTrack one = addSpeechTrack({"a", "b"}, "ja_JP", "one");
  const SpeechTrack two = addSpeechTrack({"c", "d"}, "ja_JP", "two");
  addAudioTrack(5.0, 2.0, "audio");
  rebuild();
  setProperty(one.getClip(0), ids::comment, "first", nullptr);
  setProperty(one.getClip(0), ids::disable, true, nullptr);
  // The editor's own copy (no "columns"): contents, flags, names and
  // comments replace the rows'; each row keeps its track and start.
  editor->setSelectedClips({one.getClip(0), one.getClip(1)});
  ASSERT_TRUE(editor->copySelectedClips());
  ASSERT_FALSE(clipboardTree().hasProperty(juce::Identifier("columns")));
  const juce::String startOfC = two.getClip(0).getStartText();
  selectRows({2}, {sentenceColumn});
  ASSERT_TRUE(perform(CommandIds::paste));
  EXPECT_EQ(two.getUtterance(0).getText(), "a");
  EXPECT_EQ(two.getUtterance(1).getText(), "b");
  EXPECT_EQ(two.getClip(0).getComment(), "first");
  EXPECT_TRUE(two.getClip(0).isDisabled());
  EXPECT_EQ(two.getClip(0).getStartText(), startOfC);
  EXPECT_EQ(undo().getUndoDescription(), "Paste Sentence");
  settle();

  // A child of the other kind fails that row only.
  juce::ValueTree mixed(ids::Clips);
  mixed.appendChild(one.getClip(1).createPortableTree(), nullptr);
  mixed.appendChild(row(4).createPortableTree(), nullptr);
  putTree(mixed);
  const int alerts = lookAndFeel.alertSounds;
  selectRows({0}, {sentenceColumn});
  perform(CommandIds::paste);
  EXPECT_EQ(one.getUtterance(0).getText(), "b");
  EXPECT_EQ(one.getUtterance(1).getText(), "b");
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 1);
  settle();

  // Cut empties the chosen columns and deletes no row; with nothing to
  // clear it still copies, and sounds the alert.
  selectRows({0, 1}, {sentenceColumn, commentColumn});
  ASSERT_TRUE(perform(CommandIds::cut));
  EXPECT_EQ(undo().getUndoDescription(), "Cut");
  EXPECT_EQ(one.getNumClips(), 2);
  EXPECT_EQ(one.getUtterance(0).getText(), "");
  EXPECT_EQ(one.getClip(0).getComment(), "");
  EXPECT_EQ(clipboardTree().getNumChildren(), 2);
  settle();
  selectRows({0}, {commentColumn});
  perform(CommandIds::cut);
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 2);
  EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "\r\n");
}

TEST_F(SentenceClipboardTest, InsertFromTextAndTree) {
  const SpeechTrack track = addSpeechTrack({"a", "b"});
  addAudioTrack();
  rebuild();
  // A tree with an audio clip: the alert, nothing inserted.
  juce::ValueTree withAudio(ids::Clips);
  withAudio.appendChild(track.getClip(0).createPortableTree(), nullptr);
  withAudio.appendChild(row(2).createPortableTree(), nullptr);
  putTree(withAudio);
  selectRows({1}, {sentenceColumn});
  const int alerts = lookAndFeel.alertSounds;
  EXPECT_TRUE(perform(CommandIds::insert));
  EXPECT_EQ(lookAndFeel.alertSounds, alerts + 1);
  EXPECT_EQ(track.getNumClips(), 2);

  // Text above the second row; the selection goes back to its sentence.
  // (A gap keeps the two new sentences apart in time.)
  config.setClipGapDuration(kSecond / 2);
  const Clip second = track.getClip(1);
  putText("n1\r\nn2\r\n");
  EXPECT_TRUE(perform(CommandIds::insert));
  EXPECT_EQ(undo().getUndoDescription(), "Insert Sentence");
  ASSERT_EQ(track.getNumClips(), 4);
  EXPECT_EQ(track.getUtterance(1).getText(), "n1");
  EXPECT_EQ(track.getUtterance(2).getText(), "n2");
  settle();
  EXPECT_EQ(editor->getSelectedClipList(), std::vector<Clip>{second});

  // Only blank lines at the first sentence: empty sentences, no crash.
  selectRows({0}, {sentenceColumn});
  putText(" \r\n\r\n");
  EXPECT_TRUE(perform(CommandIds::insert));
  EXPECT_EQ(track.getNumClips(), 6);
  EXPECT_TRUE(track.getUtterance(0).isEmpty() && track.getUtterance(1).isEmpty());
}

TEST_F(SentenceClipboardTest, InsertedSentencesShareTheSpaceWithTheirNeighbours) {
  // After a sentence at 0 s of 1 s, before the next at 4 s, gap 0.5 s: the
  // gap shrinks to a whole millisecond, 0.333 s.
  const SpeechTrack track = addSpeechTrack({"p", "x", "y", "n"});
  for (int i = 0; i < 4; ++i) giveLength(track.getClip(i), 1.0);
  setProperty(track.getClip(0), ids::start, "0.000", nullptr);
  setProperty(track.getClip(3), ids::start, "4.000", nullptr);
  config.setClipGapDuration(kSecond / 2);
  panel().layoutInsertedSentences({track.getUtterance(1), track.getUtterance(2)}, true, &undo());
  EXPECT_EQ(track.getUtterance(1).getStartTime(), 35'991'000);
  EXPECT_EQ(track.getUtterance(2).getStartTime(), 71'982'000);

  // Squeezed (the lengths exceed the space): the starts against a Python
  // computation of the same rule, placed after the previous sentence.
  PLLOQUEN2_REQUIRE_TOOL("python3");
  const char* script = R"PY(
import sys
prev_start, prev_len, next_start = 0, int(sys.argv[1]), int(sys.argv[2])
lens = [int(v) for v in sys.argv[3].split(",")]
space = next_start - prev_start
all_lens = [prev_len] + lens
k = len(all_lens)
s = sorted(all_lens)
j, below, prev_cand = 0, 0, 0
while j < k:
    cand = s[j] * (k - j) + below
    if cand > space:
        break
    prev_cand = cand
    below += s[j]
    j += 1
cap = s[j - 1] if j > 0 else (space // k) // 27000 * 27000
first = min(cap, prev_len)
t = prev_start + (first if prev_len > 0 else 0)
out = []
for length in lens:
    out.append(t)
    t += min(cap, length)
print(",".join(str(v) for v in out))
)PY";
  const juce::File scriptFile = testHome().getChildFile("layout.py");
  ASSERT_TRUE(scriptFile.replaceWithText(script));
  struct Case {
    double prev, next;
    std::vector<double> lengths;
  };
  for (const Case& c : {Case{1.0, 2.0, {1.0, 1.0}}, Case{2.0, 3.0, {0.5, 3.0, 1.0}}, Case{0.3, 0.5, {0.4, 0.4}}}) {
    const SpeechTrack squeezed = addSpeechTrack({"p", "x", "y", "z", "n"});
    const int inner = static_cast<int>(c.lengths.size());
    while (squeezed.getNumClips() > inner + 2) squeezed.removeUtteranceAt(squeezed.getNumClips() - 2);
    giveLength(squeezed.getClip(0), c.prev);
    setProperty(squeezed.getClip(0), ids::start, "0.000", nullptr);
    juce::StringArray lengthTicks;
    std::vector<Utterance> placed;
    for (int i = 0; i < inner; ++i) {
      giveLength(squeezed.getClip(i + 1), c.lengths[static_cast<size_t>(i)]);
      lengthTicks.add(juce::String(squeezed.getUtterance(i + 1).getDuration()));
      placed.push_back(squeezed.getUtterance(i + 1));
    }
    const Clip next = squeezed.getClip(inner + 1);
    giveLength(next, 1.0);
    setProperty(next, ids::start, juce::String(c.next, 3), nullptr);
    const auto expected = plloquen2::test::RunCommand(
        "python3 '" + scriptFile.getFullPathName().toStdString() + "' " +
        std::to_string(squeezed.getUtterance(0).getDuration()) + " " +
        std::to_string(next.getStartTime()) + " " + lengthTicks.joinIntoString(",").toStdString());
    ASSERT_EQ(expected.exitCode, 0);
    panel().layoutInsertedSentences(placed, true, &undo());
    juce::StringArray starts;
    for (const Utterance& u : placed) starts.add(juce::String(u.getStartTime()));
    EXPECT_EQ(starts.joinIntoString(",").toStdString() + "\n", expected.output) << c.prev << " " << c.next;
  }
}

}  // namespace
}  // namespace loquen::test

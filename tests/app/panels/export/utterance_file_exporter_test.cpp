// The export worker: WAV files soxi and sox read back at each bit depth,
// text and label bytes, the file names it gives (numbering, illegal
// characters, names that leave the folder), and its row states through
// waiting, stopping and sentences that never get audio.

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace loquen::test {
namespace {

using Exporter = UtteranceFileExporter;

// Each depth is checked twice over: soxi reads the header, then sox decodes the samples and they
// are compared with the tone in memory. The tone is 48,000 samples at 48,000 Hz, so one second of
// mono audio.
TEST_F(ExportFixture, WavFilesReadBackAtEachBitDepth) {
  const Utterance sentence = addSentence("a");
  const auto tone = toneEntry();
  audio->put(sentence.getTree(), tone);
  // The step is the largest error a decoded sample may show. For 16 bits it is 1/32768 (2^-15),
  // for 24 bits 1/8388608 (2^-23). The float case gets 2^-24 instead of zero because the sox route
  // is not exact for floats; the chunk walk further down checks those bit for bit.
  const struct {
    int bits;
    const char* encoding;
    float step;
  } cases[] = {{16, "Signed Integer PCM", 1.0f / 32768.0f},
               {24, "Signed Integer PCM", 1.0f / 8388608.0f},
               {32, "Floating Point PCM", 1.0f / 16777216.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    // A folder for each depth keeps the soxi calls from reading a file left by the depth before.
    folder = root.getChildFile("bits" + juce::String(c.bits));
    const auto exporter = run({"tone"}, Exporter::wavFile, true, c.bits);
    EXPECT_EQ(exporter->getRowState(0), Exporter::done);
    EXPECT_EQ(exporter->getRowResult(0), Exporter::wavFile);
    const juce::File wav = folder.getChildFile("tone.wav");
    const juce::String path = wav.getFullPathName();
    EXPECT_EQ(runTool({"soxi", "-c", path}), "1");
    EXPECT_EQ(runTool({"soxi", "-r", path}), "48000");
    EXPECT_EQ(runTool({"soxi", "-s", path}), "48000");
    EXPECT_EQ(runTool({"soxi", "-b", path}), juce::String(c.bits));
    EXPECT_EQ(runTool({"soxi", "-e", path}), c.encoding);
    const juce::File raw = folder.getChildFile("tone.f32");
    // Decodes to headerless 32-bit floats, so the bytes can be read as a plain float array without
    // parsing anything.
    runTool({"sox", path, "-t", "f32", raw.getFullPathName()});
    const juce::MemoryBlock read = bytesOf(raw);
    // Has to stop the test on a mismatch: the loop below reads 48,000 floats through a bare
    // pointer, which needs the full 192,000 bytes.
    ASSERT_EQ(read.getSize(), 48'000u * sizeof(float));
    const auto* samples = static_cast<const float*>(read.getData());
    float worst = 0.0f;
    for (int i = 0; i < 48'000; ++i) worst = std::max(worst, std::abs(samples[i] - tone->samples.getSample(0, i)));
    EXPECT_LE(worst, c.step) << "within one step of the format (sox reads through 32-bit integers)";
    if (c.bits == 32) {
      // The float samples themselves, from the file's own chunks.
      const juce::MemoryBlock file = bytesOf(wav);
      const auto* data = static_cast<const char*>(file.getData());
      // A RIFF file opens with 12 bytes: the id, a size and the form type. The chunks follow,
      // which is why the walk starts at 12.
      ASSERT_GE(file.getSize(), 12u);
      ASSERT_EQ(juce::String(data, 4), "RIFF");
      size_t at = 12;
      bool found = false;
      // Goes on only while a whole chunk header (4 bytes of id, 4 of size) still fits in the file.
      while (at + 8 <= file.getSize()) {
        const juce::String id(data + at, 4);
        const uint32_t size = juce::ByteOrder::littleEndianInt(data + at + 4);
        // The format tag is the first 16-bit field of the fmt chunk, directly after its 8-byte
        // header.
        if (id == "fmt ") EXPECT_EQ(juce::ByteOrder::littleEndianShort(data + at + 8), 3) << "IEEE float";
        if (id == "data") {
          ASSERT_EQ(size, 48'000u * sizeof(float));
          // Keeps the memcmp on the next line inside the file, whatever size the chunk header
          // claims.
          ASSERT_LE(at + 8 + size, file.getSize());
          EXPECT_EQ(std::memcmp(data + at + 8, tone->samples.getReadPointer(0), size), 0) << "float exact";
          found = true;
        }
        // RIFF chunks are padded to an even length and the stored size leaves the pad byte out. A
        // 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
      }
      // A file with no data chunk would pass through the loop without comparing a sample, so
      // finding one is checked separately.
      EXPECT_TRUE(found);
    }
    // Searched after the run at each depth and through subfolders: no file with this prefix may
    // outlive a finished export.
    EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, true, "~plq-*").isEmpty());
  }

  // A depth the WAV writer refuses: the row fails and nothing is left.
  folder = root.getChildFile("bits12");
  // Text is asked for as well, although it needs no WAV writer. The row succeeds or fails as a
  // whole, so a refused WAV also means no text file and a result of 0, with no type bit set.
  const auto refused = run({"tone"}, Exporter::wavFile | Exporter::textFile, true, 12);
  EXPECT_EQ(refused->getRowState(0), Exporter::failed);
  EXPECT_EQ(refused->getRowResult(0), 0);
  EXPECT_FALSE(refused->hasWrittenFiles());
  EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, true).isEmpty());
}

TEST_F(ExportFixture, TextAndLabelBytes) {
  // With "\r\n" a bare \n gains a \r, an existing pair is not doubled and a lone \r stays:
  // "a\nb\rc" becomes 61 0d 0a 62 0d 63. With "\n" each \r is dropped, even a lone one, so "a\rb"
  // becomes "ab". No line end is added after the text, and empty text gives an empty file.
  const struct {
    const char* text;
    const char* eol;
    juce::MemoryBlock expected;
  } cases[] = {{"a\r\nb", "\r\n", bytes({0x61, 0x0d, 0x0a, 0x62})},
               {"a\r\nb", "\n", bytes({0x61, 0x0a, 0x62})},
               {"a\nb\rc", "\r\n", bytes({0x61, 0x0d, 0x0a, 0x62, 0x0d, 0x63})},
               {"a\rb", "\n", bytes({0x61, 0x62})},
               {"", "\n", {}}};
  for (const auto& c : cases) addSentence(c.text);
  for (const auto& c : cases) {
    // The index comes from the address of c within cases, so the loop variable has to remain a
    // reference; a copy would lie outside the array.
    const size_t row = static_cast<size_t>(&c - cases);
    // All five rows share one name and one is a target. For row 3 the file must be plain t3.txt
    // and not a numbered one, which shows that rows outside the targets use up no names.
    std::vector<bool> targets(items.size(), false);
    targets[row] = true;
    const auto exporter = run(std::vector<juce::String>(items.size(), "t" + juce::String(row)),
                              Exporter::textFile | Exporter::labelFile, true, 16, c.eol, targets);
    EXPECT_EQ(exporter->getRowState(static_cast<int>(row)), Exporter::done);
    EXPECT_EQ(bytesOf(folder.getChildFile("t" + juce::String(row) + ".txt")), c.expected) << row;
    // Wrapped in juce::String to compare the characters; two const char pointers would compare
    // addresses.
    const juce::String eol = juce::String(c.eol) == "\r\n" ? "\r\n" : "\n";
    // The labels do not depend on the text, so all five cases expect the same three lines. Each
    // starts where the last one ended, and unlike the text file the final line has a line end too.
    EXPECT_EQ(folder.getChildFile("t" + juce::String(row) + ".lab").loadFileAsString(),
              "0 500000 sil" + eol + "500000 1000000 a" + eol + "1000000 1500000 sil" + eol);
  }

  // Japanese text is UTF-8 without a byte-order mark.
  folder = root.getChildFile("ja");
  // The fixture's items and folder carry over within a test, so the five earlier sentences must go
  // before a run with a single name.
  items.clear();
  addSentence(juce::String::fromUTF8("今日は晴れです。"));
  run({"ja"}, Exporter::textFile);
  const juce::File text = folder.getChildFile("ja.txt");
  // Eight characters of three bytes each make 24; a byte-order mark would make it 27.
  EXPECT_EQ(bytesOf(text), juce::MemoryBlock("\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xaf\xe6\x99\xb4\xe3\x82\x8c\xe3\x81\xa7"
                                             "\xe3\x81\x99\xe3\x80\x82",
                                             24));
  juce::ChildProcess iconv;
  ASSERT_TRUE(iconv.start(juce::StringArray{"iconv", "-f", "UTF-8", "-t", "UTF-8", text.getFullPathName()}));
  // Reads until iconv has closed its output, so that the exit code below is that of a finished
  // process. iconv exits with an error on malformed UTF-8.
  iconv.readAllProcessOutput();
  EXPECT_EQ(iconv.getExitCode(), 0u);

  // Phonemes and timing that disagree give an empty label file, and the
  // row still counts as written.
  project.processor.stateEnds.resize(10);
  run({"ja"}, Exporter::labelFile);
  // Checked apart from the size, because juce::File::getSize also returns 0 for a file that does
  // not exist.
  EXPECT_TRUE(folder.getChildFile("ja.lab").existsAsFile());
  EXPECT_EQ(folder.getChildFile("ja.lab").getSize(), 0);
}

TEST_F(ExportFixture, NamesOfTheFiles) {
  // Names clash regardless of case: after "a" and "A(2)", the third row finds a(2) taken and
  // becomes a(3). A number in brackets at the end is raised, so x(3) gives x(4), and empty
  // brackets count as zero, so x() gives x(1). A name that is nothing but a bracketed number gets
  // a new suffix, (5)(2). A backslash separates folders just as a slash does, so a\b meets a/b.
  const struct {
    std::vector<juce::String> names;
    std::vector<juce::String> files;  // the text files written, in row order
  } cases[] = {
      {{"a", "A", "a"}, {"a", "A(2)", "a(3)"}},
      {{"x()", "x()"}, {"x()", "x(1)"}},
      {{"x(3)", "x(3)"}, {"x(3)", "x(4)"}},
      {{"(5)", "(5)"}, {"(5)", "(5)(2)"}},
      {{"ab:c?d"}, {"abcd"}},
      {{"a/b", "a\\b"}, {"a/b", "a/b(2)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names[0]);
    items.clear();
    for (size_t i = 0; i < c.names.size(); ++i) addSentence("s" + juce::String(i));
    // A fresh folder for each case, so files from earlier cases affect neither the numbering nor
    // the count at the end.
    folder = root.getChildFile("names").getNonexistentChildFile("case", "");
    const auto exporter = run(c.names, Exporter::textFile);
    for (size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(exporter->getRowState(static_cast<int>(i)), Exporter::done);
      // The text names its row ("s0", "s1"), so this proves which row went into which file, not
      // only that the names exist.
      EXPECT_EQ(folder.getChildFile(c.files[i] + ".txt").loadFileAsString(), "s" + juce::String(i)) << c.files[i];
    }
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, true).size(), static_cast<int>(c.files.size()));
  }

  // A name made only of removed characters falls back to the sentence's
  // own export name.
  items.clear();
  addSentence("own", "fallback");
  folder = root.getChildFile("fallback");
  run({"??"}, Exporter::textFile);
  EXPECT_TRUE(folder.getChildFile("fallback.txt").existsAsFile());
}

TEST_F(ExportFixture, ExistingFilesAreNumberedOnlyWithoutOverwrite) {
  const Utterance first = addSentence("1");
  const Utterance second = addSentence("2");
  audio->put(first.getTree(), toneEntry(480));
  audio->put(second.getTree(), toneEntry(480));
  // Only the WAV name is taken on disk, yet the number applies to the whole row: the first row's
  // text goes to n(2).txt although no n.txt exists. The second row then finds n(2) used and takes
  // n(3).
  ASSERT_TRUE(folder.getChildFile("n.wav").replaceWithText("old"));
  auto exporter = run({"n", "n"}, Exporter::wavFile | Exporter::textFile, false);
  EXPECT_EQ(folder.getChildFile("n(2).txt").loadFileAsString(), "1");
  EXPECT_EQ(folder.getChildFile("n(3).txt").loadFileAsString(), "2");
  EXPECT_EQ(folder.getChildFile("n.wav").loadFileAsString(), "old");
  exporter = run({"n", "m"}, Exporter::wavFile, true);
  // 480 samples of two bytes are 960 bytes before any header, far more than the three bytes of
  // "old".
  EXPECT_GT(folder.getChildFile("n.wav").getSize(), 480 * 2) << "replaced with overwrite on";

  // Only a label file on disk: numbered when labels are asked for.
  folder = root.getChildFile("lab");
  ASSERT_TRUE(folder.getChildFile("k.lab").create());
  items.pop_back();
  // The label file does not count as a clash here, since this run writes no labels, and the text
  // keeps the plain name k.
  run({"k"}, Exporter::textFile, false);
  EXPECT_TRUE(folder.getChildFile("k.txt").existsAsFile());
  run({"k"}, Exporter::textFile | Exporter::labelFile, false);
  EXPECT_TRUE(folder.getChildFile("k(2).txt").existsAsFile());
  EXPECT_TRUE(folder.getChildFile("k(2).lab").existsAsFile());
}

TEST_F(ExportFixture, NamesThatLeaveTheFolderWriteNothing) {
  // In order: a step to the parent, a climb through a subfolder, an absolute path, the home
  // folder, a drive letter and a backslash climb. "C:x" fails outright, whereas the colon in
  // "ab:c?d" is just removed. The last name has a .. too but resolves to ok inside the folder.
  const std::vector<juce::String> names = {"../x", "sub/../../x", "/etc/x", "~/x", "C:x", "..\\y", "in/../ok"};
  for (size_t i = 0; i < names.size(); ++i) addSentence("t");
  const auto exporter = run(names, Exporter::textFile | Exporter::labelFile);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(exporter->getRowState(row), Exporter::failed) << names[static_cast<size_t>(row)];
    EXPECT_EQ(exporter->getRowResult(row), 0);
  }
  EXPECT_EQ(exporter->getRowState(6), Exporter::done) << "a .. that stays inside";
  // Lists what lies under the root, one level above the export folder, so a file that slipped out
  // through ../ would show up here.
  EXPECT_EQ(filesUnderRoot(), juce::StringArray({"out/ok.lab", "out/ok.txt"}));
  EXPECT_FALSE(testHome().getChildFile("x.txt").exists());
}

TEST_F(ExportFixture, RowsWithoutAudioWaitOrFail) {
  const Utterance ready = addSentence("ready");
  const Utterance skipped = addSentence("skipped");
  const Utterance blocked = addSentence("blocked");
  const Utterance pending = addSentence("pending");
  addSentence("later");

  // Text and labels only: written at once, no audio asked for.
  auto exporter = run({"r", "s", "b", "p", "l"}, Exporter::textFile | Exporter::labelFile);
  EXPECT_EQ(exporter->getRowStates(), std::vector<int>(5, Exporter::done));
  EXPECT_EQ(exporter->countDoneRows(), 5);
  // The count stays at zero for text and labels, so such a run does not depend on the state of any
  // sentence's audio.
  EXPECT_EQ(audio->getLookups(), 0);

  // No file type: every target row is done, the folders are still made.
  folder = root.getChildFile("none");
  // With no type bit set a row has nothing to write and still ends as done; the "sub" part of its
  // name is created as a folder.
  exporter = run({"sub/r", "s", "b", "p", "l"}, 0);
  EXPECT_EQ(exporter->countDoneRows(), 5);
  EXPECT_FALSE(exporter->hasWrittenFiles());
  EXPECT_TRUE(folder.getChildFile("sub").isDirectory());
  EXPECT_TRUE(folder.findChildFiles(juce::File::findFiles, true).isEmpty());

  // WAV: a blocked sentence fails at once; a pending one keeps its row
  // synthesizing until Stop, which cancels it and every later row.
  folder = root.getChildFile("wav");
  audio->put(ready.getTree(), toneEntry(480));
  // Three situations for the WAV run: audio ready, audio that can never come, and for "pending"
  // neither, so its lookups keep finding nothing.
  audio->block(blocked.getTree());
  exporter = std::make_unique<Exporter>(audio, items, std::vector<juce::String>{"r", "s", "b", "p", "l"},
                                        std::vector<bool>{true, false, true, true}, folder, Exporter::wavFile, true,
                                        16, "\n");
  EXPECT_EQ(exporter->getRowState(4), Exporter::notTarget) << "beyond the targets";
  exporter->start();
  ASSERT_TRUE(pumpUntil([&] { return exporter->getRowState(3) == Exporter::synthesizing; }, 10'000));
  const int lookups = audio->getLookups();
  // Two further lookups are required: the first might belong to a round already under way when the
  // count was read, the second shows that the worker asks again.
  ASSERT_TRUE(pumpUntil([&] { return audio->getLookups() > lookups + 1; }, 10'000)) << "polls again";
  EXPECT_TRUE(exporter->isThreadRunning());
  exporter->stopExport();
  EXPECT_TRUE(exporter->waitUntilFinished());
  // Stopping touches only unfinished targets. Row 0 stays done, row 2 stays failed, and rows 1 and
  // 4 remain outside the targets instead of turning into canceled.
  EXPECT_EQ(exporter->getRowStates(), (std::vector<int>{Exporter::done, Exporter::notTarget, Exporter::failed,
                                                        Exporter::canceled, Exporter::notTarget}));
  EXPECT_TRUE(exporter->hasFailedRows());
  EXPECT_TRUE(exporter->hasCanceledRows());
  EXPECT_TRUE(exporter->hasWrittenFiles());
  EXPECT_TRUE(folder.getChildFile("r.wav").existsAsFile());
  EXPECT_FALSE(folder.getChildFile("b.wav").exists());

  // The names are cut or padded to the rows.
  EXPECT_EQ(Exporter(audio, items, {"r"}, {}, folder, 0, true, 16, "\n").getNames(),
            (std::vector<juce::String>{"r", "", "", "", ""}));
  // Here the list is longer than the single row, so "x" is dropped. Neither exporter is started;
  // the names are settled on construction.
  EXPECT_EQ(Exporter(audio, {ready}, {"r", "x"}, {true}, folder, 0, true, 16, "\n").getNames(),
            (std::vector<juce::String>{"r"}));
}

TEST(ExportHelpersTest, RowStateTexts) {
  const char* expected[] = {"Waiting", "Synthesizing", "Done", "Failed", "Canceled", "", ""};
  // The position in the array is the numeric state, so reordering the states changes these texts.
  // Values without a text, including 5, 6 and -1, give an empty string.
  for (int state = 0; state < 7; ++state) EXPECT_EQ(rowStateToText(state), expected[state]) << state;
  EXPECT_EQ(rowStateToText(-1), "");
}

}  // namespace
}  // namespace loquen::test

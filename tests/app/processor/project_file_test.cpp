/*
 * Saves, opens, refuses and converts project files, and checks what is left on disk when a save
 * fails or is killed. Each test works in a folder of its own, emptied first, and builds its
 * projects as value trees that are either loaded into a processor or written to disk as raw
 * streams, past the processor's own saving. A save goes through a temporary file beside the
 * target, so the tests look for the target's old or new content and for leftover temporaries.
 * Tests that need a limit or a kill run the save in a forked child, which keeps the test process
 * itself unharmed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <regex>

#include "app/processor/processor_fixture.h"
#include "app/support/app_test_support.h"
#include "app/support/recording_seams.h"
#include "constants/folder_constants.h"
#include "processor/project_stream.h"

namespace loquen {
namespace {

using test::TestProcessor;

// Whatever an earlier run left under this name is deleted, so file counts start from zero. Each
// caller needs its own name, or it would wipe another test's files.
juce::File workFolder(const juce::String& name) {
  juce::File folder = test::testHome().getChildFile(name);
  folder.deleteRecursively();
  folder.createDirectory();
  return folder;
}

// Looks in the folder itself and not in its subfolders, which is enough because temporaries are
// made beside their target.
int countTemporaries(const juce::File& folder) {
  return folder.findChildFiles(juce::File::findFiles, false, "~plq-*.tmp").size();
}

// The tracks are attached as they are, not copied, and a tree can have one parent. A caller that
// needs them again passes createCopy(). The editor version set here is the one quoted in the
// message for a newer file.
juce::ValueTree rootWith(const juce::ValueTree& tracks, int version) {
  juce::ValueTree root(ids::PLLoquen);
  root.setProperty(ids::format_version, version, nullptr);
  root.setProperty(ids::editor_version, "1.0.0.0", nullptr);
  root.appendChild(tracks, nullptr);
  return root;
}

// Writes the tree as it stands, without the changes a save makes, so old, newer and incomplete
// files can be produced. The assertion leaves this helper only; the calling test goes on.
void writeStream(const juce::File& file, const juce::ValueTree& tree) {
  const juce::MemoryBlock bytes = test::streamOf(tree);
  ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
}

TEST(ProjectFile, SaveAndReopenGiveTheSameProject) {
  const juce::File folder = workFolder("roundtrip");
  const juce::File file = folder.getChildFile("story.plqprj");
  juce::ValueTree original = test::makeTracks();
  // The path is absolute and lies below the project's folder, which lets the save shorten it to
  // "sub/a.wav". No such sound file has to exist.
  original.getChild(1).getChild(0).getChild(0).setProperty(ids::path, folder.getChildFile("sub/a.wav").getFullPathName(),
                                                           nullptr);
  TestProcessor writer;
  // The processor gets a copy, so the original stays as it was for the comparison after reopening.
  writer.loadProjectTree(rootWith(original.createCopy(), 7));
  ASSERT_TRUE(writer.saveProject(file));
  EXPECT_EQ(writer.getProjectName(), "story");
  EXPECT_EQ(countTemporaries(folder), 0);

  // The file form: relative "/" paths, the style curve as one text.
  juce::MemoryBlock bytes;
  ASSERT_TRUE(file.loadFileAsData(bytes));
  // Read by JUCE directly, not by the processor, which would turn the file form back before it
  // could be seen.
  const juce::ValueTree stored = juce::ValueTree::readFromData(bytes.getData(), bytes.getSize());
  const juce::ValueTree storedTracks = stored.getChildWithName(ids::Tracks);
  EXPECT_EQ(storedTracks.getChild(1).getChild(0).getChild(0)[ids::path].toString(), "sub/a.wav");
  const juce::ValueTree storedStyle = storedTracks.getChild(0).getChild(0).getChild(0).getChildWithName(ids::FrameStyle);
  EXPECT_EQ(storedStyle.getNumChildren(), 0);
  // Points are joined by commas and the fields of a point by colons. The first point is at 0, the
  // second at 1.5, and the last two fields, 0.2 and 0.8, are the point's value.
  EXPECT_EQ(storedStyle[ids::values].toString(), "0:1:0.2:0.8,1.5:1:0.2:0.8");

  TestProcessor reader;
  ASSERT_TRUE(reader.openProject(file)) << reader.errors.joinIntoString("|");
  // Opening must undo both changes of the file form: paths are absolute again and the style text
  // is points again.
  EXPECT_TRUE(reader.tracks().isEquivalentTo(original)) << reader.tracks().toXmlString();
  EXPECT_FALSE(reader.hasUnsavedChanges());
}

TEST(ProjectFile, Version6FileIsConverted) {
  juce::ValueTree tracks(ids::Tracks);
  juce::ValueTree track(ids::Track);
  // The old form counts the pan in hundredths: "50" is expected back as "0.500".
  track.setProperty(ids::pan, "50", nullptr);
  // The voice takes the first place in the track, so the list of sentences is child 1 before and
  // after the conversion.
  track.appendChild(juce::ValueTree(ids::Voice), nullptr);
  juce::ValueTree contents(ids::Contents);
  // A null start leaves the property out altogether, which is different from a start of 0.
  const auto sentence = [](const char* text, const char* start) {
    juce::ValueTree u(ids::Utterance);
    u.setProperty(ids::text, text, nullptr);
    if (start != nullptr) u.setProperty(ids::start, start, nullptr);
    return u;
  };
  // The sentences go in as A at 2.0, B without a start and C at 1.0. They are expected back
  // ordered by start, the one without a start first: B, C, A.
  juce::ValueTree a = sentence("A", "2.0");
  // The old form keeps the markup as a property of the sentence. The conversion moves it into a
  // SynthesisData child, drops the byte positions and keeps the pronunciation.
  a.setProperty(ids::plml,
                "<acoustic_phrase><word begin_byte_index=\"0\" end_byte_index=\"1\" pronunciation=\"a\">A</word>"
                "</acoustic_phrase>",
                nullptr);
  juce::ValueTree husky(ids::HuskyShift);
  husky.setProperty(ids::value, "12.5", nullptr);
  a.appendChild(husky, nullptr);
  juce::ValueTree style(ids::FrameStyle);
  // One point in the joined form: position 0.5, with 0.2 and 0.8 as its value. It must come back
  // as one child with pos "0.5" and value "0.2,0.8".
  style.setProperty(ids::values, "0.5:1:0.2:0.8", nullptr);
  a.appendChild(style, nullptr);
  contents.appendChild(a, nullptr);
  contents.appendChild(sentence("B", nullptr), nullptr);
  contents.appendChild(sentence("C", "1.0"), nullptr);
  track.appendChild(contents, nullptr);
  tracks.appendChild(track, nullptr);
  juce::ValueTree audio(ids::AudioTrack);
  juce::ValueTree audioClips(ids::Clips);
  juce::ValueTree clip(ids::AudioClip);
  // A relative path in a file is read from the project file's own folder, so it is expected back
  // below "v6".
  clip.setProperty(ids::path, "sounds/a.wav", nullptr);
  audioClips.appendChild(clip, nullptr);
  audio.appendChild(audioClips, nullptr);
  tracks.appendChild(audio, nullptr);

  const juce::File folder = workFolder("v6");
  const juce::File file = folder.getChildFile("old.plqprj");
  writeStream(file, rootWith(tracks, 6));

  TestProcessor processor;
  ASSERT_TRUE(processor.openProject(file)) << processor.errors.joinIntoString("|");
  const juce::ValueTree opened = processor.tracks().getChild(0);
  EXPECT_EQ(opened[ids::pan].toString(), "0.500");
  ASSERT_EQ(opened.getChild(1).getType(), ids::Clips);  // where "Contents" was
  const juce::ValueTree clips = opened.getChild(1);
  ASSERT_EQ(clips.getNumChildren(), 3);
  EXPECT_FALSE(clips.getChild(0).hasProperty(ids::text));  // B lost its text: it had no start
  EXPECT_FALSE(clips.getChild(0).hasProperty(ids::start));
  EXPECT_EQ(clips.getChild(1)[ids::text].toString(), "C");
  const juce::ValueTree movedA = clips.getChild(2);
  EXPECT_EQ(movedA[ids::text].toString(), "A");
  EXPECT_FALSE(movedA.hasProperty(ids::plml));
  const juce::String data = movedA.getChildWithName(ids::SynthesisData)[ids::data].toString();
  EXPECT_TRUE(data.contains("pronunciation=\"a\"")) << data;
  EXPECT_FALSE(data.contains("byte_index")) << data;
  EXPECT_EQ(movedA.getChildWithName(ids::HuskyShift)[ids::value].toString(), "10.00");
  const juce::ValueTree frameStyle = movedA.getChildWithName(ids::FrameStyle);
  // An assertion, since the lines below read the first child.
  ASSERT_EQ(frameStyle.getNumChildren(), 1);
  EXPECT_EQ(frameStyle.getChild(0)[ids::pos].toString(), "0.5");
  EXPECT_EQ(frameStyle.getChild(0)[ids::value].toString(), "0.2,0.8");
  EXPECT_FALSE(frameStyle.hasProperty(ids::values));
  EXPECT_EQ(processor.tracks().getChild(1).getChild(0).getChild(0)[ids::path].toString(),
            folder.getChildFile("sounds/a.wav").getFullPathName());
  // After the conversion the tree in memory carries the current version, so the next step sees no
  // trace of the old one.
  EXPECT_EQ(processor.root()[ids::format_version], juce::var(7));
}

TEST(ProjectFile, RefusedFilesGiveAMessageAndANewProject) {
  const juce::File folder = workFolder("refused");
  const juce::File notProject = folder.getChildFile("text.plqprj");
  notProject.replaceWithText("hello");
  const juce::File newer = folder.getChildFile("newer.plqprj");
  writeStream(newer, rootWith(test::makeTracks(), 8));
  // Without the editor version the message cannot name the program version that saved the file, so
  // a different text is expected for the same version number 8.
  juce::ValueTree noEditor = rootWith(test::makeTracks(), 8);
  noEditor.removeProperty(ids::editor_version, nullptr);
  const juce::File bare = folder.getChildFile("bare.plqprj");
  writeStream(bare, noEditor);
  // Opening a named pipe for reading normally blocks until someone writes to it. The processor has
  // to refuse it without waiting, or this test would hang.
  const juce::File fifo = folder.getChildFile("fifo.plqprj");
  ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);

  struct Case {
    juce::File file;
    juce::String message;
    bool tracksKept;
  };
  // The wording tells two stages apart: "Failed to open" for a path that gives no readable file,
  // "Failed to load" for one whose content was read and then refused.
  const Case cases[] = {
      {folder.getChildFile("missing.plqprj"), "Failed to open project: " + folder.getChildFile("missing.plqprj").getFullPathName(), true},
      {fifo, "Failed to open project: " + fifo.getFullPathName(), true},
      {notProject, "Failed to load project: " + notProject.getFullPathName(), false},
      {newer, "Failed to load project: " + newer.getFullPathName() +
                  "\n\nThe project was saved using Kavenor Loqua 1.0.0.0.\nPlease use the latest version of "
                  "Kavenor Loqua downloaded from our website.", false},
      {bare, "Failed to load project: " + bare.getFullPathName() +
                 "\n\nThe project is incompatible with this Kavenor Loqua.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.getFileName());
    // A new processor for each case, so the list of errors holds the message of that case alone.
    TestProcessor processor;
    // Two tracks are loaded first, so that the count of 2 further down says something.
    processor.loadProjectTree(rootWith(test::makeTracks(), 7));
    EXPECT_FALSE(processor.openProject(c.file));
    ASSERT_EQ(processor.errors.size(), 1);
    EXPECT_EQ(processor.errors[0], c.message);
    // Without installed speakers the new project keeps the tracks.
    EXPECT_EQ(processor.tracks().getNumChildren(), 2);
    // A refused file must not become the project's file, so the project still has no name.
    EXPECT_EQ(processor.getProjectName(), "");
  }
}

TEST(ProjectFile, SaveAsGivesATypedNameTheProjectExtension) {
  const juce::File folder = workFolder("save-as");
  test::RecordingFileChoosers choosers;
  choosers.install();
  struct Case {
    const char* typed;
    const char* saved;
  };
  // An ending that is not the project's is part of the name: "take.v2" gets the extension added,
  // not exchanged. Upper case counts as the same extension, so "Shout.PLQPRJ" stays as typed.
  for (const Case& c : {Case{"bare", "bare.plqprj"}, Case{"take.v2", "take.v2.plqprj"},
                        Case{"Shout.PLQPRJ", "Shout.PLQPRJ"}, Case{"named.plqprj", "named.plqprj"}}) {
    SCOPED_TRACE(c.typed);
    TestProcessor processor;
    processor.loadProjectTree(rootWith(test::makeTracks(), 7));
    choosers.nextChoice = folder.getChildFile(c.typed);
    // Empty until the callback runs, so an answer of false is not mistaken for no answer yet.
    std::optional<bool> result;
    processor.saveProjectAs(nullptr, [&](bool saved) { result = saved; }, false);
    ASSERT_TRUE(test::pumpUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    const juce::File saved = folder.getChildFile(c.saved);
    EXPECT_TRUE(saved.existsAsFile());
    EXPECT_EQ(processor.getProjectFile(), saved);
    // The Open dialog's filter lists it, and it reopens.
    EXPECT_TRUE(saved.hasFileExtension(".plqprj"));
    TestProcessor reader;
    EXPECT_TRUE(reader.openProject(saved));
    EXPECT_EQ(reader.tracks().getNumChildren(), 2);
  }
  // Takes the recording choosers away again, so they do not answer for later tests.
  choosers.uninstall();
}

TEST(ProjectFile, AChoosersLateAnswerAfterTheProjectIsGoneIsDropped) {
  const juce::File folder = workFolder("late-answer");
  test::RecordingFileChoosers choosers;
  choosers.install();
  choosers.nextChoice = folder.getChildFile("late.plqprj");
  bool answered = false;
  {
    // The processor is destroyed at the end of this block, while the chooser's answer has not been
    // delivered yet.
    auto processor = std::make_unique<TestProcessor>();
    processor->saveProjectAs(nullptr, [&](bool) { answered = true; }, false);
  }
  // Gives the answer time to arrive. Neither the callback may run nor the file be written for a
  // project that no longer exists.
  test::pumpFor(50);
  EXPECT_FALSE(answered);
  EXPECT_FALSE(folder.getChildFile("late.plqprj").exists());
  choosers.uninstall();
}

TEST(ProjectFile, CorruptStreamsAreRefusedAtOnce) {
  const juce::MemoryBlock good = test::streamOf(rootWith(test::makeTracks(), 7));
  // Shows that the good stream passes. Otherwise the refusals below could come from a check that
  // accepts nothing.
  EXPECT_TRUE(LoquenProcessorImpl::isValidTreeStream(good.getData(), good.getSize()));

  // A type name ends with a zero byte. A count is stored as the number of bytes that follow and
  // then those bytes, lowest first: 4, ff ff ff 7f is 0x7fffffff.
  juce::MemoryBlock hugeCount;  // "A", then a property count of 2^31-1
  for (uint8_t b : {uint8_t('A'), uint8_t(0), uint8_t(4), uint8_t(0xff), uint8_t(0xff), uint8_t(0xff), uint8_t(0x7f)})
    hugeCount.append(&b, 1);
  // The extra zero byte after the name is a property count of 0, so the huge number that follows
  // is read as the number of children.
  juce::MemoryBlock hugeChildren;  // "A", no properties, 2^31-1 children
  for (uint8_t b : {uint8_t('A'), uint8_t(0), uint8_t(0), uint8_t(4), uint8_t(0xff), uint8_t(0xff), uint8_t(0xff),
                    uint8_t(0x7f)})
    hugeChildren.append(&b, 1);
  juce::ValueTree deep(ids::PLLoquen);
  juce::ValueTree cursor = deep;
  // Each pass hangs a new child under the last one, which gives 100 levels below the root. A
  // reader that calls itself for each level needs a limit on depth.
  for (int i = 0; i < 100; ++i) {
    juce::ValueTree child(ids::Value);
    cursor.appendChild(child, nullptr);
    cursor = child;
  }
  const juce::MemoryBlock deepBytes = test::streamOf(deep);
  // The block is copied before the extra byte is added, so the good stream stays as it was. A
  // complete tree with something after it must be refused as well.
  juce::MemoryBlock trailing = good;
  trailing.append("x", 1);
  juce::MemoryBlock unknownType = test::streamOf([] {
    juce::ValueTree t(ids::PLLoquen);
    t.setProperty(ids::name, "abc", nullptr);
    return t;
  }());
  // The text value's marker (5) is turned into an unknown one.
  for (size_t i = 0; i < unknownType.getSize(); ++i)
    if (unknownType[i] == 5) { unknownType[i] = 42; break; }

  const std::pair<const char*, juce::MemoryBlock> bad[] = {
      {"truncated", juce::MemoryBlock(good.getData(), good.getSize() - 1)},
      {"huge property count", hugeCount},
      {"huge child count", hugeChildren},
      {"deep", deepBytes},
      {"trailing bytes", trailing},
      {"unknown value type", unknownType},
      {"empty", juce::MemoryBlock()},
  };
  for (const auto& [name, bytes] : bad) {
    SCOPED_TRACE(name);
    // Being refused is not enough: it has to happen quickly. A reader that believed a count of two
    // thousand million would spend its time or memory on it first.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE(LoquenProcessorImpl::readTreeStream(bytes.getData(), bytes.getSize()).has_value());
    EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
  }
}

TEST(ProjectFile, FailedWritesLeaveTheTargetUntouched) {
  const juce::File folder = workFolder("readonly");
  const juce::File file = folder.getChildFile("p.plqprj");
  TestProcessor processor;
  processor.loadProjectTree(rootWith(test::makeTracks(), 7));
  // The folder may be read and entered but not written to. Write permission is given back
  // afterwards, which the deletion at the next run needs.
  ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0500), 0);
  // Root writes into a read-only folder: that part needs an ordinary user.
  if (::access(folder.getFullPathName().toRawUTF8(), W_OK) != 0) {
    EXPECT_FALSE(processor.saveProject(file));
    EXPECT_EQ(countTemporaries(folder), 0);
    EXPECT_FALSE(file.exists());
  }
  ::chmod(folder.getFullPathName().toRawUTF8(), 0700);
  // An empty File names no place to write to, so the save must report failure.
  EXPECT_FALSE(processor.saveProject(juce::File()));

  // A write cut off by a file-size limit keeps the old file byte for byte.
  const juce::File target = workFolder("limit").getChildFile("p.plqprj");
  ASSERT_TRUE(target.replaceWithText("old content"));
  // A limit on file size holds for the whole process. It is set in a child so that the test run
  // can go on writing its own files.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Going past the limit raises a signal that would end the process. With the signal ignored,
    // the write returns an error instead, and that error path is what is being tested.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    juce::String reason;
    // The child reports through its exit code: 1 if the write claimed success, 0 if it failed and
    // the reason says "too large", 2 if it failed with another reason. It leaves by _exit, so it
    // does not run the test program's clean-up a second time.
    const bool ok = LoquenProcessorImpl::writeFileThroughTemporary(
        target, "plqprj",
        [](juce::OutputStream& out) {
          // 100,000 bytes against a limit of 4096, so the write is cut off well before its end.
          for (int i = 0; i < 100'000; ++i) out.writeByte('x');
          return true;
        },
        &reason);
    ::_exit(ok ? 1 : reason.containsIgnoreCase("too large") ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 1) << "the cut-off write was reported as done";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure does not say the file grew too large";
  EXPECT_EQ(target.loadFileAsString(), "old content");
  EXPECT_EQ(countTemporaries(target.getParentDirectory()), 0);
}

TEST(ProjectFile, AFailedSaveNamesTheFileAndTheReason) {
  const juce::File folder = workFolder("failed-save");
  const juce::File taken = folder.getChildFile("taken.plqprj");
  // A folder that holds a file cannot be replaced by the project.
  ASSERT_TRUE(taken.createDirectory());
  // An empty folder might be replaced or removed on the way. The file inside rules that out, and
  // the save has to fail.
  ASSERT_TRUE(taken.getChildFile("inside.txt").replaceWithText("kept"));
  TestProcessor processor;
  processor.loadProjectTree(rootWith(test::makeTracks(), 7));
  EXPECT_FALSE(processor.saveProject(taken));
  ASSERT_EQ(processor.errors.size(), 1);
  // The message is a fixed first part with the full path, an empty line, and then the system's
  // reason. The reason's wording is not fixed here, only that there is one.
  EXPECT_TRUE(processor.errors[0].startsWith("Failed to save project: " + taken.getFullPathName() + "\n\n"))
      << processor.errors[0];
  EXPECT_GT(processor.errors[0].fromFirstOccurrenceOf("\n\n", false, false).length(), 0);
  EXPECT_TRUE(taken.isDirectory());
  EXPECT_EQ(countTemporaries(folder), 0);
}

// A save killed at twenty points from its start to past its end leaves the
// old or the new file, byte for byte; the next save leaves no temporary.
TEST(ProjectFile, ASaveKilledAnywhereLeavesTheOldOrTheNewFile) {
  const juce::File folder = workFolder("killed");
  const juce::File target = folder.getChildFile("p.plqprj");
  // Two large projects (20,000 sentences) that differ in one text.
  juce::ValueTree tracks = test::makeTracks();
  juce::ValueTree clips = tracks.getChild(0).getChildWithName(ids::Clips);
  const juce::ValueTree sentence = clips.getChild(0);
  // Counts from 1 because the first sentence is already there, which makes 20,000 in all. Starts
  // lie one second apart from 0.5: sentence 7 starts at "7.500".
  for (int i = 1; i < 20000; ++i) {
    auto copy = sentence.createCopy();
    copy.setProperty(ids::start, juce::String(0.5 + i, 3), nullptr);
    copy.setProperty(ids::text, "sentence " + juce::String(i), nullptr);
    clips.appendChild(copy, nullptr);
  }
  TestProcessor first;
  // The first project gets a copy, so the change of text made next reaches the second project
  // only.
  first.loadProjectTree(rootWith(tracks.createCopy(), 7));
  clips.getChild(0).setProperty(ids::text, "changed", nullptr);
  TestProcessor second;
  second.loadProjectTree(rootWith(tracks, 7));
  TestProcessor* const projects[] = {&first, &second};
  juce::MemoryBlock bytes[2];
  double seconds = 0.0;
  for (int k = 0; k < 2; ++k) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(projects[k]->saveProject(target));
    // Keeps the longer of the two saving times, which sets the range of the kill times below.
    seconds = std::max(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    ASSERT_TRUE(target.loadFileAsData(bytes[k]));
  }
  // If the two files were equal, nothing below could tell an old file from a new one. The size
  // makes sure that a save takes long enough to be hit midway.
  ASSERT_NE(bytes[0], bytes[1]);
  ASSERT_GT(bytes[0].getSize(), 500'000u);

  // The index of the project the file holds at the moment. The child always saves the other one,
  // so an old and a new file can be told apart in each round.
  int before = 1;  // the file holds the second project now
  int keptOld = 0;
  for (int i = 0; i < 20; ++i) {
    const int next = 1 - before;
    int ready[2];
    // The child sends a byte just before it starts saving. The delay then counts from the start of
    // the save and not from the fork, which takes a time of its own.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      [[maybe_unused]] const auto told = ::write(ready[1], "r", 1);
      projects[next]->saveProject(target);
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child's byte arrives. The delay after it grows evenly from 0 in round 0 to
    // twice the measured time in round 19: with 0.1 s per save, 0 to 200,000 microseconds.
    [[maybe_unused]] const auto heard = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    // From the start of the save to past its end (a forked save runs slower).
    ::usleep(static_cast<useconds_t>(seconds * 2e6 * i / 19));
    ::kill(child, SIGKILL);
    // Waits until the child is really gone, so nothing is still writing when the file is read.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    juce::MemoryBlock now;
    ASSERT_TRUE(target.loadFileAsData(now)) << "kill " << i;
    // Compared with both complete files. A mixture or a shortened file matches neither and fails.
    const bool isOld = now == bytes[before];
    EXPECT_TRUE(isOld || now == bytes[next]) << "kill " << i << ": " << now.getSize() << " bytes, neither file";
    // When the save got through, the file now holds the other project, so the roles change for the
    // next round.
    if (isOld) ++keptOld;
    else before = next;
  }
  // The killed children may have left temporaries behind. One undisturbed save has to clear them
  // all.
  ASSERT_TRUE(first.saveProject(target));
  EXPECT_EQ(countTemporaries(folder), 0);
  juce::MemoryBlock last;
  ASSERT_TRUE(target.loadFileAsData(last));
  EXPECT_EQ(last, bytes[0]);
  // How many kills came early enough depends on the machine's speed, so the number is recorded and
  // not checked.
  RecordProperty("killsThatKeptTheOldFile", keptOld);
}

// Runs only inside runTestOnASmallDisk, on a tmpfs of its own.
TEST(ProjectFile, DISABLED_OnAFullDiskTheSaveSaysWhyAndKeepsTheOldFile) {
  // GoogleTest leaves out tests whose name begins with DISABLED_ unless told otherwise. The
  // variable holds the folder of the small disk.
  const char* small = std::getenv("PLLOQUEN2_SMALL_DISK");
  ASSERT_NE(small, nullptr);
  const juce::File folder{juce::String(small)};
  const juce::File target = folder.getChildFile("p.plqprj");
  // The old file has to be written before the disk is filled, or there would be no room for it.
  ASSERT_TRUE(target.replaceWithText("old content"));
  test::fillUp(folder);
  TestProcessor processor;
  processor.loadProjectTree(rootWith(test::makeTracks(), 7));
  EXPECT_FALSE(processor.saveProject(target));
  ASSERT_EQ(processor.errors.size(), 1);
  EXPECT_TRUE(processor.errors[0].startsWith("Failed to save project: " + target.getFullPathName() + "\n\n"))
      << processor.errors[0];
  // The system's own text for a full disk must reach the user, not just the fact that the save
  // failed.
  EXPECT_TRUE(processor.errors[0].contains("No space left on device")) << processor.errors[0];
  EXPECT_EQ(target.loadFileAsString(), "old content");
  EXPECT_EQ(countTemporaries(folder), 0);
}

TEST(ProjectFile, ASaveToAFullDiskSaysWhyAndKeepsTheOldFile) {
  // Runs the disabled test above by its full name, so a change to that name has to be made here
  // too.
  const auto run = test::runTestOnASmallDisk("ProjectFile.DISABLED_OnAFullDiskTheSaveSaysWhyAndKeepsTheOldFile",
                                             workFolder("small-disk"), 256);
  // Some machines do not let an ordinary user mount a disk. That says nothing about saving, so the
  // test is skipped and shows the output.
  if (!run.mounted) GTEST_SKIP() << "this machine allows no mount namespace for a small tmpfs:\n" << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(ProjectFile, TemporariesLeftByAKilledSaveGoAtTheNextSave) {
  const juce::File folder = workFolder("stale");
  // These follow the pattern of a project's temporary: "~plq-", eight hexadecimal digits, the
  // extension, ".tmp".
  const char* const stale[] = {"~plq-0123abcd-plqprj.tmp", "~plq-ffffffff-plqprj.tmp"};
  // Each name misses the pattern in one point: another extension, "notes" where the digits belong,
  // no leading "~". Such files may belong to someone else and must survive.
  const char* const kept[] = {"~plq-0123abcd-wav.tmp", "~plq-notes-plqprj.tmp", "plq-0123abcd-plqprj.tmp"};
  // Not getChildFile: it reads a leading "~" as the home folder.
  const auto in = [&folder](const char* name) { return juce::File(folder.getFullPathName() + "/" + name); };
  for (const char* name : stale) ASSERT_TRUE(in(name).replaceWithText("half a project"));
  for (const char* name : kept) ASSERT_TRUE(in(name).replaceWithText("someone else's"));
  TestProcessor processor;
  processor.loadProjectTree(rootWith(test::makeTracks(), 7));
  // The clean-up is part of saving and takes place in the folder of the saved file.
  ASSERT_TRUE(processor.saveProject(folder.getChildFile("p.plqprj")));
  for (const char* name : stale) EXPECT_FALSE(in(name).exists()) << name;
  for (const char* name : kept) EXPECT_TRUE(in(name).exists()) << name;
  TestProcessor reader;
  EXPECT_TRUE(reader.openProject(folder.getChildFile("p.plqprj")));
}

TEST(ProjectFile, TemporarySiblingNames) {
  const juce::File target = workFolder("siblings").getChildFile("out.wav");
  // The temporary shares the target's folder and so its file system, where a finished file can be
  // moved into place in one step. The call picks a name that is free and does not create the file.
  const juce::File sibling = LoquenProcessorImpl::createTemporarySiblingFile(target, "wav");
  EXPECT_EQ(sibling.getParentDirectory(), target.getParentDirectory());
  EXPECT_TRUE(std::regex_match(sibling.getFileName().toStdString(), std::regex("~plq-[0-9a-f]{8}-wav\\.tmp")));
  EXPECT_FALSE(sibling.exists());
}

TEST(ProjectFile, UnsavedChangesFollowTheUndoPosition) {
  const juce::File file = workFolder("unsaved").getChildFile("u.plqprj");
  TestProcessor processor;
  auto& undo = processor.getUndoManager();
  EXPECT_FALSE(processor.hasUnsavedChanges());
  // Each edit opens its own transaction, so one undo() takes back exactly one edit.
  const auto edit = [&](const char* name) {
    undo.beginNewTransaction();
    processor.root().setProperty(ids::name, name, &undo);
  };
  edit("a");
  EXPECT_TRUE(processor.hasUnsavedChanges());
  edit("b");
  ASSERT_TRUE(processor.saveProject(file));
  EXPECT_FALSE(processor.hasUnsavedChanges());
  // The save was made after two edits. One step back differs from the file, and the redo returns
  // to the very change that was saved.
  undo.undo();
  EXPECT_TRUE(processor.hasUnsavedChanges());
  undo.redo();
  EXPECT_FALSE(processor.hasUnsavedChanges());
  undo.undo();
  // Going back one step and making a new edit gives two edits again, as at the save, but with "c"
  // in place of "b". Comparing the number of steps alone would call this saved.
  edit("c");  // a different change at the saved position
  EXPECT_TRUE(processor.hasUnsavedChanges());
  processor.newProject();
  EXPECT_FALSE(processor.hasUnsavedChanges());
  EXPECT_EQ(processor.getProjectName(), "");
}

TEST(ProjectFile, NewProjectWithSpeakersHasOneSpeechTrackOfFiftySentencesAndAnAudioTrack) {
  // The voice file and the catalogue must be in place before the processor is constructed, because
  // that is when they are read.
  const FolderTable& folders = getFolders();
  ASSERT_TRUE(folders.voicesFolder.getChildFile("alice/1.0").createDirectory());
  ASSERT_TRUE(folders.voicesFolder.getChildFile("alice/1.0/alice.voice").replaceWithText("placeholder"));
  ASSERT_TRUE(folders.userDataFolder.createDirectory());
  ASSERT_TRUE(folders.userDataFolder.getChildFile("voice_catalogue.json").replaceWithText(
      R"([{"voices": {"language": {"name": "ja_JP"}, "type": {"id": 2}, "speaker": {"name": "alice"},
           "voicefiles": [{"name": "alice.voice", "version": "1.0", "hash": "0"}]}}])"));
  TestProcessor processor;  // reads the catalogue and starts a new project
  // Round 0 looks at the project the constructor made, round 1 at the one from newProject() at the
  // end of the loop. Both must be the same, down to the numbers in the track names.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const juce::ValueTree tracks = processor.tracks();
    ASSERT_EQ(tracks.getNumChildren(), 2);
    const juce::ValueTree speech = tracks.getChild(0);
    EXPECT_TRUE(speech.hasType(ids::Track));
    EXPECT_EQ(speech[ids::name].toString(), "Loqua1");  // the counters start again
    EXPECT_EQ(speech.getChildWithName(ids::Voice)[ids::speaker].toString(), "alice");
    const juce::ValueTree clips = speech.getChildWithName(ids::Clips);
    EXPECT_EQ(clips.getNumChildren(), 50);
    for (const auto& clip : clips) EXPECT_TRUE(clip.hasType(ids::Utterance));
    EXPECT_TRUE(tracks.getChild(1).hasType(ids::AudioTrack));
    EXPECT_EQ(tracks.getChild(1)[ids::name].toString(), "Audio1");
    // The starting tracks are not an edit: the user cannot undo them, and they do not count as
    // unsaved.
    EXPECT_FALSE(processor.getUndoManager().canUndo());
    EXPECT_FALSE(processor.hasUnsavedChanges());
    // Puts a different project in place, so that newProject() has something to replace before the
    // second round.
    processor.loadProjectTree(rootWith(test::makeTracks(), 7));
    processor.newProject();
  }
}

}  // namespace
}  // namespace loquen

// Clips placed, imported, moved and pasted across tracks, with the undo
// manager taking each step back.

#include <gtest/gtest.h>

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "project_fixture.h"
#include "voice_fixture.h"

namespace loquen::test {
namespace {

class ClipOperationsTest : public ::testing::Test {
 public:
  ClipOperationsTest() {
    // The keys are the language codes that the tests write into a track's lang property; the fakes
    // are registered by address and stay owned by the fixture.
    project.processor.analyzers["ja_JP"] = &japanese;
    project.processor.analyzers["en_US"] = &english;
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(1'000'000LL * i);
  }
  juce::UndoManager& undo() { return project.processor.getUndoManager(); }
  PluginData data() { return project.processor.getPluginData(); }
  // The tracks are looked up afresh on each call by position: 0 is the speech track and 1 the
  // audio track. Tests add further tracks by appending, which leaves these two positions alone.
  SpeechTrack speech() { return data().getTrack(0).asSpeechTrack(); }
  AudioTrack audio() { return data().getTrack(1).asAudioTrack(); }
  juce::ValueTree clipsOf(const juce::ValueTree& track) { return track.getChildWithName(ids::Clips); }

  // A file of 1.0001 s made by sox; empty when sox is missing.
  juce::File soxFile(const juce::String& extension) {
    // The random number keeps test runs that share the temp directory from writing to the same
    // file.
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("clip_ops_" + juce::String(juce::Random::getSystemRandom().nextInt()) +
                                              extension);
    juce::ChildProcess sox;
    // With -n sox reads no input and synthesises a sine of 440 Hz; it picks the output format from
    // the file extension. The length of 1.0001 s lies just above a whole millisecond, which makes
    // the rounding direction visible. If the process cannot be started, the result is an empty
    // File.
    if (!sox.start(juce::StringArray{"sox", "-n", "-r", "48000", "-c", "1", file.getFullPathName(), "synth",
                                     "1.0001", "sine", "440"}))
      return {};
    // Waits 20 s at most. The exit code is not read; the existence of the file decides what the
    // caller gets.
    sox.waitForProcessToFinish(20'000);
    return file.existsAsFile() ? file : juce::File();
  }

  SmallProject project;
  FakeTextAnalyzer japanese{"ja_JP"};
  FakeTextAnalyzer english{"en_US"};
};

TEST_F(ClipOperationsTest, ImportedFilesStoreTheirLengthRoundedUpToTheMillisecond) {
  for (const char* extension : {".wav", ".flac", ".ogg", ".aiff"}) {
    // Adds the extension to failure messages, since all four formats run through the same
    // assertions.
    SCOPED_TRACE(extension);
    const juce::File file = soxFile(extension);
    ASSERT_TRUE(file.existsAsFile()) << "sox (installed by scripts/setup.sh) could not write the file";
    // The requested start is -2 s, which has to end up as 0.000.
    const Clip clip = audio().addAudioFile(file.getFullPathName(), -54'000'000, &undo());
    ASSERT_TRUE(clip.isValid());
    // 1.0001 s becomes 1.001. Rounding to the nearest millisecond would give 1.000, shorter than
    // the audio.
    EXPECT_EQ(clip.getTree()[ids::duration].toString(), "1.001");
    EXPECT_EQ(clip.getTree()[ids::start].toString(), "0.000");
    // Clips of earlier passes stay on the track at 0.000, so from the second pass on this also
    // shows the new clip going in front of those.
    EXPECT_EQ(clipsOf(project.audio).indexOf(clip.getTree()), 0) << "before the clip at 1.5 s";
    file.deleteFile();
  }
  // A file that cannot be read must give an invalid clip and leave no node behind, so the count is
  // taken before the attempt.
  const int clips = clipsOf(project.audio).getNumChildren();
  EXPECT_FALSE(audio().addAudioFile("/nonexistent/file.wav", 0, &undo()).isValid());
  EXPECT_EQ(clipsOf(project.audio).getNumChildren(), clips);
}

TEST_F(ClipOperationsTest, AudioClipMovesAcrossTracksWithOneDecodeAndOneUndo) {
  const juce::File file = soxFile(".wav");
  ASSERT_TRUE(file.existsAsFile()) << "sox (installed by scripts/setup.sh) could not write the file";
  // Appended without an undo manager, so the track is not part of the history and is still there
  // after the undo below.
  const AudioTrack other = data().appendAudioTrack(nullptr).asAudioTrack();
  // Import and move get a transaction each; in a shared one, the undo below would take back the
  // import as well.
  undo().beginNewTransaction("Import Audio File");
  const Clip imported = audio().addAudioFile(file.getFullPathName(), 81'000'000, &undo());
  ASSERT_TRUE(imported.isValid());
  const juce::ValueTree node = imported.getTree();
  EXPECT_EQ(clipsOf(project.audio).indexOf(node), 1) << "after the clip at 1.5 s";
  // Taken after the import, which has to decode the file. The move must not raise it, as the
  // decoded audio goes along with the node.
  const int decodes = project.processor.clipAudio.decodes;
  undo().beginNewTransaction("Change Track");
  // From 3 s on the first track to 1 s on the other. Both the parent and the start change, and the
  // single undo below has to restore both.
  const Clip moved = other.moveAudioClip(*imported.asAudioClip(), 27'000'000, &undo());
  EXPECT_EQ(moved.getTree(), node) << "the node itself moves";
  EXPECT_EQ(clipsOf(other.getTree()).indexOf(node), 0);
  EXPECT_EQ(project.processor.clipAudio.decodes, decodes);
  EXPECT_NE(project.processor.clipAudio.findSourceAudio(node), nullptr) << "the decoded audio came along";
  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(clipsOf(project.audio).indexOf(node), 1);
  EXPECT_EQ(node[ids::start].toString(), "3.000");
  EXPECT_EQ(clipsOf(other.getTree()).getNumChildren(), 0);

  // Two clips of one file whose stored length is wrong: moving one rewrites both.
  juce::ValueTree twin = node.createCopy();
  // The twin is a separate node, so it gets a cache entry of its own, taken from the original's
  // without reading the file again.
  project.processor.clipAudio.copyEntry(twin, node);
  twin.setProperty(ids::duration, "5.000", nullptr);
  // node is const, so a temporary handle to the same data does the writing. Both wrong lengths are
  // set without an undo manager, which makes 5.000 the state that undo returns to.
  juce::ValueTree(node).setProperty(ids::duration, "5.000", nullptr);
  clipsOf(project.audio).appendChild(twin, nullptr);
  undo().beginNewTransaction("Change Start Time");
  // Moves one clip to 40,000,000 ticks, about 1.481 s, and corrects the stored length of both
  // clips that use the file.
  AudioClip(project.node(node)).setStartAndSyncDuration(40'000'000, &undo());
  // The 1.0001 s of audio are stored as 1.000 here, not rounded up to 1.001 as on import.
  EXPECT_EQ(node[ids::duration].toString(), "1.000");
  EXPECT_EQ(twin[ids::duration].toString(), "1.000");
  // The twin's length was written in the same transaction as the move, so one step restores it
  // too.
  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(twin[ids::duration].toString(), "5.000");
  file.deleteFile();
}

TEST_F(ClipOperationsTest, NewSentencesAndPlacedTreesFindTheirPlace) {
  // Sentences A (1 s), an empty one, B (5 s).
  juce::ValueTree clips = clipsOf(project.speech);
  clips.removeAllChildren(nullptr);
  // Builds a sentence with text and start but no parent; the caller decides where it goes.
  auto placed = [](const char* text, const char* start) {
    juce::ValueTree sentence(ids::Utterance);
    sentence.setProperty(ids::text, text, nullptr);
    sentence.setProperty(ids::start, start, nullptr);
    return sentence;
  };
  clips.appendChild(placed("a", "1.000"), nullptr);
  // This sentence has no start, so the search for a place has to cope with an entry that has no
  // time.
  clips.appendChild(juce::ValueTree(ids::Utterance), nullptr);
  clips.appendChild(placed("b", "5.000"), nullptr);
  // 3 s lies between A at 1 s and B at 5 s. The place is right behind A, ahead of the sentence
  // without a start.
  EXPECT_EQ(speech().getInsertIndexForTime(81'000'000), 1);
  // 135,000,000 ticks are 5 s, exactly B's start. With equal times a new sentence stays in front
  // of B, and it gets no start of its own.
  const Utterance fresh = speech().insertNewUtteranceAtTime(135'000'000, &undo());
  EXPECT_EQ(clips.indexOf(fresh.getTree()), 1) << "a new sentence goes right after A, before B";
  EXPECT_FALSE(fresh.getTree().hasProperty(ids::start));
  // The list is now A, the new sentence, the empty one and B. A placed tree with B's start goes
  // behind B, to index 4, and its own start of "0" gives way to the requested 5.000.
  const Utterance tree = speech().insertUtteranceTreeAtTime(135'000'000, placed("c", "0"), false, &undo());
  EXPECT_EQ(clips.indexOf(tree.getTree()), 4) << "a placed tree goes after B";
  EXPECT_EQ(tree.getTree()[ids::start].toString(), "5.000");

  // Global parameters and the last waypoint of the sentence before.
  juce::ValueTree before = clips.getChild(0);
  juce::ValueTree speed(ids::SpeedRatio);
  speed.setProperty(ids::value, "1.200000", nullptr);
  before.appendChild(speed, nullptr);
  juce::ValueTree frameStyle(ids::FrameStyle);
  // Two waypoints with different weights, so the test can tell which of them is carried over.
  for (const char* weights : {"1.000,0.000", "0.250,0.750"}) {
    juce::ValueTree point(ids::Value);
    point.setProperty(ids::pos, "1.000", nullptr);
    point.setProperty(ids::value, weights, nullptr);
    frameStyle.appendChild(point, nullptr);
  }
  before.appendChild(frameStyle, nullptr);
  // Index 1 makes A the sentence before, the one that was just given a speed and two waypoints.
  const juce::ValueTree next = speech().insertNewUtterance(1, &undo()).getTree();
  EXPECT_EQ(next.getChildWithName(ids::SpeedRatio)[ids::value].toString(), "1.200000");
  // Just the last waypoint is inherited, and its position is reset to 0 because the new sentence
  // begins with it.
  ASSERT_EQ(next.getChildWithName(ids::FrameStyle).getNumChildren(), 1);
  EXPECT_EQ(next.getChildWithName(ids::FrameStyle).getChild(0)[ids::value].toString(), "0.250,0.750");
  EXPECT_EQ(next.getChildWithName(ids::FrameStyle).getChild(0)[ids::pos].toString(), "0");
  const int count = clips.getNumChildren();
  // Index 7 lies past the end of the list; the call must leave the list as it is.
  speech().removeUtteranceAt(7);
  EXPECT_EQ(clips.getNumChildren(), count);
}

TEST_F(ClipOperationsTest, PastedSentencesFitTheTargetTrack) {
  // The track now has two styles, which is why each weights string below has two numbers.
  giveVoiceStyles(project, {"normal", "happy"});
  Utterance source(project.node(project.sentences[0]));
  source.setText("ai", std::optional<int64_t>(27'000'000), nullptr, false, false);
  // Weights that differ from the defaults set further down, so a copied waypoint cannot be
  // mistaken for a reset one.
  source.getTree().getChildWithName(ids::FrameStyle).getChild(0).setProperty(ids::value, "0.200,0.800", nullptr);
  const juce::ValueTree copy = source.createPortableTree();

  // The same voice: markup and style points arrive unchanged; the target keeps its place.
  const juce::ValueTree target = project.sentences[1];
  // Fills the existing node instead of replacing it, so target can be read directly afterwards.
  Utterance(project.node(target)).assignFrom(copy, std::nullopt, &undo());
  EXPECT_EQ(target[ids::text].toString(), "ai");
  EXPECT_EQ(target.getChildWithName(ids::FrameStyle).getChild(0)[ids::value].toString(), "0.200,0.800");
  // Track name and language describe where a sentence comes from; inside a track they must not
  // stay on the node.
  EXPECT_FALSE(target.hasProperty(ids::track_name));
  EXPECT_FALSE(target.hasProperty(ids::lang));

  // Another language: analysed again by the target's analyser, styles from the defaults.
  const SpeechTrack englishTrack = data().appendSpeechTrack(nullptr, "EN", false).asSpeechTrack();
  juce::ValueTree(englishTrack.getTree()).setProperty(ids::lang, "en_US", nullptr);
  project.processor.defaultStyleWeights = {0.5, 0.5};
  // The English fake adds an "e" before it builds the markup, so markup for "aie" proves that the
  // text was analysed again and not copied from the source.
  english.markupOf = [](const juce::String& text, const juce::String&) {
    return FakeTextAnalyzer::defaultMarkup(text + "e");
  };
  // A newly appended speech track already holds one sentence, which serves as the target.
  const juce::ValueTree englishSentence = clipsOf(englishTrack.getTree()).getChild(0);
  undo().beginNewTransaction("Paste Sentence");
  // Taken after all the setup that bypasses the undo manager; otherwise undoing the paste could
  // not lead back to this state.
  const juce::ValueTree beforePaste = project.processor.root().createCopy();
  Utterance(project.node(englishSentence)).assignFrom(copy, std::nullopt, &undo());
  ASSERT_FALSE(english.calls.empty());
  EXPECT_EQ(english.calls.back().first, "ai");
  EXPECT_EQ(Utterance(project.node(englishSentence)).getAnalysedData(), FakeTextAnalyzer::defaultMarkup("aie"));
  // The copied 0.200,0.800 is meant for the styles of the source voice, so it is dropped for the
  // defaults of the target.
  EXPECT_EQ(englishSentence.getChildWithName(ids::FrameStyle).getChild(0)[ids::value].toString(), "0.500,0.500");
  ASSERT_TRUE(undo().undo());
  // Compares the whole project, so a write that bypassed the undo manager anywhere would be
  // noticed.
  EXPECT_TRUE(project.processor.root().isEquivalentTo(beforePaste));

  // A tree of the wrong type changes nothing.
  const juce::ValueTree unchanged = target.createCopy();
  // An audio clip tree offered to a sentence must be refused before the first property is written.
  Utterance(project.node(target)).assignFrom(project.audioClip.createCopy(), std::nullopt, &undo());
  EXPECT_TRUE(target.isEquivalentTo(unchanged));

  // Audio: the target keeps its start and takes over path and duration.
  juce::ValueTree pasted = project.audioClip.createCopy();
  // Path, start and track name all differ from the target's, so each of them shows whether it was
  // taken over.
  pasted.setProperty(ids::path, "/tmp/b.wav", nullptr);
  pasted.setProperty(ids::start, "9.000", nullptr);
  pasted.setProperty(ids::track_name, "Audio1", nullptr);
  AudioClip(project.node(project.audioClip)).assignFrom(pasted, &undo());
  EXPECT_EQ(project.audioClip[ids::path].toString(), "/tmp/b.wav");
  EXPECT_EQ(project.audioClip[ids::start].toString(), "1.500");
  EXPECT_FALSE(project.audioClip.hasProperty(ids::track_name));
  // Pasting as a new clip uses the time from the call, 270,000,000 ticks or 10 s, and not the
  // 9.000 in the tree.
  const Clip placedCopy = audio().pasteAudioClip(pasted, 270'000'000, &undo());
  EXPECT_EQ(placedCopy.getTree()[ids::start].toString(), "10.000");
  EXPECT_FALSE(placedCopy.getTree().hasProperty(ids::track_name));
}

TEST_F(ClipOperationsTest, SentencesMoveAcrossTracksAsTheSameNode) {
  giveVoiceStyles(project, {"normal", "happy"});
  Utterance moving(project.node(project.sentences[0]));
  moving.setText("ai", std::optional<int64_t>(27'000'000), nullptr, false, false);
  juce::ValueTree points = project.sentences[0].getChildWithName(ids::FrameStyle);
  // A second waypoint makes the two outcomes distinct: two points mean that they were kept, one
  // means that they were reset.
  juce::ValueTree second(ids::Value);
  second.setProperty(ids::pos, "2.000", nullptr);
  second.setProperty(ids::value, "0.000,1.000", nullptr);
  points.appendChild(second, nullptr);

  // Same voice (loaded, so it has default weights): the waypoints stay.
  project.processor.defaultStyleWeights = {0.5, 0.5};
  const SpeechTrack twin = data().appendSpeechTrack(nullptr, "Twin", false).asSpeechTrack();
  juce::ValueTree(twin.getTree()).setProperty(ids::lang, "ja_JP", nullptr);
  // The copied Voice child is what makes both tracks use the same voice.
  juce::ValueTree(twin.getTree()).appendChild(project.speech.getChildWithName(ids::Voice).createCopy(), nullptr);
  undo().beginNewTransaction("Change Track");
  // Snapshot after the new track is complete, since its setup is not in the undo history.
  const juce::ValueTree before = project.processor.root().createCopy();
  const Utterance moved = twin.moveUtterance(moving, 54'000'000, &undo());
  EXPECT_EQ(moved.getTree(), project.sentences[0]);
  EXPECT_EQ(clipsOf(twin.getTree()).indexOf(project.sentences[0]), 0) << "before the new track's empty sentence";
  EXPECT_EQ(project.sentences[0][ids::start].toString(), "2.000");
  EXPECT_EQ(project.sentences[0].getChildWithName(ids::FrameStyle).getNumChildren(), 2);
  ASSERT_TRUE(undo().undo());
  EXPECT_TRUE(project.processor.root().isEquivalentTo(before));

  // Another voice: one first waypoint with the target's defaults.
  const SpeechTrack other = data().appendSpeechTrack(nullptr, "Other", false).asSpeechTrack();
  juce::ValueTree(other.getTree()).setProperty(ids::lang, "ja_JP", nullptr);
  // The undo brought the same node back, so the wrapper made at the start of the test can be moved
  // again. This time the target has the same language but no copy of the source's Voice child.
  const Utterance elsewhere = other.moveUtterance(moving, 54'000'000, &undo());
  EXPECT_EQ(elsewhere.getTree(), project.sentences[0]);
  EXPECT_EQ(project.sentences[0][ids::text].toString(), "ai");
  ASSERT_EQ(project.sentences[0].getChildWithName(ids::FrameStyle).getNumChildren(), 1);
  EXPECT_EQ(project.sentences[0].getChildWithName(ids::FrameStyle).getChild(0)[ids::value].toString(), "0.500,0.500");
}

TEST_F(ClipOperationsTest, SentencesMovedToAnotherVoiceAreFittedToItAndOneUndoTakesTheMoveBack) {
  // Fills just the fields that these cases need; the styles and their order are what tells the
  // voices apart.
  auto voiceRecord = [](int id, const char* name, const juce::StringArray& styles) {
    VoiceInformation_V2 voice;
    voice.voiceId = id;
    voice.fileName = name;
    voice.version = "1.0";
    voice.emotions = styles;
    return voice;
  };
  SpeakerInformation_V2 kana;
  kana.speakerName = "kana";
  kana.language = "ja_JP";
  // calm.voice shares "happy" with kana.voice but differs in the first name, so it covers a
  // partial match, which must count as different styles.
  kana.voices = {voiceRecord(1, "kana.voice", {"normal", "happy"}), voiceRecord(2, "other.voice", {"normal", "happy"}),
                 voiceRecord(3, "calm.voice", {"calm", "happy"})};
  SpeakerInformation_V2 emma;
  emma.speakerName = "emma";
  emma.language = "en_US";
  emma.voices = {voiceRecord(4, "emma.voice", {"normal", "bright"})};
  project.processor.setSpeakers({kana, emma});
  project.processor.defaultStyleWeights = {0.5, 0.5};
  english.markupOf = [](const juce::String& text, const juce::String&) {
    return FakeTextAnalyzer::defaultMarkup(text + "e");
  };

  Utterance moving(project.node(project.sentences[0]));
  moving.setText("ai", std::optional<int64_t>(27'000'000), nullptr, false, false);
  // Kept from before the first move; the moves within one language have to leave exactly this
  // markup.
  const juce::String japaneseMarkup = moving.getAnalysedData();
  juce::ValueTree points = project.sentences[0].getChildWithName(ids::FrameStyle);
  // Neither waypoint equals the defaults of 0.5 and 0.5, so kept and reset weights can be told
  // apart.
  points.getChild(0).setProperty(ids::value, "0.200,0.800", nullptr);
  juce::ValueTree second(ids::Value);
  second.setProperty(ids::pos, "2.000", nullptr);
  second.setProperty(ids::value, "0.000,1.000", nullptr);
  points.appendChild(second, nullptr);

  // Appends a track that uses the given voice. All writes go past the undo manager, so undoing a
  // move leaves the track as set up here.
  auto trackWith = [&](const SpeakerInformation_V2& speaker, const char* voiceName) {
    const SpeechTrack track = data().appendSpeechTrack(nullptr, voiceName, false).asSpeechTrack();
    juce::ValueTree tree = track.getTree();
    tree.setProperty(ids::lang, speaker.language, nullptr);
    juce::ValueTree voice(ids::Voice);
    voice.setProperty(ids::speaker, speaker.speakerName, nullptr);
    voice.setProperty(ids::name, voiceName, nullptr);
    voice.setProperty(ids::version, "1.0", nullptr);
    tree.addChild(voice, 0, nullptr);
    return track;
  };
  // One move and what it should leave behind. The markup depends on the language and the waypoints
  // on the style names, and the two are checked independently.
  struct Case {
    SpeechTrack target;
    const char* what;
    const char* markup;              // empty: the Japanese analysis stays
    std::vector<const char*> styles;  // the waypoints' weights afterwards
  };
  const std::vector<Case> cases = {
      {trackWith(kana, "other.voice"), "same language, same style names", "", {"0.200,0.800", "0.000,1.000"}},
      {trackWith(kana, "calm.voice"), "same language, other style names", "", {"0.500,0.500"}},
      {trackWith(emma, "emma.voice"), "another language, other style names", "aie", {"0.500,0.500"}},
  };
  // Must come after the table, because building it appends the three tracks.
  const juce::ValueTree before = project.processor.root().createCopy();
  for (const Case& c : cases) {
    // The list of calls grows over all cases, so each case compares with its own starting count.
    const size_t englishCalls = english.calls.size();
    undo().beginNewTransaction("Change Track");
    const Utterance moved = c.target.moveUtterance(moving, 81'000'000, &undo());
    // State right after the move, against which the redo is checked.
    const juce::ValueTree after = project.processor.root().createCopy();
    EXPECT_EQ(moved.getTree(), project.sentences[0]) << c.what << ": the same node moves";
    EXPECT_EQ(clipsOf(c.target.getTree()).indexOf(project.sentences[0]), 0) << c.what;
    // The node may have one parent at a time, so it has to be gone from the old track.
    EXPECT_EQ(clipsOf(project.speech).indexOf(project.sentences[0]), -1) << c.what;
    EXPECT_EQ(project.sentences[0][ids::start].toString(), "3.000") << c.what;
    EXPECT_EQ(project.sentences[0][ids::text].toString(), "ai") << c.what;
    // Voice, style list and language must come from the track; left on the node they would still
    // describe the old one.
    EXPECT_FALSE(project.sentences[0].getChildWithName(ids::Voice).isValid()) << c.what;
    EXPECT_FALSE(project.sentences[0].getChildWithName(ids::StyleList).isValid()) << c.what;
    EXPECT_FALSE(project.sentences[0].hasProperty(ids::lang)) << c.what;
    // Within one language the analysis is kept, and the English analyser must not be called at
    // all.
    if (juce::String(c.markup).isEmpty()) {
      EXPECT_EQ(moved.getAnalysedData(), japaneseMarkup) << c.what;
      EXPECT_EQ(english.calls.size(), englishCalls) << c.what;
    } else {
      EXPECT_EQ(moved.getAnalysedData(), FakeTextAnalyzer::defaultMarkup(c.markup)) << c.what;
      ASSERT_EQ(english.calls.size(), englishCalls + 1) << c.what;
      // The analyser receives the plain text "ai" and an empty second argument, so no earlier
      // markup is handed over.
      EXPECT_EQ(english.calls.back(), std::make_pair(juce::String("ai"), juce::String())) << c.what;
    }
    const juce::ValueTree style = project.sentences[0].getChildWithName(ids::FrameStyle);
    ASSERT_EQ(style.getNumChildren(), static_cast<int>(c.styles.size())) << c.what;
    for (int k = 0; k < style.getNumChildren(); ++k)
      EXPECT_EQ(style.getChild(k)[ids::value].toString(), c.styles[static_cast<size_t>(k)]) << c.what << " " << k;

    // Each case runs undo, redo, undo. The last undo puts the sentence back on its first track,
    // which the next case and the shared snapshot depend on.
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(project.processor.root().isEquivalentTo(before)) << c.what;
    EXPECT_EQ(clipsOf(project.speech).indexOf(project.sentences[0]), 0) << c.what;
    ASSERT_TRUE(undo().redo());
    EXPECT_TRUE(project.processor.root().isEquivalentTo(after)) << c.what;
    ASSERT_TRUE(undo().undo());
  }
}

TEST_F(ClipOperationsTest, PropertySettersDispatchOnTheKind) {
  // One clip of each kind, made through the factories that take processor, tree and lock directly.
  const Clip sentence = Clip::fromUtteranceTree(&project.processor, project.sentences[0], &project.processor.getProjectLock());
  const Clip clip = Clip::fromAudioClipTree(&project.processor, project.audioClip, &project.processor.getProjectLock());
  for (const Clip& c : {sentence, clip}) {
    c.setComment("note", &undo());
    EXPECT_EQ(c.getTree()[ids::comment].toString(), "note");
    // An empty comment removes the property instead of storing an empty string.
    c.setComment({}, &undo());
    EXPECT_FALSE(c.getTree().hasProperty(ids::comment));
    c.setDisabled(true, &undo());
    c.setDisabled(false, &undo());
    // Unlike the comment, the flag stays on the node after it is switched off.
    EXPECT_TRUE(c.getTree().hasProperty(ids::disable));
  }
  Utterance(project.node(project.sentences[0])).setExportName("x", &undo());
  // An empty export name is removed, like an empty comment.
  Utterance(project.node(project.sentences[0])).setExportName({}, &undo());
  EXPECT_FALSE(project.sentences[0].hasProperty(ids::export_name));
  clip.setStartSeconds(12.5, &undo());
  EXPECT_EQ(project.audioClip[ids::start].toString(), "12.500");
  // A clip without a node has to ignore the call; the test passes if this line returns.
  Clip().setStartSeconds(1.0, &undo());
}

}  // namespace
}  // namespace loquen::test

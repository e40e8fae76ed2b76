// Giving a speech track another voice: nothing for the same voice, re-mapped
// or reset style weights within a language, a fresh analysis (or clearing)
// across languages, all in one undoable step.

#include <gtest/gtest.h>

#include "constants/folder_constants.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

// Speaker name and version are the same in all these records, so they differ by id, language, file
// name and styles. No file is written and no folders are given, so this suits tests that do not
// depend on installation.
SpeakerVoice voiceRecord(int id, const char* language, const char* name, const juce::StringArray& styles) {
  SpeakerVoice record;
  record.speaker.speakerName = "kana";
  record.speaker.language = language;
  record.voice.voiceId = id;
  record.voice.fileName = name;
  record.voice.version = "1.0";
  record.voice.emotions = styles;
  return record;
}

// The folders the processor gives the voice catalogue: below this test's HOME.
VoiceFileRecord installFolders() {
  // The values are positional and must stay in the order of VoiceFileRecord's members.
  return VoiceFileRecord{juce::File(), getFolders().voicesFolder, juce::File(), getFolders().vocoderFolder};
}

// A failed ASSERT leaves just this helper; the failure is recorded, but the calling test runs on.
void touch(const juce::File& file) {
  ASSERT_TRUE(file.getParentDirectory().createDirectory());
  ASSERT_TRUE(file.replaceWithText("x"));
}

// A voice record whose file lies in its install folder when `installed`.
VoiceInformation_V2 voiceOnDisk(int id, const char* name, const char* version, bool installed) {
  VoiceInformation_V2 voice(installFolders());
  voice.voiceId = id;
  voice.fileName = name;
  voice.version = version;
  voice.emotions = {"normal", "happy", "sad"};
  // Writes the voice file alone. A record that is later given a library name therefore needs a
  // second file to count as installed.
  if (installed) touch(voice.getInstallDirectory(voice.folders.voiceFolderType2).getChildFile(name));
  return voice;
}

// A vocoder record whose file and library lie in its install folder when
// `installed`.
VocoderInformation_V2 vocoderOnDisk(const char* name, const char* version, bool installed) {
  VocoderInformation_V2 vocoder(installFolders());
  vocoder.fileName = name;
  vocoder.version = version;
  vocoder.libraryFileName = "libvocoder.so";
  if (installed) {
    const juce::File directory = vocoder.getInstallDirectory(vocoder.folders.vocoderFolderType2);
    touch(directory.getChildFile(name));
    touch(directory.getChildFile(vocoder.libraryFileName));
  }
  return vocoder;
}

class TrackVoiceTest : public ::testing::Test {
 public:
  // Analyser, timing and speaker list are in place before the sentence gets its text. The state
  // ends run from 1'000'000 to 20'000'000 in equal steps.
  TrackVoiceTest() {
    project.processor.analyzers["ja_JP"] = &japanese;
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(1'000'000LL * i);
    current = voiceRecord(1, "ja_JP", "kana.voice", {"normal", "happy", "sad"});
    SpeakerInformation_V2 speaker = current.speaker;
    speaker.voices = {current.voice, voiceRecord(2, "ja_JP", "other.voice", {"sad", "normal", "happy"}).voice};
    project.processor.setSpeakers({speaker});
    sentence().setText("ai", std::optional<int64_t>(27'000'000), nullptr, false, false);
    // In the order of the current voice's styles: normal 0.1, happy 0.2, sad 0.7. The values
    // differ so that a moved weight can be recognised, and they are written without undo so that a
    // test's undo does not take them back.
    waypoint().setProperty(ids::value, "0.100,0.200,0.700", nullptr);
  }
  // This and the two helpers below look their node up anew at each call, so a check after a change
  // reads the present state of the tree.
  SpeechTrack track() { return project.processor.getPluginData().getTrack(0).asSpeechTrack(); }
  Utterance sentence() { return track().getUtterance(0); }
  juce::ValueTree waypoint() { return sentence().getTree().getChildWithName(ids::FrameStyle).getChild(0); }
  juce::UndoManager& undo() { return project.processor.getUndoManager(); }

  SmallProject project;
  FakeTextAnalyzer japanese{"ja_JP"};
  // Describes the voice the fixture's track already has; giving it again must change nothing.
  SpeakerVoice current;
};

TEST_F(TrackVoiceTest, SameVoiceDoesNothingAndAnEmptyRecordRemovesOnlyTheVoice) {
  // A deep copy, unaffected by later edits; isEquivalentTo then compares content, not identity.
  const juce::ValueTree before = project.processor.root().createCopy();
  undo().beginNewTransaction("Change Voice");
  track().setVoice(current, &undo());
  EXPECT_TRUE(project.processor.root().isEquivalentTo(before));
  // Equal content is not enough: rewriting the same values could still leave a step in the undo
  // history.
  EXPECT_EQ(undo().getNumActionsInCurrentTransaction(), 0);
  track().setVoice(SpeakerVoice(), &undo());
  EXPECT_FALSE(project.speech.getChildWithName(ids::Voice).isValid());
  EXPECT_EQ(project.speech[ids::lang].toString(), "ja_JP");
  EXPECT_EQ(sentence().getText(), "ai");
}

TEST_F(TrackVoiceTest, StyleWeightsFollowTheirNamesOrAreReset) {
  // The same names in another order: each weight moves to its style.
  track().setVoice(voiceRecord(2, "ja_JP", "other.voice", {"sad", "normal", "happy"}), &undo());
  // The old weights are normal 0.1, happy 0.2, sad 0.7; read in the new order sad, normal, happy
  // they become 0.7, 0.1, 0.2.
  EXPECT_EQ(waypoint()[ids::value].toString(), "0.700,0.100,0.200");
  EXPECT_EQ(project.speech.getChildWithName(ids::Voice)[ids::name].toString(), "other.voice");
  EXPECT_FALSE(project.speech.getChildWithName(ids::Voice).hasProperty(ids::vocoder)) << "no vocoder installed";
}

TEST_F(TrackVoiceTest, AnotherStyleCountResetsToTheDefaults) {
  project.processor.defaultStyleWeights = {0.5, 0.5};
  // Two styles instead of three. "normal" exists in both voices, but with different counts no
  // weight is carried over and the processor's defaults are used.
  track().setVoice(voiceRecord(3, "ja_JP", "two.voice", {"normal", "calm"}), &undo());
  EXPECT_EQ(waypoint()[ids::value].toString(), "0.500,0.500");
}

TEST_F(TrackVoiceTest, ALanguageWithoutAnalyserClearsTheSentencesAndOneUndoBringsThemBack) {
  const juce::ValueTree before = project.processor.root().createCopy();
  undo().beginNewTransaction("Change Voice");
  // The fixture registers an analyser for ja_JP alone, so this language has none and the text
  // cannot be analysed again.
  track().setVoice(voiceRecord(4, "en_US", "english.voice", {"normal"}), &undo());
  EXPECT_EQ(project.speech[ids::lang].toString(), "en_US");
  EXPECT_TRUE(sentence().isEmpty());
  // One undo must restore language, voice and sentences together, so setVoice may not begin a
  // transaction of its own halfway.
  ASSERT_TRUE(undo().undo());
  EXPECT_TRUE(project.processor.root().isEquivalentTo(before));
}

TEST_F(TrackVoiceTest, TemplatesNameTheVoiceTheyAreFoundBy) {
  VoiceFileRecord folders;
  VocoderInformation_V2 vocoder(folders);
  vocoder.fileName = "voc";
  vocoder.version = "2.0";
  const juce::String text = PluginData::makeTrackTemplate("ja_JP", current, &vocoder);
  // Compared as exact text, so the order of the attributes counts too.
  EXPECT_EQ(text, "<Track lang=\"ja_JP\"><Voice speaker=\"kana\" name=\"kana.voice\" version=\"1.0\" vocoder=\"voc\" "
                  "vocoder_version=\"2.0\"/></Track>");
  const auto xml = juce::parseXML(PluginData::makeTrackTemplate("ja_JP", current, nullptr));
  ASSERT_NE(xml, nullptr);
  EXPECT_FALSE(xml->getChildByName("Voice")->hasAttribute("vocoder"));
}

TEST_F(TrackVoiceTest, TheVocoderIsTheOnlyInstalledOneOrTheFirstInstalledOfTheVoicesVersion) {
  struct Case {
    const char* what;
    std::vector<VocoderInformation_V2> vocoders;
    const char* chosen;  // empty: "vocoder" and "vocoder_version" absent
    const char* chosenVersion;
  };
  // All files are written while this list is built, before the first case runs, so the cases use
  // different vocoder names to keep out of each other's way.
  const std::vector<Case> cases = {
      {"a single installed vocoder, whatever its version", {vocoderOnDisk("only.voc", "9.0", true)}, "only.voc", "9.0"},
      {"a single vocoder not installed", {vocoderOnDisk("absent.voc", "2.0", false)}, "", ""},
      {"the installed one of the voice's version, not the first listed",
       {vocoderOnDisk("older.voc", "1.0", true), vocoderOnDisk("fitting.voc", "2.0", true),
        vocoderOnDisk("late.voc", "2.0", true)},
       "fitting.voc", "2.0"},
      {"the fitting version is not installed, another one is",
       {vocoderOnDisk("missing.voc", "2.0", false), vocoderOnDisk("other.voc", "1.0", true)}, "", ""},
  };
  int id = 10;
  for (const Case& c : cases) {
    SpeakerVoice record = current;
    // The ids run from 11 to 14, so no case hands over the voice the previous one left on the
    // track. Cases expecting no vocoder follow cases that set one, which also shows that the old
    // properties are removed.
    record.voice = voiceOnDisk(++id, "kana.voice", "2.0", true);
    record.voice.vocoders = c.vocoders;
    track().setVoice(record, &undo());
    const juce::ValueTree voice = project.speech.getChildWithName(ids::Voice);
    EXPECT_EQ(voice[ids::version].toString(), "2.0") << c.what;
    EXPECT_EQ(voice[ids::vocoder].toString(), c.chosen) << c.what;
    EXPECT_EQ(voice[ids::vocoder_version].toString(), c.chosenVersion) << c.what;
    // A missing property reads as an empty string too, so its absence is checked separately.
    EXPECT_EQ(voice.hasProperty(ids::vocoder), juce::String(c.chosen).isNotEmpty()) << c.what;
    EXPECT_EQ(voice.hasProperty(ids::vocoder_version), juce::String(c.chosen).isNotEmpty()) << c.what;
  }
}

TEST_F(TrackVoiceTest, NewTracksTakeTheTemplatesVoiceWhenItIsInstalled) {
  // Two installed voices; without a template the scan gives the later one.
  SpeakerInformation_V2 speaker;
  speaker.speakerName = "kana";
  speaker.language = "ja_JP";
  speaker.voices = {voiceOnDisk(21, "kana.voice", "1.0", true), voiceOnDisk(22, "kana.voice", "2.0", true)};
  speaker.voices[0].vocoders = {vocoderOnDisk("kana.voc", "1.0", true)};
  // A speaker of the same name whose record lacks its library, and a second
  // one whose record of the same voice is installed.
  SpeakerInformation_V2 uninstalled = speaker;
  uninstalled.voices = {voiceOnDisk(31, "rare.voice", "1.0", false)};
  // The twin below writes rare.voice into the same install folder, so this record's voice file
  // will exist after all. The library that is not there is what keeps it uninstalled.
  uninstalled.voices[0].libraryFileName = "librare.so";
  SpeakerInformation_V2 installedTwin = speaker;
  installedTwin.voices = {voiceOnDisk(32, "rare.voice", "1.0", true)};
  project.processor.setSpeakers({speaker, uninstalled, installedTwin});

  auto voiceOf = [](const Track& track) { return track.getTree().getChildWithName(ids::Voice); };
  // Names version 1.0, while the scan would give 2.0, so the version shows which way the voice was
  // chosen. No vocoder is named, so kana.voc can only come from the voice's own list.
  project.processor.newTrackTemplate = PluginData::makeTrackTemplate("ja_JP", {speaker, speaker.voices[0]}, nullptr);
  const PluginData data = project.processor.getPluginData();

  undo().beginNewTransaction("Add Track");
  const juce::ValueTree before = project.processor.root().createCopy();
  const Track fromTemplate = data.appendSpeechTrack(&undo(), {}, true);
  EXPECT_EQ(fromTemplate.getTree()[ids::lang].toString(), "ja_JP");
  EXPECT_EQ(voiceOf(fromTemplate)[ids::version].toString(), "1.0");
  EXPECT_EQ(voiceOf(fromTemplate)[ids::vocoder].toString(), "kana.voc") << "chosen by the voice, not the template";
  EXPECT_EQ(data.appendSpeechTrack(&undo(), {}, false).getTree().getChildWithName(ids::Voice)[ids::version].toString(),
            "2.0")
      << "the server's tracks ignore the template";
  // Track, voice and the second track come back out with one undo.
  ASSERT_TRUE(undo().undo());
  EXPECT_TRUE(project.processor.root().isEquivalentTo(before));

  // A template naming a record that is not installed takes the next match.
  project.processor.newTrackTemplate = PluginData::makeTrackTemplate("ja_JP", {uninstalled, uninstalled.voices[0]}, nullptr);
  const auto found = PluginData::findTemplateVoice(project.processor.newTrackTemplate, project.processor.getSpeakers());
  ASSERT_TRUE(found.has_value());
  // Records 31 and 32 agree in speaker, language, name and version; the first is passed over
  // because it is not installed.
  EXPECT_EQ(found->voice.voiceId, 32);
  EXPECT_EQ(voiceOf(data.appendSpeechTrack(nullptr, {}, true))[ids::name].toString(), "rare.voice");

  // A template that names nothing installed (or is no template) falls back to the scan.
  for (const juce::String& text : {juce::String("<Track lang=\"ja_JP\"><Voice speaker=\"kana\" name=\"gone.voice\" "
                                                "version=\"1.0\"/></Track>"),
                                   juce::String("not xml")}) {
    project.processor.newTrackTemplate = text;
    EXPECT_EQ(voiceOf(data.appendSpeechTrack(nullptr, {}, true))[ids::version].toString(), "2.0") << text;
  }

  // Nothing installed at all: the new track has neither voice nor language.
  SpeakerInformation_V2 nothingOnDisk = speaker;
  nothingOnDisk.voices = {voiceOnDisk(41, "gone.voice", "1.0", false)};
  // The files of the earlier voices are still on disk, but the search goes through the speaker
  // list, which now holds one uninstalled voice. With no voice chosen, no language is set either.
  project.processor.setSpeakers({nothingOnDisk});
  const Track bare = data.appendSpeechTrack(nullptr, {}, true);
  EXPECT_FALSE(voiceOf(bare).isValid());
  EXPECT_FALSE(bare.getTree().hasProperty(ids::lang));
}

TEST_F(TrackVoiceTest, ReorderingGivenWeightsByName) {
  // The names give the order of the weights passed in: sad 1, normal 2, happy 3. The result
  // follows the track's own voice, normal, happy, sad, hence 2, 3, 1.
  EXPECT_EQ(track().reorderStyleWeights({1, 2, 3}, {"sad", "normal", "happy"}), (std::vector<double>{2, 3, 1}));
  // Two weights for three names cannot be matched, and the answer is an empty list.
  EXPECT_TRUE(track().reorderStyleWeights({1, 2}, {"sad", "normal", "happy"}).empty());
}

}  // namespace
}  // namespace loquen::test

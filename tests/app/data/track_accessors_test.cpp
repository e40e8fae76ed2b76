// The project root's track list, the tracks' mixer properties and clip
// lists, and the voice, vocoder and default-voice lookups in the speaker
// list (installation decided by files in the test's own folders).

#include <gtest/gtest.h>

#include "data/audio_track.h"
#include "data/plugin_data.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

// Relies on SmallProject holding a speech track at position 0 and an audio track at 1. Positions
// outside the list give a null track, and nodes that are not in the list, such as a sentence or a
// null track, give -1.
TEST(TrackAccessorsTest, RootCountsIndexesAndReturnsTracksByPosition) {
  SmallProject project;
  const PluginData& root = project.processor.getPluginData();
  EXPECT_EQ(root.getNumTracks(), 2);
  EXPECT_EQ(root.getTrack(0).getKind(), Track::kSpeech);
  EXPECT_EQ(root.getTrack(1).getKind(), Track::kAudio);
  EXPECT_TRUE(root.getTrack(-1).isNull());
  EXPECT_TRUE(root.getTrack(2).isNull());
  EXPECT_EQ(root.indexOfTrack(project.node(project.audio)), 1);
  EXPECT_EQ(root.indexOfTrack(project.node(project.sentences[0])), -1);
  EXPECT_EQ(root.indexOfTrack(Track()), -1);
  // Without a processor no track is handed out; without "Tracks" there is
  // no position.
  EXPECT_TRUE(PluginData::fromTree(nullptr, project.processor.root(), project.lock()).getTrack(0).isNull());
  // A plain services object whose root has no track list, so the count is 0 and a valid track node
  // from another project has no position in it.
  LoquenProcessorServices empty;
  EXPECT_EQ(empty.getPluginData().getNumTracks(), 0);
  EXPECT_EQ(empty.getPluginData().indexOfTrack(project.node(project.speech)), -1);
}

// The speech track shows the values for missing properties and the audio track shows stored ones,
// so the two halves do not disturb each other.
TEST(TrackAccessorsTest, MixerPropertiesReadTheirDefaultsWhenAbsent) {
  SmallProject project;
  const Track speech = project.processor.getPluginData().getTrack(0);
  EXPECT_EQ(speech.getName(), "Loqua1");
  EXPECT_FALSE(speech.isMuted());
  EXPECT_FALSE(speech.isSoloed());
  EXPECT_EQ(speech.getVolume(), 0.0);
  EXPECT_EQ(speech.getPan(), 0.0);
  project.audio.setProperty(ids::mute, true, nullptr);
  project.audio.setProperty(ids::solo, true, nullptr);
  // Volume and pan are stored as text here, and the getters must turn them into numbers: "-0.50"
  // reads as -0.5.
  project.audio.setProperty(ids::volume, "-3.3", nullptr);
  project.audio.setProperty(ids::pan, "-0.50", nullptr);
  const Track audio = project.processor.getPluginData().getTrack(1);
  EXPECT_EQ(audio.getName(), "Audio1");
  EXPECT_TRUE(audio.isMuted());
  EXPECT_TRUE(audio.isSoloed());
  EXPECT_DOUBLE_EQ(audio.getVolume(), -3.3);
  EXPECT_DOUBLE_EQ(audio.getPan(), -0.5);
  // Compares node identity: the track leads back to the very root it lies under, not to an equal
  // copy.
  EXPECT_TRUE(audio.getPluginData().getTree() == project.processor.root());
  // A default-constructed track has no node behind it, yet its getters answer with an empty name,
  // -1 and 0.
  const Track empty;
  EXPECT_EQ(empty.getName(), "");
  EXPECT_EQ(empty.indexOfClip(project.node(project.audioClip)), -1);
  EXPECT_EQ(empty.getNumClips(), 0);
}

// The handles are taken once at the start. They refer to the shared tree, so they see the clip
// added and the list removed further down.
TEST(TrackAccessorsTest, ClipListsHandOutClipsOfTheTracksKind) {
  SmallProject project;
  const Track speech = project.processor.getPluginData().getTrack(0);
  const Track audio = project.processor.getPluginData().getTrack(1);
  EXPECT_EQ(speech.getNumClips(), 3);
  EXPECT_EQ(speech.getClip(2).getKind(), Clip::kUtterance);
  EXPECT_TRUE(speech.getClip(2).getTree() == project.sentences[2]);
  EXPECT_TRUE(speech.getClip(3).isNull());
  EXPECT_TRUE(speech.asSpeechTrack().getClipNode(3).isNull());
  EXPECT_TRUE(speech.asSpeechTrack().getClipNode(-1).isNull());
  EXPECT_EQ(speech.indexOfClip(project.node(project.sentences[1])), 1);
  EXPECT_EQ(speech.indexOfClip(Clip()), -1);
  // The audio clip is a real clip, but it belongs to the other track, so the speech track has no
  // index for it.
  EXPECT_EQ(speech.indexOfClip(project.node(project.audioClip)), -1);
  EXPECT_EQ(audio.getClip(0).getKind(), Clip::kAudioClip);
  EXPECT_EQ(audio.asAudioTrack().getAudioClip(0).getStartTime(), 40'500'000);
  // An audio clip misplaced on a speech track is no sentence.
  juce::ValueTree misplaced(ids::AudioClip);
  project.speech.getChildWithName(ids::Clips).appendChild(misplaced, nullptr);
  EXPECT_TRUE(speech.getClip(3).isNull());
  // The two getters differ at the same index: getClip checks that the kind fits the track and
  // gives null, while getClipNode hands out whatever node lies there.
  EXPECT_EQ(speech.asSpeechTrack().getClipNode(3).getKind(), Clip::kAudioClip);
  // A track without "Clips".
  project.audio.removeChild(project.audio.getChildWithName(ids::Clips), nullptr);
  EXPECT_EQ(audio.getNumClips(), 0);
  EXPECT_EQ(audio.indexOfClip(project.node(project.audioClip)), -1);
}

// A speaker list with voices installed or not in the test's voices folder.
class VoiceLookupTest : public ::testing::Test {
 protected:
  // The vocoder folder lies inside the voices folder, so deleting the latter clears both. Each
  // test therefore starts with nothing installed and creates just the files it needs.
  void SetUp() override {
    folders.voiceFolderType2 = home().getChildFile("voices");
    folders.vocoderFolderType2 = home().getChildFile("voices").getChildFile("vocoder");
    folders.voiceFolderType2.deleteRecursively();
  }

  static juce::File home() { return juce::File::getSpecialLocation(juce::File::userHomeDirectory); }

  VoiceInformation_V2 voice(const juce::String& file, const juce::String& version, bool installed) const {
    VoiceInformation_V2 record(folders);
    record.fileName = file;
    record.version = version;
    if (installed) {
      // The record itself is asked for its directory, so the file lands where the installation
      // check for that record will look.
      const juce::File directory = record.getInstallDirectory(folders.voiceFolderType2);
      // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
      // be used in a function that returns one.
      EXPECT_TRUE(directory.createDirectory());
      EXPECT_TRUE(directory.getChildFile(file).replaceWithText("voice"));
    }
    return record;
  }

  VocoderInformation_V2 vocoder(const juce::String& file, const juce::String& version, bool installed) const {
    VocoderInformation_V2 record(folders);
    record.fileName = file;
    record.version = version;
    // This record names a library, so the installed form writes two files: the vocoder and its
    // library.
    record.libraryFileName = "vocoder.so";
    if (installed) {
      const juce::File directory = record.getInstallDirectory(folders.vocoderFolderType2);
      EXPECT_TRUE(directory.createDirectory());
      EXPECT_TRUE(directory.getChildFile(file).replaceWithText("vocoder"));
      EXPECT_TRUE(directory.getChildFile("vocoder.so").replaceWithText("library"));
    }
    return record;
  }

  // The product name plays no part in the lookups tested here; it tells apart speakers that share
  // name and language.
  static SpeakerInformation_V2 speaker(const juce::String& name, const juce::String& language,
                                       std::vector<VoiceInformation_V2> voices, const juce::String& product = {}) {
    SpeakerInformation_V2 record;
    record.speakerName = name;
    record.language = language;
    record.productName = product;
    record.speakerType = 2;
    record.voices = std::move(voices);
    return record;
  }

  // Writes the tree directly, without SpeechTrack::setVoice and without undo. The speech track
  // must still have its "Voice" child. An empty vocoderName leaves vocoder properties from an
  // earlier call as they are.
  void setVoice(const juce::String& speakerName, const juce::String& name, const juce::String& version,
                const juce::String& vocoderName = {}, const juce::String& vocoderVersion = {}) {
    juce::ValueTree voiceNode = project.speech.getChildWithName(ids::Voice);
    voiceNode.setProperty(ids::speaker, speakerName, nullptr);
    voiceNode.setProperty(ids::name, name, nullptr);
    voiceNode.setProperty(ids::version, version, nullptr);
    if (vocoderName.isNotEmpty()) {
      voiceNode.setProperty(ids::vocoder, vocoderName, nullptr);
      voiceNode.setProperty(ids::vocoder_version, vocoderVersion, nullptr);
    }
  }

  SpeechTrack track() { return SpeechTrack(project.node(project.speech)); }

  VoiceFileRecord folders;
  SmallProject project;
};

TEST_F(VoiceLookupTest, FindsTheTracksVoiceByLanguageSpeakerNameAndVersion) {
  VoiceInformation_V2 first = voice("kana.voice", "1.0", false);
  first.emotions = juce::StringArray("first");
  VoiceInformation_V2 twin = voice("kana.voice", "1.0", false);
  twin.emotions = juce::StringArray("twin");
  // Each decoy fails or ties on one point: the first speaker has the wrong language, the second
  // starts with version 0.9, its twin voice comes after the match, and the last speaker repeats
  // the match. The emotions and product names tell which record was found.
  project.processor.setSpeakers({speaker("kana", "en_US", {voice("kana.voice", "1.0", false)}, "english"),
                                 speaker("kana", "ja_JP", {voice("kana.voice", "0.9", false), first, twin}, "first"),
                                 speaker("kana", "ja_JP", {voice("kana.voice", "1.0", false)}, "second")});
  const auto found = track().getVoiceInformation();
  ASSERT_TRUE(found.has_value());
  // First speaker and first voice of the list win; installation is not
  // asked.
  EXPECT_EQ(found->speaker.productName, "first");
  EXPECT_EQ(found->voice.emotions[0], "first");
  EXPECT_EQ(found->getVoiceVersion(), "1.0");
  EXPECT_EQ(track().getSpeaker(), "kana");
  EXPECT_EQ(track().getLanguage(), "ja_JP");

  // Each row spoils one of language, speaker and version and keeps the other two valid, so a
  // lookup that ignored that key would be noticed.
  struct {
    const char* what;
    const char* lang;
    const char* speakerName;
    const char* version;
  } misses[] = {{"speaker only under another language", "fr_FR", "kana", "1.0"},
                {"no such speaker", "ja_JP", "mika", "1.0"},
                {"no such version", "ja_JP", "kana", "2.0"}};
  for (const auto& miss : misses) {
    project.speech.setProperty(ids::lang, miss.lang, nullptr);
    setVoice(miss.speakerName, "kana.voice", miss.version);
    EXPECT_FALSE(track().getVoiceInformation().has_value()) << miss.what;
    EXPECT_EQ(track().getSpeaker(), "") << miss.what;
    // Empty although the node still has its lang property: speaker and language come from the
    // record found, not straight from the tree.
    EXPECT_EQ(track().getLanguage(), "") << miss.what;
  }
  // No "Voice" at all, no processor.
  project.speech.removeChild(project.speech.getChildWithName(ids::Voice), nullptr);
  EXPECT_FALSE(track().getVoiceInformation().has_value());
  EXPECT_FALSE(SpeechTrack(DataNode::fromTree(nullptr, project.speech, ids::Track, nullptr))
                   .getVoiceInformation()
                   .has_value());
}

TEST_F(VoiceLookupTest, FindsTheVocoderTheVoiceNames) {
  VoiceInformation_V2 record = voice("kana.voice", "1.0", false);
  // Both vocoders share the file name, so the version alone decides between them. Neither is
  // installed, and the lookup finds them all the same.
  VocoderInformation_V2 older = vocoder("fine.vocoder", "1.0", false);
  older.label = "older";
  VocoderInformation_V2 newer = vocoder("fine.vocoder", "2.0", false);
  newer.label = "newer";
  record.vocoders = {older, newer};
  project.processor.setSpeakers({speaker("kana", "ja_JP", {record})});
  EXPECT_FALSE(track().getVocoderInformation().has_value()) << "a Voice without vocoder";
  setVoice("kana", "kana.voice", "1.0", "fine.vocoder", "2.0");
  ASSERT_TRUE(track().getVocoderInformation().has_value());
  EXPECT_EQ(track().getVocoderInformation()->label, "newer");
  // The name still matches, but no listed vocoder has version 3.0, and there is no fallback to
  // another version.
  setVoice("kana", "kana.voice", "1.0", "fine.vocoder", "3.0");
  EXPECT_FALSE(track().getVocoderInformation().has_value());
  // The vocoder named is in the list, yet it is reached through the track's voice, so an unknown
  // voice version leaves nothing to search.
  setVoice("kana", "kana.voice", "9.9", "fine.vocoder", "2.0");
  EXPECT_FALSE(track().getVocoderInformation().has_value()) << "voice not found";
}

// A voice without any vocoders, like a, can still be chosen. One that lists vocoders needs at
// least one of them installed, so b is passed over although its own file is there.
TEST_F(VoiceLookupTest, DefaultVoiceSkipsVoicesWhoseVocodersAreAllMissing) {
  VoiceInformation_V2 a = voice("a.voice", "1.0", true);
  VoiceInformation_V2 b = voice("b.voice", "1.0", true);
  b.vocoders = {vocoder("v.vocoder", "1.0", false), vocoder("w.vocoder", "1.0", false)};
  VoiceInformation_V2 c = voice("c.voice", "1.0", false);
  project.processor.setSpeakers({speaker("nobody", "ja_JP", {voice("n.voice", "1.0", false)}),
                                 speaker("kana", "ja_JP", {a, b, c})});
  const PluginData& root = project.processor.getPluginData();
  // Voices are scanned from the last: C is not installed, B has no
  // installed vocoder, A is taken.
  auto chosen = root.getDefaultVoiceForNewTrack(false);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->speaker.speakerName, "kana");
  EXPECT_EQ(chosen->getVoiceName(), "a.voice");
  // One installed vocoder is enough.
  b.vocoders.push_back(vocoder("x.vocoder", "1.0", true));
  // The list given before holds copies, so the change to b counts once the speakers are set again.
  // Scanned from the last, c is still not installed and b now comes before a.
  project.processor.setSpeakers({speaker("kana", "ja_JP", {a, b, c})});
  EXPECT_EQ(root.getDefaultVoiceForNewTrack(false)->getVoiceName(), "b.voice");
  // Nothing installed, no processor: none.
  project.processor.setSpeakers({speaker("kana", "ja_JP", {c})});
  EXPECT_FALSE(root.getDefaultVoiceForNewTrack(false).has_value());
  EXPECT_FALSE(PluginData::fromTree(nullptr, project.processor.root(), nullptr).getDefaultVoiceForNewTrack(false));
}

TEST_F(VoiceLookupTest, AnInstalledTemplateVoiceWinsOverTheScan) {
  const VoiceInformation_V2 a = voice("a.voice", "1.0", true);
  const VoiceInformation_V2 b = voice("b.voice", "1.0", true);
  // Same file and version, but its record looks in another folder.
  VoiceInformation_V2 notInstalled = voice("t.voice", "1.0", false);
  // The next line writes the very file this record would otherwise find, so the record is pointed
  // at another folder to stay uninstalled.
  notInstalled.folders.voiceFolderType2 = home().getChildFile("elsewhere");
  const VoiceInformation_V2 installed = voice("t.voice", "1.0", true);
  // The vocoder named in the template is one that no record here has, and the voice must be found
  // regardless.
  const auto templateFor = [](const char* lang, const char* speakerName, const char* name) {
    return juce::String("<Track lang=\"") + lang + "\"><Voice speaker=\"" + speakerName + "\" name=\"" + name +
           "\" version=\"1.0\" vocoder=\"none\" vocoder_version=\"0\"/></Track>";
  };
  // Listing b before a makes the scan choose a, so a result of b can come from the template alone.
  // Speakers are taken from the front: a wins although mika's installed t.voice is listed later.
  project.processor.setSpeakers({speaker("kana", "ja_JP", {b, a}), speaker("mika", "ja_JP", {notInstalled}),
                                 speaker("mika", "ja_JP", {installed}, "second")});
  const PluginData& root = project.processor.getPluginData();
  project.processor.newTrackTemplate = templateFor("ja_JP", "kana", "b.voice");
  EXPECT_EQ(root.getDefaultVoiceForNewTrack(true)->getVoiceName(), "b.voice");
  EXPECT_EQ(root.getDefaultVoiceForNewTrack(false)->getVoiceName(), "a.voice");
  // The first listed copy is not installed: the second speaker's is taken.
  project.processor.newTrackTemplate = templateFor("ja_JP", "mika", "t.voice");
  EXPECT_EQ(root.getDefaultVoiceForNewTrack(true)->speaker.productName, "second");
  // A template naming nothing usable falls back to the scan.
  for (const juce::String& unusable : {templateFor("en_US", "mika", "t.voice"), templateFor("", "mika", "t.voice"),
                                       juce::String("<Track"), juce::String("<Other/>")}) {
    project.processor.newTrackTemplate = unusable;
    EXPECT_EQ(root.getDefaultVoiceForNewTrack(true)->getVoiceName(), "a.voice") << unusable;
  }
}

TEST(TrackServicesTest, AnalyserAndDefaultWeightsComeFromTheProcessor) {
  SmallProject project;
  FakeTextAnalyzer japanese;
  // The map holds a plain pointer, so the analyser has to live as long as it is asked for.
  project.processor.analyzers["ja_JP"] = &japanese;
  project.processor.defaultStyleWeights = {0.25, 0.75};
  const SpeechTrack track(project.node(project.speech));
  EXPECT_EQ(track.getTextAnalyzer(), &japanese);
  EXPECT_EQ(track.getDefaultStyleWeights(), (std::vector<double>{0.25, 0.75}));
  // The sentence has no language set here; it gets the analyser through the track it lies in.
  EXPECT_EQ(Utterance(project.node(project.sentences[0])).getTrackTextAnalyzer(), &japanese);
  // The existing handle notices the new language, since it is read from the tree at the call. No
  // analyser is registered for en_US, hence null.
  project.speech.setProperty(ids::lang, "en_US", nullptr);
  EXPECT_EQ(track.getTextAnalyzer(), nullptr);
  // A null track has no processor to ask, so the weights set above do not show up.
  EXPECT_TRUE(SpeechTrack().getDefaultStyleWeights().empty());
}

}  // namespace
}  // namespace loquen::test

// Giving a speech track another voice: nothing for the same voice, re-mapped
// or reset style weights within a language, a fresh analysis (or clearing)
// across languages, all in one undoable step.

#include <gtest/gtest.h>

#include "data/speech_track.h"
#include "data/utterance.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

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

class TrackVoiceTest : public ::testing::Test {
 public:
  TrackVoiceTest() {
    project.processor.analyzers["ja_JP"] = &japanese;
    for (int i = 1; i <= 20; ++i) project.processor.stateEnds.push_back(1'000'000LL * i);
    current = voiceRecord(1, "ja_JP", "kana.voice", {"normal", "happy", "sad"});
    SpeakerInformation_V2 speaker = current.speaker;
    speaker.voices = {current.voice, voiceRecord(2, "ja_JP", "other.voice", {"sad", "normal", "happy"}).voice};
    project.processor.setSpeakers({speaker});
    sentence().setText("ai", std::optional<int64_t>(27'000'000), nullptr, false, false);
    waypoint().setProperty(ids::value, "0.100,0.200,0.700", nullptr);
  }
  SpeechTrack track() { return project.processor.getPluginData().getTrack(0).asSpeechTrack(); }
  Utterance sentence() { return track().getUtterance(0); }
  juce::ValueTree waypoint() { return sentence().getTree().getChildWithName(ids::FrameStyle).getChild(0); }
  juce::UndoManager& undo() { return project.processor.getUndoManager(); }

  SmallProject project;
  FakeTextAnalyzer japanese{"ja_JP"};
  SpeakerVoice current;
};

TEST_F(TrackVoiceTest, SameVoiceDoesNothingAndAnEmptyRecordRemovesOnlyTheVoice) {
  const juce::ValueTree before = project.processor.root().createCopy();
  undo().beginNewTransaction("Change Voice");
  track().setVoice(current, &undo());
  EXPECT_TRUE(project.processor.root().isEquivalentTo(before));
  EXPECT_EQ(undo().getNumActionsInCurrentTransaction(), 0);
  track().setVoice(SpeakerVoice(), &undo());
  EXPECT_FALSE(project.speech.getChildWithName(ids::Voice).isValid());
  EXPECT_EQ(project.speech[ids::lang].toString(), "ja_JP");
  EXPECT_EQ(sentence().getText(), "ai");
}

TEST_F(TrackVoiceTest, StyleWeightsFollowTheirNamesOrAreReset) {
  // The same names in another order: each weight moves to its style.
  track().setVoice(voiceRecord(2, "ja_JP", "other.voice", {"sad", "normal", "happy"}), &undo());
  EXPECT_EQ(waypoint()[ids::value].toString(), "0.700,0.100,0.200");
  EXPECT_EQ(project.speech.getChildWithName(ids::Voice)[ids::name].toString(), "other.voice");
  EXPECT_FALSE(project.speech.getChildWithName(ids::Voice).hasProperty(ids::vocoder)) << "no vocoder installed";
}

TEST_F(TrackVoiceTest, AnotherStyleCountResetsToTheDefaults) {
  project.processor.defaultStyleWeights = {0.5, 0.5};
  track().setVoice(voiceRecord(3, "ja_JP", "two.voice", {"normal", "calm"}), &undo());
  EXPECT_EQ(waypoint()[ids::value].toString(), "0.500,0.500");
}

TEST_F(TrackVoiceTest, ALanguageWithoutAnalyserClearsTheSentencesAndOneUndoBringsThemBack) {
  const juce::ValueTree before = project.processor.root().createCopy();
  undo().beginNewTransaction("Change Voice");
  track().setVoice(voiceRecord(4, "en_US", "english.voice", {"normal"}), &undo());
  EXPECT_EQ(project.speech[ids::lang].toString(), "en_US");
  EXPECT_TRUE(sentence().isEmpty());
  ASSERT_TRUE(undo().undo());
  EXPECT_TRUE(project.processor.root().isEquivalentTo(before));
}

TEST_F(TrackVoiceTest, TemplatesNameTheVoiceTheyAreFoundBy) {
  VoiceFileRecord folders;
  VocoderInformation_V2 vocoder(folders);
  vocoder.fileName = "voc";
  vocoder.version = "2.0";
  const juce::String text = PluginData::makeTrackTemplate("ja_JP", current, &vocoder);
  EXPECT_EQ(text, "<Track lang=\"ja_JP\"><Voice speaker=\"kana\" name=\"kana.voice\" version=\"1.0\" vocoder=\"voc\" "
                  "vocoder_version=\"2.0\"/></Track>");
  const auto xml = juce::parseXML(PluginData::makeTrackTemplate("ja_JP", current, nullptr));
  ASSERT_NE(xml, nullptr);
  EXPECT_FALSE(xml->getChildByName("Voice")->hasAttribute("vocoder"));
}

TEST_F(TrackVoiceTest, ReorderingGivenWeightsByName) {
  EXPECT_EQ(track().reorderStyleWeights({1, 2, 3}, {"sad", "normal", "happy"}), (std::vector<double>{2, 3, 1}));
  EXPECT_TRUE(track().reorderStyleWeights({1, 2}, {"sad", "normal", "happy"}).empty());
}

}  // namespace
}  // namespace loquen::test

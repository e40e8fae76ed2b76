// Style weights of imported units on the synthetic voice with three styles,
// offered by two speakers that name the styles differently: the weights
// reach the first style waypoint in the voice's order; without style data
// for that voice (another cast, another count, a style the voice lacks) the
// waypoint keeps what the sentence's insertion gave it.

#include <gtest/gtest.h>

#include <juce_cryptography/juce_cryptography.h>

#include "app/import/import_fixture.h"
#include "data/style_waypoint.h"

namespace loquen::test {
namespace {

juce::File styleVoiceFile() {
  return juce::File(
      juce::String((plloquen2::test::BinaryDir() / "test-voice" / "test_voice_3styles.voice").string()));
}

constexpr const char* kStyleVoiceName = "test_voice_3styles.voice";

class ImportStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!styleVoiceFile().existsAsFile() ||
        !getFolders().systemDictionaryFolder.getChildFile("ja_JP.UTF-8").isDirectory())
      GTEST_SKIP() << "the 3-style test voice or the Japanese dictionary was not built";
    const FolderTable& folders = getFolders();
    const juce::File directory =
        folders.voicesFolder.getChildFile("test_voice_3styles").getChildFile(kTestVoiceVersion);
    directory.createDirectory();
    styleVoiceFile().copyFileTo(directory.getChildFile(kStyleVoiceName));
    styleVoiceFile().getSiblingFile("voice.key").copyFileTo(folders.voicesFolder.getChildFile("voice.key"));
    VoiceInformation_V2 voice(VoiceFileRecord{juce::File(), folders.voicesFolder, juce::File(), folders.vocoderFolder});
    voice.fileName = kStyleVoiceName;
    voice.version = kTestVoiceVersion;
    voice.hash = juce::MD5(styleVoiceFile()).toHexString();
    std::vector<SpeakerInformation_V2> speakers;
    int id = 1;
    for (const auto& [name, styles] : {std::pair<const char*, juce::StringArray>{"A", {"HAPPY", "NORMAL", "SAD"}},
                                       std::pair<const char*, juce::StringArray>{"B", {"HAPPY", "SAD", "CALM"}}}) {
      SpeakerInformation_V2 speaker;
      speaker.speakerType = 2;
      speaker.speakerName = name;
      speaker.language = "ja_JP";
      voice.voiceId = id++;
      voice.emotions = styles;
      speaker.voices.push_back(voice);
      speakers.push_back(speaker);
    }
    processor.setSpeakers(speakers);
  }

  SpeechTrack trackOn(const juce::String& speaker) {
    juce::ValueTree tree = testVoiceTrack();
    tree.setProperty(ids::name, speaker, nullptr);
    juce::ValueTree voice = tree.getChildWithName(ids::Voice);
    voice.setProperty(ids::speaker, speaker, nullptr);
    voice.setProperty(ids::name, kStyleVoiceName, nullptr);
    tree.appendChild(juce::ValueTree(ids::Clips), nullptr);
    {
      const juce::ScopedLock held(processor.getProjectLock());
      juce::ValueTree root = processor.getProjectHolder().getChild(0);
      juce::ValueTree tracks = root.getOrCreateChildWithName(ids::Tracks, nullptr);
      tracks.appendChild(tree, nullptr);
    }
    return SpeechTrack(DataNode::fromTree(&processor, tree, ids::Track, &processor.getProjectLock()));
  }

  // Imports styles.rdx into the track; the first waypoint's weights by text.
  std::map<juce::String, std::vector<double>> importedWeights(const SpeechTrack& track) {
    EXPECT_TRUE(importer.loadFile(rdxFixture("styles.rdx")));
    importer.importInto(track, &processor.getUndoManager(), nullptr, track.getTextAnalyzer());
    std::map<juce::String, std::vector<double>> weights;
    for (int i = 0; i < track.getNumClips(); ++i) {
      const Utterance sentence = track.getUtterance(i);
      const StyleWaypoint first = sentence.getStyleWaypoint(0);
      weights[sentence.getText()] = first.isValid() ? first.getValues() : std::vector<double>{};
    }
    return weights;
  }

  LoquenProcessor processor{nullptr, nullptr};
  RdxImporter importer;
};

TEST_F(ImportStyleTest, WeightsReachTheFirstWaypointInTheVoicesOrder) {
  const SpeechTrack a = trackOn("A");
  const SpeechTrack b = trackOn("B");
  ASSERT_NE(a.getTextAnalyzer(), nullptr);
  const std::vector<double> defaults = a.getDefaultStyleWeights();
  ASSERT_EQ(defaults, (std::vector<double>{1.0, 0.0, 0.0}));
  ASSERT_EQ(b.getDefaultStyleWeights(), defaults);

  const auto onA = importedWeights(a);
  const auto onB = importedWeights(b);
  ASSERT_EQ(onA.size(), 5u);
  ASSERT_EQ(onB.size(), 5u);
  struct Case {
    const std::map<juce::String, std::vector<double>>& imported;
    const char* text;
    std::vector<double> weights;
  };
  const Case cases[] = {
      // SAD 0.2, NORMAL 0.5, HAPPY 0.3 in the file.
      {onA, "いち。", {0.3, 0.5, 0.2}},
      // Weights summing to 0: NORMAL takes 1.
      {onA, "に。", {0.0, 1.0, 0.0}},
      // Summing below 0 without NORMAL: the first component (SAD) takes 1.
      {onB, "さん。", {0.0, 1.0, 0.0}},
      // CALM is not one of the first voice's styles: no style data, the
      // waypoint keeps the weights of the sentence before it (no style
      // takes the unknown name's weight).
      {onA, "さん。", onA.at(u8("に。"))},
      {onA, "に。", {0.0, 1.0, 0.0}},
      // Another cast's components: no style data; the waypoint keeps what
      // the insertion gave, the weights of the sentence before it.
      {onB, "よん。", {0.0, 1.0, 0.0}},
      {onA, "よん。", onA.at(u8("さん。"))},
      // Two components for three styles: not applied either.
      {onA, "ご。", onA.at(u8("よん。"))},
      {onB, "ご。", {0.0, 1.0, 0.0}},
  };
  for (const Case& c : cases) {
    const auto found = c.imported.find(u8(c.text));
    ASSERT_NE(found, c.imported.end()) << c.text;
    ASSERT_EQ(found->second.size(), c.weights.size()) << c.text;
    for (size_t i = 0; i < c.weights.size(); ++i) EXPECT_NEAR(found->second[i], c.weights[i], 1e-9) << c.text << " " << i;
  }
}

}  // namespace
}  // namespace loquen::test

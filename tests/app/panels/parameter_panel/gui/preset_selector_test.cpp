// The preset selector on the editor's selection: when it is enabled, what
// it lists and shows, applying a preset as one step (also with style names
// that only partly fit the voice), naming and renaming presets into the
// file, and a file that failed to load staying as it is.

#include "app/panels/parameter_panel/gui/preset_fixture.h"
#include "constants/tree_identifiers.h"
#include "panels/parameter_panel/preset_selector.h"

namespace loquen::test {
namespace {

class PresetSelectorTest : public PresetFixture {
 protected:
  void SetUp() override {
    PresetFixture::SetUp();
    selector = std::make_unique<PresetSelector>(*editor);
  }
  void TearDown() override {
    selector.reset();
    PresetFixture::TearDown();
  }
  // Through an empty selection, so that the same clips again notify too.
  void select(std::vector<Clip> clips) {
    editor->setSelectedClips({});
    editor->setSelectedClips(clips);
    pumpFor(20);
  }
  juce::StringArray items() const {
    juce::StringArray texts;
    for (int i = 0; i < selector->getNumItems(); ++i) texts.add(selector->getItemText(i));
    return texts;
  }
  void choose(const juce::String& name) {
    for (int i = 0; i < selector->getNumItems(); ++i)
      if (selector->getItemText(i) == name) selector->setSelectedItemIndex(i, juce::sendNotificationSync);
  }
  void type(const juce::String& name) {
    selector->setText(name, juce::dontSendNotification);
    selector->handleChange();
  }
  std::unique_ptr<PresetSelector> selector;
};

const char* const kStored = R"([
  {"speaker": "kana", "name": "fast", "speed_ratio": 1.5, "c0_shift": 0.0, "log_f0_shift": 0.0,
   "alpha_shift": 0.0, "log_f0_scale": 1.0, "husky_shift": 0.0,
   "style": [{"name": "normal", "weight": 0.2}, {"name": "happy", "weight": 0.8}, {"name": "sad", "weight": 0.0}]},
  {"speaker": "kana", "name": "ab", "speed_ratio": 1.0,
   "style": [{"name": "A", "weight": 0.3}, {"name": "B", "weight": 0.7}]},
  {"speaker": "*", "name": "everyone", "speed_ratio": 0.8}
])";

TEST_F(PresetSelectorTest, EnabledOnlyForOneVoiceOfSentences) {
  const SpeechTrack kana = defaultTrack("kana", "three.voice", 2, 3);
  const SpeechTrack ren = defaultTrack("ren", "ren.voice", 1, 3);
  select({sentence(kana, 0)});
  EXPECT_TRUE(selector->isEnabled());
  EXPECT_EQ(items(), juce::StringArray({"Default", "Reorder Presets..."}));
  // "Reorder Presets" is disabled without a file.
  EXPECT_FALSE(selector->isItemEnabled(2));
  select({sentence(kana, 0), sentence(ren, 0)});
  EXPECT_FALSE(selector->isEnabled());
  addAudioTrackWithClip();
  const Track audio = root().getTrack(root().getNumTracks() - 1);
  select({sentence(kana, 0), audio.getClip(0)});
  EXPECT_FALSE(selector->isEnabled());
}

TEST_F(PresetSelectorTest, ShowsTheMatchingPresetOrInvitesANameOrNothing) {
  const SpeechTrack kana = defaultTrack("kana", "three.voice", 2, 3);
  select({sentence(kana, 0), sentence(kana, 1)});
  EXPECT_EQ(selector->getText(), "Default");
  EXPECT_TRUE(selector->isTextEditable());
  // The first stored preset with exactly the Default's values is shown instead.
  ASSERT_TRUE(presetFile().replaceWithText(R"([{"speaker": "kana", "name": "plain", "speed_ratio": 1.0,
    "c0_shift": 0.0, "log_f0_shift": 0.0, "alpha_shift": 0.0, "log_f0_scale": 1.0, "husky_shift": 0.0,
    "style": [{"name": "normal", "weight": 1.0}, {"name": "happy", "weight": 0.0}, {"name": "sad", "weight": 0.0}]}])"));
  select({sentence(kana, 0), sentence(kana, 1)});
  EXPECT_EQ(items(), juce::StringArray({"plain", "Reorder Presets..."}));
  EXPECT_EQ(selector->getText(), "plain");
  // Sentences that differ: enabled, nothing shown, not editable.
  sentence(kana, 1).asUtterance()->setGlobalParameter(GlobalParameter::kSpeedRatio, 1.2, nullptr);
  select({sentence(kana, 0), sentence(kana, 1)});
  EXPECT_TRUE(selector->isEnabled());
  EXPECT_EQ(selector->getSelectedId(), 0);
  EXPECT_EQ(selector->getTextWhenNothingSelected(), "");
  EXPECT_FALSE(selector->isTextEditable());
  // One sentence matching nothing: the hint.
  select({sentence(kana, 1)});
  EXPECT_EQ(selector->getSelectedId(), 0);
  EXPECT_EQ(selector->getTextWhenNothingSelected(), "Enter new name here");
  // A sentence value that rounds to the preset's text matches it.
  sentence(kana, 1).asUtterance()->setGlobalParameter(GlobalParameter::kSpeedRatio, 1.00004, nullptr);
  select({sentence(kana, 1)});
  EXPECT_EQ(selector->getText(), "plain");
}

TEST_F(PresetSelectorTest, APresetAppliedToThreeSentencesIsOneStep) {
  ASSERT_TRUE(presetFile().replaceWithText(kStored));
  const SpeechTrack kana = defaultTrack("kana", "three.voice", 3, 3);
  select({sentence(kana, 0), sentence(kana, 1), sentence(kana, 2)});
  // A "*" group replaces the automatic Default.
  EXPECT_EQ(items(), juce::StringArray({"everyone", "fast", "ab", "Reorder Presets..."}));
  EXPECT_TRUE(selector->isItemEnabled(4));
  const int before = undo().getUndoDescriptions().size();
  choose("fast");
  EXPECT_EQ(undo().getUndoDescriptions().size(), before + 1);
  EXPECT_EQ(undo().getUndoDescription(), "Apply Preset Parameters");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sentence(kana, i).asUtterance()->getGlobalParameter(GlobalParameter::kSpeedRatio), 1.5);
    EXPECT_EQ(storedWeights(sentence(kana, i), 0), "0.200,0.800,0.000");
  }
  pumpFor(30);
  EXPECT_EQ(selector->getText(), "fast");
  undo().undo();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sentence(kana, i).asUtterance()->getGlobalParameter(GlobalParameter::kSpeedRatio), 1.0);
    EXPECT_EQ(storedWeights(sentence(kana, i), 0), "1.000,0.000,0.000");
  }
  // A "*" preset carries the voice's default weights.
  setWaypoints(sentence(kana, 0), {{0.0, 0.0, 1.0}});
  select({sentence(kana, 0)});
  choose("everyone");
  EXPECT_EQ(storedWeights(sentence(kana, 0), 0), "1.000,0.000,0.000");
  EXPECT_NEAR(sentence(kana, 0).asUtterance()->getGlobalParameter(GlobalParameter::kSpeedRatio), 0.8, 1e-9);
}

TEST_F(PresetSelectorTest, StyleNamesThatOnlyPartlyFitTheVoice) {
  ASSERT_TRUE(presetFile().replaceWithText(kStored));
  // Styles A and C: C takes the weight stored for B.
  const SpeechTrack ac = defaultTrack("kana", "ac.voice", 1, 2);
  select({sentence(ac, 0)});
  choose("ab");
  EXPECT_EQ(storedWeights(sentence(ac, 0), 0), "0.300,0.700");
  // Styles C and D: two names unknown, only the parameters change.
  const SpeechTrack cd = defaultTrack("kana", "cd.voice", 1, 2);
  sentence(cd, 0).asUtterance()->setGlobalParameter(GlobalParameter::kSpeedRatio, 2.0, nullptr);
  select({sentence(cd, 0)});
  choose("ab");
  EXPECT_EQ(storedWeights(sentence(cd, 0), 0), "1.000,0.000");
  EXPECT_EQ(sentence(cd, 0).asUtterance()->getGlobalParameter(GlobalParameter::kSpeedRatio), 1.0);
}

TEST_F(PresetSelectorTest, TypingANameSavesANewPresetOrRenamesTheMatchedOne) {
  const SpeechTrack kana = defaultTrack("kana", "three.voice", 1, 3);
  sentence(kana, 0).asUtterance()->setGlobalParameter(GlobalParameter::kC0Shift, 0.690776, nullptr);
  select({sentence(kana, 0)});
  type("loud");
  juce::var saved = juce::JSON::parse(presetFile());
  ASSERT_TRUE(saved.isArray());
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0]["speaker"].toString(), "kana");
  EXPECT_EQ(saved[0]["name"].toString(), "loud");
  EXPECT_TRUE(presetFile().loadFileAsString().contains("\"c0_shift\": 0.6908,"));
  EXPECT_EQ(saved[0]["style"].size(), 3);
  EXPECT_EQ(selector->getText(), "loud");
  // The sentence matches "loud" now: typing renames it.
  type("louder");
  saved = juce::JSON::parse(presetFile());
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0]["name"].toString(), "louder");
  // Typed while "Default" is shown: a new preset.
  const SpeechTrack plain = defaultTrack("kana", "three.voice", 1, 3);
  select({sentence(plain, 0)});
  ASSERT_EQ(selector->getText(), "Default");
  type("plain");
  saved = juce::JSON::parse(presetFile());
  ASSERT_EQ(saved.size(), 2);
  EXPECT_EQ(saved[1]["name"].toString(), "plain");
}

TEST_F(PresetSelectorTest, AnUnreadableFileKeepsItsContent) {
  ASSERT_TRUE(presetFile().replaceWithText("{ not json"));
  const SpeechTrack kana = defaultTrack("kana", "three.voice", 1, 3);
  sentence(kana, 0).asUtterance()->setGlobalParameter(GlobalParameter::kSpeedRatio, 1.3, nullptr);
  select({sentence(kana, 0)});
  EXPECT_FALSE(selector->isPresetFileWritable());
  type("lost");
  EXPECT_EQ(presetFile().loadFileAsString(), "{ not json");
  EXPECT_FALSE(items().contains("lost"));
}

}  // namespace
}  // namespace loquen::test

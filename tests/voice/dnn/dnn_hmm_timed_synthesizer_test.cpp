// The HMM-timed synthetic test voice (no duration network) built into a
// whole DNN synthesizer: its phonemes last what the HMM timing of its voice
// set gives them, checked against the generator's numpy reading of the
// duration rule, and its output holds exactly that many frames.
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "dnn_synthesizer_readers.h"
#include "foundation/config/configuration.h"
#include "label/label_fixture.h"
#include "label/label_templates.h"
#include "label/loquen_label_maker.h"
#include "support/test_support.h"
#include "synthesis/stages/parameter_containers.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/neural_voice.h"

namespace plloquen2::test {
namespace {

std::filesystem::path VoiceDir() { return BinaryDir() / "test-voice"; }

// The label lines of the 144-field layout, one per entry, as the
// generator's reference reads them.
std::string LabelLines(const AnalyzedLabel& label) {
  std::string lines;
  for (size_t i = 0; i < label.GetSize(); ++i) {
    lines += FillLabelTemplate(kLoquenJapaneseLabelTemplate, label.GetFields(i)) + "\n";
  }
  return lines;
}

// The state durations the generator computes for the label lines at a speed.
std::vector<double> ReferenceDurations(const std::filesystem::path& labels, const std::string& speed) {
  const auto generator = SourceDir() / "tools" / "test-voice" / "make_hmm_test_voice.py";
  const CommandResult result = RunCommand(PythonExecutable() + " " + ShellQuote(generator.string()) +
                                          " --durations " + ShellQuote(labels.string()) + " " + speed);
  if (result.exitCode != 0) throw std::runtime_error("make_hmm_test_voice.py failed: " + result.output);
  std::istringstream text(result.output);
  std::vector<double> values;
  for (double v; text >> v;) values.push_back(v);
  return values;
}

// The state lengths of a timing, state by state.
std::vector<double> StateLengths(ITimingInfoGetter& timing) {
  std::vector<double> lengths;
  for (uint64_t frame = 0; frame < 100000; ++frame) {
    const auto* info = timing.GetTimingInfo(frame);
    if (info == nullptr || !info->IsValid()) break;
    if (info->frameInState == 0) lengths.push_back(static_cast<double>(info->stateFrames));
  }
  return lengths;
}

// Output frames until the synthesizer reports the end.
uint64_t CountFrames(DnnSynthesizer& synthesizer) {
  return SpeakToTimingEnd(synthesizer, 50).size() / synthesizer.GetFramePeriod();
}

class HmmTimedSynthesizer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path file = VoiceDir() / "test_voice_hmm.voice";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the HMM-timed test voice was not built";
    ASSERT_TRUE(voice_.SetKeyFile((VoiceDir() / "voice.key").string()));
    ASSERT_EQ(voice_.Load(file.string(), {}).GetCode(), 0);
    // Where the engine's settings say the current phoneme stands.
    Configuration settings;
    settings.Set("SYNTHESIZER_LABEL_DELIMITERS_FOR_CURRENT_PHONEME", "-,+");
    ASSERT_TRUE(configuration_.Read(settings, voice_.GetLabelAnalyzer(), voice_.GetLabelKind()));
  }

  NeuralVoice voice_;
  SynthesisConfiguration configuration_;
};

TEST_F(HmmTimedSynthesizer, PhonemesLastWhatTheHmmTimingGivesAtEachSpeed) {
  PLLOQUEN2_REQUIRE_TOOL(PythonExecutable());
  StatusCode status;
  std::unique_ptr<DnnSynthesizer> synthesizer =
      MakeDnnSynthesizer(voice_.GetVoice(), voice_.GetLabelAnalyzer(), &voice_.GetHmmVoiceSets(),
                         &voice_.GetVocoder(), configuration_, status);
  ASSERT_NE(synthesizer, nullptr) << static_cast<int>(status.GetCode());

  StructuredText text;
  BuildJapaneseText(SourceDir() / "tests" / "voice" / "hmm_voice" / "fixtures" / "hare.words.txt", text);
  AnalyzedLabel label;
  ASSERT_EQ(LoquenLabelMaker(LABEL_CATEGORY_LOQUEN_JAPANESE, false).Make(text, 1, label).GetCode(), 0);
  TempDir dir;
  const std::filesystem::path labels = dir / "labels.txt";
  WriteFileBytes(labels, LabelLines(label));

  const struct {
    double ratio;
    const char* text;
  } speeds[] = {{1.0, "1"}, {1.5, "1.5"}, {0.5, "0.5"}};
  for (const auto& speed : speeds) {
    SCOPED_TRACE(speed.text);
    synthesizer->SetSpeedRatio(speed.ratio);
    // Closing forgets the label: every run takes it again.
    ASSERT_TRUE(synthesizer->SetLabel(label, nullptr));
    ASSERT_TRUE(synthesizer->Open());
    const std::vector<double> expected = ReferenceDurations(labels, speed.text);
    ASSERT_EQ(expected.size(), voice_.GetVoice().numStates * label.GetSize());
    EXPECT_EQ(StateLengths(*synthesizer->GetBaseTiming()), expected);
    EXPECT_EQ(static_cast<double>(CountFrames(*synthesizer)), std::accumulate(expected.begin(), expected.end(), 0.0));
    synthesizer->Close();
  }
}

// The voice's timing gaps and reproducibility act through the realigned
// timing, which this voice set does not have: left at their defaults they are
// not applied, so the voice builds; set, they are applied and refused.
TEST_F(HmmTimedSynthesizer, TimingSettingsAreAppliedOnlyWhenTheVoiceSetsThem) {
  DnnVoice& dnn = voice_.GetVoice();
  struct Case {
    const char* what;
    std::vector<std::string> gaps;
    double reproducibility;
    bool styleForDuration;
    uint8_t status;
  };
  const Case cases[] = {
      {"defaults", {}, 1.0, false, 0},
      {"durations weighted by the default emotion weights", {}, 1.0, true, 0},
      {"reproducibility 0.9", {}, 0.9, false, 5},
      {"basic timing gaps", {"sil:1"}, 1.0, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dnn.basicTimingGaps = c.gaps;
    dnn.timingReproducibility = c.reproducibility;
    dnn.useStyleForDuration = c.styleForDuration;
    StatusCode status;
    const auto synthesizer = MakeDnnSynthesizer(dnn, voice_.GetLabelAnalyzer(), &voice_.GetHmmVoiceSets(),
                                                &voice_.GetVocoder(), configuration_, status);
    EXPECT_EQ(status.GetCode(), c.status);
    EXPECT_EQ(synthesizer != nullptr, c.status == 0);
  }
}

TEST_F(HmmTimedSynthesizer, IsRefusedWithoutItsHmmVoiceSets) {
  StatusCode status;
  EXPECT_EQ(MakeDnnSynthesizer(voice_.GetVoice(), voice_.GetLabelAnalyzer(), configuration_, status), nullptr);
  EXPECT_EQ(status.GetCode(), 5);
  HmmVoiceSetManager empty;
  EXPECT_EQ(MakeDnnSynthesizer(voice_.GetVoice(), voice_.GetLabelAnalyzer(), &empty, nullptr, configuration_, status),
            nullptr);
  EXPECT_EQ(status.GetCode(), 5);
}

}  // namespace
}  // namespace plloquen2::test

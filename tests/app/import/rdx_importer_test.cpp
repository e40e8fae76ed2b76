// The import of generated foreign files into a Japanese track on the test
// voice: texts, starts, parameters, analysis, durations and curves as the
// real engine analyses and times the sentences.

#include <gtest/gtest.h>

#include <cmath>

#include "app/import/import_fixture.h"
#include "data/text_analyzer.h"
#include "plml/plml_utilities.h"

namespace loquen::test {
namespace {

using ImportTest = ImportFixture;

TEST_F(ImportTest, OneSpeechGroupImportsAtOnceWithTextsStartsAndParameters) {
  importFixture("one_group.rdx");
  EXPECT_EQ(importer.getSelectorWindow(), nullptr);
  ASSERT_EQ(track.getNumClips(), 2);
  const auto first = sentenceWithText(u8("今日は。"));
  const auto second = sentenceWithText(u8("二つ目の文です。"));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->getStartTime(), 40'500'000);  // "0:00:01.5"
  EXPECT_EQ(second->getStartTime(), 0);          // "12.5" has no colon
  // "Speed" 10, "Volume" 80 dB, "Tone" 12, "Alpha" 0 clamp; "LogF0Scale" 1.5 fits.
  EXPECT_DOUBLE_EQ(first->getGlobalParameter(GlobalParameter::kSpeedRatio), 5.0);
  EXPECT_DOUBLE_EQ(first->getGlobalParameter(GlobalParameter::kC0Shift), 8.0);
  EXPECT_NEAR(first->getGlobalParameter(GlobalParameter::kLogF0Shift), 0.346574, 1e-6);
  EXPECT_DOUBLE_EQ(first->getGlobalParameter(GlobalParameter::kAlphaShift), -1.0);
  EXPECT_DOUBLE_EQ(first->getGlobalParameter(GlobalParameter::kLogF0Scale), 1.5);
  // A unit without "Direction" keeps what the insertion gave (a first
  // sentence of a track: the defaults).
  const juce::ValueTree otherTree = addSpeechTrack(processor, "Other", {});
  const SpeechTrack other(DataNode::fromTree(&processor, otherTree, ids::Track, &processor.getProjectLock()));
  const Utterance plain = other.appendNewUtterance(nullptr);
  for (int id : {GlobalParameter::kSpeedRatio, GlobalParameter::kC0Shift, GlobalParameter::kLogF0Shift,
                 GlobalParameter::kAlphaShift, GlobalParameter::kLogF0Scale, GlobalParameter::kHuskyShift}) {
    EXPECT_EQ(second->getGlobalParameter(id), plain.getGlobalParameter(id)) << id;
  }
  // The decoded words reach the project's markup; a unit without Metadata
  // keeps the analysis of its text.
  EXPECT_TRUE(first->getAnalysedData().contains(u8("キョウ"))) << first->getAnalysedData();
  EXPECT_EQ(second->getAnalysedData(), track.getTextAnalyzer()->analyze(u8("二つ目の文です。"), {}));
}

TEST_F(ImportTest, TheImportIsOneStepThatUndoRemovesAndASecondImportAddsASecondSet) {
  importFixture("one_group.rdx");
  ASSERT_EQ(track.getNumClips(), 2);
  EXPECT_EQ(undo().getUndoDescription(), "Import RDX/RDXT File");
  importFixture("one_group.rdx");
  EXPECT_EQ(track.getNumClips(), 4);
  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(track.getNumClips(), 2);
  ASSERT_TRUE(undo().undo());
  EXPECT_EQ(track.getNumClips(), 0);
}

TEST_F(ImportTest, UnreadableFilesImportNothingAndEmptyTheImporter) {
  ASSERT_TRUE(importer.loadFile(rdxFixture("one_group.rdx")));
  for (const char* name : {"volume_abc.rdx", "start_xy.rdx", "missing_units.rdx", "deep.rdx", "entities.rdx",
                           "utf16_odd.rdx", "does_not_exist.rdx"}) {
    EXPECT_FALSE(importer.loadFile(rdxFixture(name))) << name;
  }
  EXPECT_TRUE(importer.getSpeechTracks().empty());
  importer.importInto(track, &undo(), nullptr, track.getTextAnalyzer());
  EXPECT_EQ(track.getNumClips(), 0);
  EXPECT_EQ(importer.importGroup(0, track, &undo(), track.getTextAnalyzer()), false);
  EXPECT_EQ(track.getNumClips(), 0);
}

TEST_F(ImportTest, TrackFilesAndRejectedMetadataReadLikeProjectFiles) {
  importFixture("track.rdxt");
  ASSERT_EQ(track.getNumClips(), 5);
  // "Edited" wins over "Base" when the analyser reads it; otherwise, as
  // for the rejected Metadata, the text's own analysis stays.
  TextAnalyzer& analyser = *track.getTextAnalyzer();
  const auto expectMarkup = [&](const char* text, const juce::String& taggedText) {
    const auto sentence = sentenceWithText(text);
    ASSERT_TRUE(sentence) << text;
    const juce::String analysed = analyser.analyze(taggedText, {});
    EXPECT_EQ(sentence->getAnalysedData(), analysed.isNotEmpty() ? analysed : analyser.analyze(text, {})) << text;
    EXPECT_FALSE(sentence->getAnalysedData().isEmpty()) << text;
  };
  const juce::String edited = u8("<acoustic_phrase><word chain=\"0\" hl=\"HL\">飴</word>\n</acoustic_phrase>\n");
  expectMarkup("both", edited);
  expectMarkup("edited", edited);
  expectMarkup("bad metadata wins", {});
  expectMarkup("no form", {});
}

TEST_F(ImportTest, PhonemeSpeedsLengthenTheirPhonemesAndUnsetOnesStayUnedited) {
  importFixture("one_group.rdx");
  const auto first = sentenceWithText(u8("今日は。"));
  ASSERT_TRUE(first);
  const std::vector<int64_t> original = first->getOriginalPhonemeDurations();
  const std::vector<int64_t> edited = first->getEditedPhonemeDurations();
  ASSERT_GE(original.size(), 3u);
  // Record speeds: sil unset, "ky" 0.05, "o" 0, then unset: only index 1.
  ASSERT_GE(edited.size(), 2u);
  EXPECT_NEAR(static_cast<double>(edited[1] - original[1]) / 27e6, 0.05, 0.0006);
  for (size_t i = 0; i < edited.size(); ++i) {
    if (i != 1) EXPECT_EQ(edited[i], kUnsetTicks) << i;
  }
}

TEST_F(ImportTest, VolumesAndPitchesChangeTheCurvesOnlyOverTheirPhonemes) {
  importFixture("one_group.rdx");
  const auto first = sentenceWithText(u8("今日は。"));
  const auto second = sentenceWithText(u8("二つ目の文です。"));
  ASSERT_TRUE(first && second);
  const std::vector<double> volume = first->getParameterValues(CurveKind::kVolume);
  const std::vector<double> pitch = first->getParameterValues(CurveKind::kPitch);
  const auto isSet = [](const std::vector<double>& curve) {
    for (double v : curve)
      if (std::isfinite(v)) return true;
    return false;
  };
  EXPECT_TRUE(isSet(volume));
  EXPECT_TRUE(isSet(pitch));
  // The leading "sil" has no value: its frames stay unedited.
  ASSERT_FALSE(volume.empty());
  EXPECT_TRUE(std::isnan(volume.front()));
  // A unit without "Phonemes" gets no curves.
  EXPECT_FALSE(isSet(second->getParameterValues(CurveKind::kVolume)));
  EXPECT_FALSE(isSet(second->getParameterValues(CurveKind::kPitch)));
  EXPECT_TRUE(second->getEditedPhonemeDurations().empty() ||
              std::all_of(second->getEditedPhonemeDurations().begin(), second->getEditedPhonemeDurations().end(),
                          [](int64_t d) { return d == kUnsetTicks; }));
}

}  // namespace
}  // namespace loquen::test

// Clip properties of both kinds, the clip dispatch, duration and end texts
// and the export file names.

#include <gtest/gtest.h>

#include "data/audio_clip.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "project_fixture.h"

namespace loquen::test {
namespace {

class ClipPropertiesTest : public ::testing::Test {
 protected:
  // Sentence i gets the text "s" + i and starts at i + 1 seconds. Sentence 2, used for the export
  // names, is therefore "s2" at 3.000.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      project.sentences[i].setProperty(ids::text, "s" + juce::String(i), nullptr);
      project.sentences[i].setProperty(ids::start, juce::String(i + 1) + ".000", nullptr);
    }
    project.speech.setProperty(ids::name, "Narration", nullptr);
  }
  Utterance sentence(int index) { return Utterance(project.node(project.sentences[index])); }
  // Stores the length as one value in seconds. Nine decimals resolve a nanosecond, finer than a
  // tick of about 37 ns, so lengths one tick apart remain distinct.
  void setDurationTicks(int index, int64_t ticks) {
    project.sentences[index]
        .getOrCreateChildWithName(ids::PhonemeOriginalDuration, nullptr)
        .setProperty(ids::values, juce::String(static_cast<double>(ticks) / 27e6, 9), nullptr);
  }

  SmallProject project;
};

TEST_F(ClipPropertiesTest, PropertiesAndTheirSetters) {
  const Utterance first = sentence(0);
  EXPECT_FALSE(first.isDisabled());
  juce::UndoManager undo;
  first.setDisabled(true, &undo);
  first.setComment("note", &undo);
  EXPECT_TRUE(first.isDisabled());
  EXPECT_EQ(first.getComment(), "note");
  first.setDisabled(false, &undo);
  EXPECT_TRUE(project.sentences[0].hasProperty(ids::disable)) << "the flag is never removed";
  // Starts a new step so that the undo below brings back the comment alone and not the earlier
  // changes.
  undo.beginNewTransaction();
  first.setComment("", &undo);
  EXPECT_FALSE(project.sentences[0].hasProperty(ids::comment));
  undo.undo();
  EXPECT_EQ(first.getComment(), "note");
  EXPECT_EQ(first.getStartText(), "1.000");
  project.sentences[0].setProperty(ids::export_name, "%s", nullptr);
  EXPECT_EQ(first.getExportName(), "%s");
}

TEST_F(ClipPropertiesTest, DispatchOnTheKind) {
  const Clip sentenceClip = Clip::fromNode(project.node(project.sentences[1]));
  const Clip audioClip = Clip::fromNode(project.node(project.audioClip));
  const Clip empty;
  // "2.000" from SetUp, times 27,000,000.
  EXPECT_EQ(sentenceClip.getStartTime(), 54'000'000);
  EXPECT_EQ(audioClip.getStartTime(), 40'500'000);
  EXPECT_EQ(empty.getStartTime(), 0);
  EXPECT_TRUE(sentenceClip.getTrack().getTree() == project.speech);
  EXPECT_TRUE(audioClip.getTrack().getTree() == project.audio);
  EXPECT_TRUE(empty.getTrack().isNull());
  // A clip of no kind is not reported as empty, although its start is 0 and it has no track.
  EXPECT_FALSE(empty.isEmpty());
  EXPECT_TRUE(audioClip.isEmpty()) << "no duration";
  // The clip wrapper was made before this change and still sees it, because it reads the tree on
  // each call.
  project.audioClip.setProperty(ids::duration, "2.5", nullptr);
  EXPECT_FALSE(audioClip.isEmpty());
  EXPECT_EQ(audioClip.getDuration(), 67'500'000);
  EXPECT_DOUBLE_EQ(audioClip.getDurationSeconds(), 2.5);
  EXPECT_FALSE(empty.getAudio(0, 10, true).has_value());
  EXPECT_FALSE(empty.createPortableTree().isValid());
}

TEST_F(ClipPropertiesTest, DurationAndEndTexts) {
  const Clip clip = Clip::fromNode(project.node(project.sentences[1]));
  // A length of 0 is shown as blank, while the end is still given and equals the start.
  EXPECT_EQ(clip.getDurationText(), "") << "duration 0";
  EXPECT_EQ(clip.getEndTimeText(), "2.000");
  // 40,500,000 ticks are 1.5 s, so the end is 2.0 + 1.5 = 3.5 s.
  setDurationTicks(1, 40'500'000);
  EXPECT_EQ(clip.getDurationText(), "1.500");
  EXPECT_EQ(clip.getEndTimeText(), "3.500");
  project.sentences[1].removeProperty(ids::start, nullptr);
  // The length is still stored, but without a start both texts are blank.
  EXPECT_EQ(clip.getDurationText(), "");
  EXPECT_EQ(clip.getEndTimeText(), "");
}

TEST_F(ClipPropertiesTest, ExportNames) {
  // Sentence 2 runs from 3 s for 1.5 s, which gives the 3000, 1500 and 4500 in the table.
  setDurationTicks(2, 40'500'000);
  // The position counts from 1, so index 2 gives 3. A width pads numbers just when it begins with
  // 0, and it shortens the track name. Slashes and colons in a track name become "_", but those
  // typed into the pattern stay. Incomplete or unknown codes are kept as written.
  const struct {
    const char* pattern;
    const char* trackName;
    const char* name;
  } cases[] = {
      {"", "Narration", "Narration_3"},
      {"%05u", "Narration", "00003"},
      {"%5u", "Narration", "3"},
      {"%3T", "Narration", "Nar"},
      {"%T", "a/b:c", "a_b_c"},
      {"%%", "Narration", "%%"},
      {"%05%", "Narration", "%05%"},
      {"%x%", "Narration", "%x%"},
      {"end%", "Narration", "end%"},
      {"end%04", "Narration", "end%04"},
      {"%t-%d-%e", "Narration", "3000-1500-4500"},
      {"%08e", "Narration", "00004500"},
      {"C:%s#,;@", "Narration", "C:s2"},
      {"sub/%s", "Narration", "sub/s2"},
  };
  for (const auto& c : cases) {
    project.speech.setProperty(ids::name, c.trackName, nullptr);
    project.sentences[2].setProperty(ids::export_name, c.pattern, nullptr);
    EXPECT_EQ(sentence(2).makeExportFileName(), c.name) << c.pattern;
  }
}

TEST_F(ClipPropertiesTest, ExportNameNumbers) {
  project.sentences[2].setProperty(ids::export_name, "%t", nullptr);
  // Start times are cut to whole milliseconds: 2.0456 s gives 2045 and 0.0004 s gives 0. A missing
  // start counts as 0.
  const struct {
    const char* start;
    const char* milliseconds;
  } starts[] = {{"12", "12000"}, {"1.5", "1500"}, {"0.0004", "0"}, {"", "0"}, {"-0.5", "-500"}, {"2.0456", "2045"}};
  for (const auto& s : starts) {
    if (*s.start == 0) {
      project.sentences[2].removeProperty(ids::start, nullptr);
    } else {
      project.sentences[2].setProperty(ids::start, s.start, nullptr);
    }
    EXPECT_EQ(sentence(2).makeExportFileName(), s.milliseconds) << s.start;
  }
  project.sentences[2].setProperty(ids::export_name, "%d", nullptr);
  // Lengths are rounded up, unlike starts. A millisecond is 27,000 ticks, so 27,001 ticks already
  // give 2 and a single tick gives 1.
  for (const auto& [ticks, milliseconds] : std::vector<std::pair<int64_t, const char*>>{
           {27'000, "1"}, {27'001, "2"}, {1, "1"}}) {
    setDurationTicks(2, ticks);
    EXPECT_EQ(sentence(2).makeExportFileName(), milliseconds) << ticks;
  }
  project.sentences[2].removeChild(project.sentences[2].getChildWithName(ids::PhonemeOriginalDuration), nullptr);
  // Zero at width 0 prints no digit, and the "|" is dropped from the name, so nothing is left.
  project.sentences[2].setProperty(ids::export_name, "%00d|", nullptr);
  EXPECT_EQ(sentence(2).makeExportFileName(), "") << "zero width and a duration of 0";
  // The width counts digits without the sign: -5 ms becomes "-0005".
  project.sentences[2].setProperty(ids::export_name, "%04t", nullptr);
  project.sentences[2].setProperty(ids::start, "-0.005", nullptr);
  EXPECT_EQ(sentence(2).makeExportFileName(), "-0005");
  // The default pattern comes from the settings; a sentence outside any
  // track has position 0 and no track name.
  project.processor.getPluginData();
  juce::ValueTree loose(ids::Utterance);
  // The default pattern yields track name, "_" and position; with no track that is an empty name
  // and 0.
  EXPECT_EQ(Utterance(project.node(loose)).makeExportFileName(), "_0");
}

}  // namespace
}  // namespace loquen::test

// Style weights by name, from the clipboard container and from text, and
// the readers of one style waypoint.

#include <gtest/gtest.h>

#include "data/speech_track.h"
#include "data/style_waypoint.h"
#include "voice_fixture.h"

namespace loquen::test {
namespace {

TEST(StyleWeightsTest, MapsGivenNamesOntoTheVoicesStyleOrder) {
  SmallProject project;
  giveVoiceStyles(project, juce::StringArray("A", "B", "C"));
  const SpeechTrack track(project.node(project.speech));
  // Entry i of the result is the index in the voice's list of the given name i. A single name
  // without a match takes the one style left over; two such names would be ambiguous, so the
  // result is empty, as it is when the counts differ.
  const struct {
    juce::StringArray names;
    std::vector<int> order;
  } cases[] = {
      {juce::StringArray("C", "A", "B"), {2, 0, 1}},
      {juce::StringArray("A", "X", "C"), {0, 1, 2}},  // X takes the unclaimed B
      {juce::StringArray("X", "B", "A"), {2, 1, 0}},
      {juce::StringArray("A", "A", "C"), {0, 1, 2}},  // the second A counts as unmatched
      {juce::StringArray("A", "X", "Y"), {}},
      {juce::StringArray("A", "B"), {}},
      {juce::StringArray("a", "b", "c"), {}},  // exact text
  };
  for (const auto& c : cases) EXPECT_EQ(track.mapStyleWeightsByName(c.names), c.order) << c.names.joinIntoString(",");
  // The same track handle sees the change, because the voice's styles are looked up at each call.
  project.processor.setSpeakers({});
  EXPECT_TRUE(track.mapStyleWeightsByName(juce::StringArray("A", "B", "C")).empty()) << "voice not listed";
}

TEST(StyleWeightsTest, ReadsTheClipboardContainerInTheTracksOrder) {
  SmallProject project;
  giveVoiceStyles(project, juce::StringArray("A", "B", "C"));
  const SpeechTrack track(project.node(project.speech));
  const auto container = [](const char* names, const char* values) {
    juce::ValueTree tree(ids::StyleContainer);
    tree.setProperty(ids::style_names, names, nullptr);
    // A null value list builds a container without a Value child.
    if (values != nullptr) {
      juce::ValueTree value(ids::Value);
      value.setProperty(ids::pos, 0, nullptr);
      value.setProperty(ids::value, values, nullptr);
      tree.appendChild(value, nullptr);
    }
    return tree;
  };
  // The weights arrive in the container's order and leave in the voice's: C 0.2, A 0.3, B 0.5
  // become 0.3, 0.5, 0.2 for A, B, C.
  EXPECT_EQ(track.getStyleWeightsFromClipboardTree(container("C,A,B", "0.200,0.300,0.500")),
            (std::vector<double>{0.3, 0.5, 0.2}));
  // X takes the unclaimed B, so its 0.2 lands in the second place.
  EXPECT_EQ(track.getStyleWeightsFromClipboardTree(container("A,X,C", "0.1,0.2,0.7")),
            (std::vector<double>{0.1, 0.2, 0.7}));
  EXPECT_EQ(track.getStyleWeightsFromClipboardTree(container("A,B,C", "0.5,x,0.5")),
            (std::vector<double>{0.5, 0.0, 0.5})) << "text that is no number reads 0";
  EXPECT_TRUE(track.getStyleWeightsFromClipboardTree(container("A,B,C", nullptr)).empty()) << "no Value child";
  EXPECT_TRUE(track.getStyleWeightsFromClipboardTree(container("A,B,C", "0.5,0.5")).empty()) << "count differs";
  // A quoted "," does not split a name.
  giveVoiceStyles(project, juce::StringArray("\"x,y\"", "B"));
  // The quotes stay part of the name, which is why the voice's style is listed with them too.
  EXPECT_EQ(track.getStyleWeightsFromClipboardTree(container("B,\"x,y\"", "0.25,0.75")),
            (std::vector<double>{0.75, 0.25}));
  juce::ValueTree other(ids::Clips);
  // A tree of another type than StyleContainer gives no weights.
  EXPECT_TRUE(track.getStyleWeightsFromClipboardTree(other).empty());
}

TEST(StyleWeightsTest, TabTextCountsAgainstTheDefaultWeights) {
  SmallProject project;
  // Two default weights mean that a text of exactly two fields is accepted.
  project.processor.defaultStyleWeights = {0.5, 0.5};
  const SpeechTrack track(project.node(project.speech));
  EXPECT_EQ(track.parseStyleWeights("0.25\t0.75"), (std::vector<double>{0.25, 0.75}));
  EXPECT_TRUE(track.parseStyleWeights("0.2\t0.3\t0.5").empty());
  // The tab inside the quotes does not split, leaving two fields; the first is no number and reads
  // 0.
  EXPECT_EQ(track.parseStyleWeights("\"a\tb\"\t1"), (std::vector<double>{0.0, 1.0}));
}

TEST(StyleWeightsTest, WaypointReaders) {
  SmallProject project;
  // The handle is made once and reads the node at each call, so it follows the property changes
  // below.
  StyleWaypoint waypoint(project.node(project.waypoint));
  // An empty field, a leading space or a leading plus sign voids the whole list, while a trailing
  // comma is ignored. Characters after a valid number are dropped, so 1e-1x reads 0.1.
  const struct {
    const char* value;
    std::vector<double> weights;
  } values[] = {{"0.250,0.750", {0.25, 0.75}}, {"0.250,,0.750", {}}, {"0.250,", {0.25}}, {"", {}},
                {" 0.5", {}},                  {"+0.5", {}},           {"1e-1x,2", {0.1, 2.0}}};
  for (const auto& v : values) {
    project.waypoint.setProperty(ids::value, v.value, nullptr);
    EXPECT_EQ(waypoint.getValues(), v.weights) << v.value;
    EXPECT_EQ(waypoint.getNumValues(), static_cast<int>(v.weights.size())) << v.value;
  }
  project.waypoint.setProperty(ids::value, "1,3", nullptr);
  EXPECT_EQ(waypoint.getNormalizedValues(), (std::vector<double>{0.25, 0.75}));
  project.waypoint.setProperty(ids::value, "0,0,0,0", nullptr);
  // Weights that add up to 0 cannot be divided by their sum, so each style gets an equal share,
  // here 1/4.
  EXPECT_EQ(waypoint.getNormalizedValues(), (std::vector<double>(4, 0.25)));

  // Position 1.5 over ten states 100, 200, ..., 1000.
  project.sentences[0].getOrCreateChildWithName(ids::SynthesisData, nullptr).setProperty(ids::data, "<plml/>", nullptr);
  for (int s = 1; s <= 10; ++s) project.processor.stateEnds.push_back(100 * s);
  // Position 1.5 is the first phoneme, 500, plus half of the second, 250, giving 750. A position
  // past the last phoneme is returned as stored, while its time stops at the last state end; a
  // negative one reads 0 in both. Numbers and text are both accepted.
  const struct {
    juce::var pos;
    double position;
    int64_t time;
  } times[] = {{"1.500", 1.5, 750}, {2, 2.0, 1000}, {"7", 7.0, 1000}, {-1, 0.0, 0}, {0, 0.0, 0}, {"0.000", 0.0, 0},
               {"0.1", 0.1, 50}};
  for (const auto& t : times) {
    project.waypoint.setProperty(ids::pos, t.pos, nullptr);
    EXPECT_DOUBLE_EQ(waypoint.getPosition(), t.position) << t.pos.toString();
    EXPECT_EQ(waypoint.getTime(), t.time) << t.pos.toString();
  }
  // Outside a sentence: position and time 0.
  juce::ValueTree loose(ids::Value);
  loose.setProperty(ids::pos, "1.5", nullptr);
  // The stored 1.5 is not returned, since without a sentence there are no phonemes for it to refer
  // to.
  EXPECT_EQ(StyleWaypoint(project.node(loose)).getPosition(), 0.0);
  EXPECT_EQ(StyleWaypoint(project.node(loose)).getTime(), 0);
}

}  // namespace
}  // namespace loquen::test

// The project layout as the tree holds it, checked from its XML text by
// xmllint, and the two time conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "project_fixture.h"
#include "support/test_support.h"

namespace loquen::test {
namespace {

using plloquen2::test::RunCommand;
using plloquen2::test::ShellQuote;

// Runs one XPath query through xmllint and returns what it prints. Error messages go to /dev/null
// and the exit code is not looked at, so a query that fails shows up as text that differs from the
// expected value.
std::string xpath(const juce::File& file, const std::string& expression) {
  // Both arguments pass through a shell, and the expressions hold brackets, stars and parentheses
  // that it would otherwise interpret, hence the quoting.
  const auto result = RunCommand("xmllint --xpath " + ShellQuote(expression) + " " +
                                 ShellQuote(file.getFullPathName().toStdString()) + " 2>/dev/null");
  // The line ends xmllint prints after a result are cut so that the callers can compare whole
  // strings.
  std::string output = result.output;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

TEST(ProjectTreeTest, ATreeBuiltThroughTheHandlesHasTheFixedLayout) {
  PLLOQUEN2_REQUIRE_TOOL("xmllint");
  SmallProject project;
  juce::ValueTree data(ids::SynthesisData);
  // The markup has no attributes, which the property check at the end of this test relies on: text
  // such as ' phoneme=' inside this value would be taken for a property name there.
  data.setProperty(ids::data, "<plml><acoustic_phrase><word>a</word></acoustic_phrase></plml>", nullptr);
  project.sentences[0].appendChild(data, nullptr);
  juce::ValueTree speed(ids::SpeedRatio);
  speed.setProperty(ids::value, "1.200000", nullptr);
  project.sentences[0].appendChild(speed, nullptr);
  // Everything the handles read back is where the layout puts it.
  const SpeechTrack track = Track(project.processor.getPluginData().getTrack(0)).asSpeechTrack();
  const Utterance first = track.getUtterance(0);
  ASSERT_EQ(first.getAnalysedData(), data[ids::data].toString());
  ASSERT_DOUBLE_EQ(first.getGlobalParameter(GlobalParameter::kSpeedRatio), 1.2);

  const juce::File file = juce::File::createTempFile(".xml");
  ASSERT_TRUE(file.replaceWithText(project.processor.getProjectHolder().toXmlString()));
  EXPECT_EQ(xpath(file, "string(/ValueTree/PLLoquen/@format_version)"), "7");
  EXPECT_EQ(xpath(file, "string(/ValueTree/PLLoquen/@editor_version)"), "1.3.10.0");
  EXPECT_EQ(xpath(file, "count(/ValueTree/*)"), "1");
  EXPECT_EQ(xpath(file, "count(/ValueTree/PLLoquen/Tracks/Track/Clips/Utterance)"), "3");
  // The markup is stored as an attribute value, so it is escaped in the file; string() returns it
  // unescaped and equal to the text set above.
  EXPECT_EQ(xpath(file, "string(/ValueTree/PLLoquen/Tracks/Track/Clips/Utterance[1]/SynthesisData/@data)"),
            "<plml><acoustic_phrase><word>a</word></acoustic_phrase></plml>");
  EXPECT_EQ(xpath(file, "string(/ValueTree/PLLoquen/Tracks/Track/Voice/@speaker)"), "kana");
  EXPECT_EQ(xpath(file, "string(/ValueTree/PLLoquen/Tracks/AudioTrack/Clips/AudioClip/@start)"), "1.500");
  EXPECT_EQ(xpath(file, "count(/ValueTree/PLLoquen/Tracks/Track/Clips/Utterance[1]/FrameStyle/Value)"), "1");

  // No node type or property outside the lists it belongs to.
  const std::set<std::string> nodeTypes = {"ValueTree", "PLLoquen", "Tracks", "Track", "AudioTrack", "Voice",
                                           "Clips", "Utterance", "AudioClip", "SynthesisData", "SpeedRatio",
                                           "FrameStyle", "Value"};
  const std::set<std::string> properties = {"format_version", "editor_version", "name", "lang", "speaker",
                                            "version", "text", "data", "value", "pos", "path", "start"};
  // The query prints each node with its whole subtree, so nested nodes turn up several times,
  // which does no harm to a check for membership.
  std::string names = xpath(file, "//*");
  // A letter or underscore has to follow the '<', which leaves out closing tags. The markup in the
  // data attribute is escaped and holds no '<' to match.
  std::regex element("<([A-Za-z_]+)");
  // The iterator keeps pointers into the searched string and to the expression, so both are named
  // variables that outlive the loop.
  for (auto it = std::sregex_iterator(names.begin(), names.end(), element); it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(nodeTypes.count((*it)[1])) << (*it)[1];
  }
  const std::string attributes = xpath(file, "//@*");
  std::regex attribute(" ([A-Za-z_]+)=");
  for (auto it = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(properties.count((*it)[1])) << (*it)[1];
  }
  file.deleteFile();
}

// juce::Identifier pools its text: two identifiers made from equal text share one address, and
// comparing them compares addresses. Case counts, so Value and value are two different
// identifiers.
TEST(ProjectTreeTest, IdentifiersOfEqualTextAreInterchangeable) {
  EXPECT_EQ(ids::Value, juce::Identifier("Value"));
  EXPECT_NE(ids::Value, ids::value);
  EXPECT_EQ(ids::Value.getCharPointer().getAddress(), juce::Identifier("Value").getCharPointer().getAddress());
}

TEST(TicksTest, SecondsToTicksAndBack) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // One second is 27,000,000 ticks, so 0.0005 s gives 13,500. Infinities saturate at the ends of
  // int64_t and NaN becomes 0.
  struct {
    double seconds;
    int64_t ticks;
  } toTicks[] = {{0.0, 0},
                 {0.0005, 13'500},
                 {1.5, 40'500'000},
                 {-1.0, -27'000'000},
                 {1.0 / 54'000'000.0, 1},  // half a tick rounds up
                 {inf, std::numeric_limits<int64_t>::max()},
                 {-inf, std::numeric_limits<int64_t>::min()},
                 {std::nan(""), 0}};
  for (const auto& c : toTicks) EXPECT_EQ(secondsToTicks(c.seconds), c.ticks) << c.seconds;

  // Formatting cuts towards zero to whole milliseconds of 27,000 ticks: 26,999 ticks give 0.000,
  // and -40,499,999 ticks are -1499.99 ms and give -1.499. The smallest int64_t has no positive
  // counterpart, so it checks that the sign is handled without overflow.
  struct {
    int64_t ticks;
    const char* text;
  } toText[] = {{0, "0.000"},
                {13'500, "0.000"},
                {27'000, "0.001"},
                {26'999, "0.000"},
                {27'000'000, "1.000"},
                {40'500'000, "1.500"},
                {-27'000'000, "-1.000"},
                {-40'499'999, "-1.499"},
                {97'200'000'000, "3600.000"},
                {std::numeric_limits<int64_t>::max(), "341606371735.362"},
                {std::numeric_limits<int64_t>::min(), "-341606371735.362"}};
  for (const auto& c : toText) EXPECT_EQ(formatTicksAsSeconds(c.ticks), c.text) << c.ticks;
  // Written and read again, a start keeps its value.
  EXPECT_EQ(secondsToTicks(formatTicksAsSeconds(40'500'000).getDoubleValue()), 40'500'000);
}

}  // namespace
}  // namespace loquen::test

// loquen-project-xml: a saved project printed as XML that xmllint reads,
// with the sentences' texts and starts as saved; a file that is no project
// prints nothing and fails.

#include <gtest/gtest.h>

#include "app/processor/processor_fixture.h"
#include "app/support/app_test_support.h"
#include "support/test_support.h"

#ifndef PLLOQUEN2_PROJECT_XML
#define PLLOQUEN2_PROJECT_XML ""  // not built here: the test skips
#endif

namespace loquen {
namespace {

using plloquen2::test::RunCommand;
using plloquen2::test::ShellQuote;

// xmllint's answer without the line break it ends with.
std::string xpath(const juce::File& xml, const std::string& expression) {
  // Both arguments are quoted because XPath expressions hold parentheses that the shell would
  // otherwise interpret.
  std::string answer =
      RunCommand("xmllint --xpath " + ShellQuote(expression) + " " + ShellQuote(xml.getFullPathName().toStdString()))
          .output;
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

TEST(ProjectXmlTool, PrintsTheSavedTreeAsXml) {
  const juce::File tool(PLLOQUEN2_PROJECT_XML);
  if (!tool.existsAsFile()) GTEST_SKIP() << "build the target loquen-project-xml first";
  PLLOQUEN2_REQUIRE_TOOL("xmllint");
  const juce::File project = test::testHome().getChildFile("saved.plqprj");
  {
    // The processor lives only in this block, so it is gone before the tool opens the saved file.
    test::TestProcessor processor;
    juce::ValueTree root(ids::PLLoquen);
    root.setProperty(ids::format_version, ids::kFormatVersion, nullptr);
    juce::ValueTree tracks = test::makeTracks();
    juce::ValueTree sentence = tracks.getChild(0).getChildWithName(ids::Clips).getChild(0);
    // The text mixes Japanese with characters that XML must escape. xmllint undoes the escapes, so
    // the comparison below is with the plain text.
    sentence.setProperty(ids::text, juce::String::fromUTF8("二の一 <&\""), nullptr);
    // Kept as text with its trailing zeros; a start turned into a number on the way would print as
    // 62.5 and fail.
    sentence.setProperty(ids::start, "62.500", nullptr);
    root.appendChild(tracks, nullptr);
    ASSERT_TRUE(processor.loadProjectTree(root));
    ASSERT_TRUE(processor.saveProject(project));
  }
  const juce::File xml = test::testHome().getChildFile("saved.xml");
  const std::string command = ShellQuote(tool.getFullPathName().toStdString());
  ASSERT_EQ(RunCommand(command + " " + ShellQuote(project.getFullPathName().toStdString()) + " > " +
                       ShellQuote(xml.getFullPathName().toStdString()))
                .exitCode,
            0);
  // XPath's string() takes the first match in document order, which is the sentence changed above:
  // the first clip of the first track.
  EXPECT_EQ(xpath(xml, "string(//Utterance/@text)"), "二の一 <&\"");
  EXPECT_EQ(xpath(xml, "string(//Utterance/@start)"), "62.500");
  EXPECT_EQ(xpath(xml, "string(//AudioClip/@path)"), "/tmp/sound.wav");

  const juce::File notAProject = test::testHome().getChildFile("text.plqprj");
  // The root's name is right but the content is XML text and not a saved project, so a familiar
  // name alone must not be accepted.
  ASSERT_TRUE(notAProject.replaceWithText("<PLLoquen/>"));
  // Error messages are dropped, so the output checked below can only be what the tool printed as
  // its result.
  const auto refused = RunCommand(command + " " + ShellQuote(notAProject.getFullPathName().toStdString()) + " 2>/dev/null");
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_TRUE(refused.output.empty()) << refused.output;
}

}  // namespace
}  // namespace loquen

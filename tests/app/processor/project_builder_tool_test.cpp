// The benchmark projects' builder: the file it writes opens with every
// sentence at its start and with its text as written.

#include <gtest/gtest.h>

#include "app/processor/processor_fixture.h"
#include "app/support/app_test_support.h"
#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/utterance.h"

#ifndef PLLOQUEN2_PROJECT_BUILDER
#define PLLOQUEN2_PROJECT_BUILDER ""  // not built here: the test skips
#endif

namespace loquen {
namespace {

TEST(ProjectBuilderTool, SentencesOpenThreeSecondsApartWithTheirTexts) {
  const juce::File tool(PLLOQUEN2_PROJECT_BUILDER);
  if (!tool.existsAsFile()) GTEST_SKIP() << "build the target loquen-project-builder first";
  const juce::File out = test::testHome().getChildFile("built.plqprj");
  juce::ChildProcess builder;
  ASSERT_TRUE(builder.start(juce::StringArray{tool.getFullPathName(), out.getFullPathName(), "3"}));
  const juce::String output = builder.readAllProcessOutput();
  ASSERT_TRUE(builder.waitForProcessToFinish(60000));
  ASSERT_EQ(builder.getExitCode(), 0u) << output;

  test::TestProcessor processor;
  ASSERT_TRUE(processor.openProject(out));
  const juce::ScopedLock held(processor.getProjectLock());
  const SpeechTrack track = processor.getPluginData().getTrack(0).asSpeechTrack();
  ASSERT_TRUE(track.isValid());
  ASSERT_EQ(track.getNumClips(), 3);
  for (int i = 0; i < 3; ++i) {
    const Utterance sentence = track.getUtterance(i);
    EXPECT_EQ(sentence.getStartTime(), i * 3 * kTicksPerSecond) << i;
    EXPECT_EQ(sentence.getText(), juce::String::fromUTF8("今日は晴れです。") + juce::String(i + 1)) << i;
  }
}

}  // namespace
}  // namespace loquen

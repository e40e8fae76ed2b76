// The clipboard's kinds through the headless backend: what a copy offers,
// what another program's copy takes away, and trees of the wrong kind.

#include <gtest/gtest.h>

#include "data/clipboard.h"
#include "data/project_tree.h"

namespace loquen::test {
namespace {

juce::ValueTree clipsTree() {
  juce::ValueTree clips(ids::Clips);
  juce::ValueTree sentence(ids::Utterance);
  sentence.setProperty(ids::text, "A & <B>", nullptr);
  clips.appendChild(sentence, nullptr);
  return clips;
}

TEST(ClipboardStoreTest, KindsComeAndGoWithTheTextThisProgramPut) {
  InMemoryClipboardBackend system;
  ClipboardOwnerHook hook(system);
  juce::CriticalSection lock;
  {
    ClipboardWriter writer(hook);
    writer.writeText("A\nB");
    writer.writeTree(clipsTree());
    writer.writeTree(juce::ValueTree(ids::Utterance));  // no kind for it
  }
  ClipboardReader reader(hook, &lock);
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(reader.readText(), "A\nB");
  EXPECT_TRUE(reader.readTree(1).isEquivalentTo(clipsTree()));
  EXPECT_FALSE(reader.readTree(2).isValid());
  EXPECT_FALSE(reader.readTree(7).isValid());
  EXPECT_TRUE(reader.readFormatText(1).startsWith("<?xml"));

  system.setText("another program");
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{0}));
  system.setText("A\nB");
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{0})) << "gone for good once replaced";

  // A style point copied alone: the system text is emptied, kind 2 offered.
  juce::ValueTree container(ids::StyleContainer);
  container.setProperty(ids::style_names, "normal,happy", nullptr);
  {
    ClipboardWriter writer(hook);
    writer.writeText({});
    writer.writeTree(container);
  }
  EXPECT_EQ(reader.getAvailableKinds(), (std::vector<int>{2}));
  EXPECT_FALSE(reader.readTree(1).isValid()) << "a StyleContainer is no kind 1";
  EXPECT_TRUE(reader.readTree(2).isEquivalentTo(container));
}

}  // namespace
}  // namespace loquen::test

// Where sentences lie and where new ones go, phoneme alignment, label
// lines and portable copies of clips.

#include <gtest/gtest.h>

#include <chrono>

#include "data/audio_clip.h"
#include "data/utterance.h"
#include "voice_fixture.h"

namespace loquen::test {
namespace {

class SentencePlacementTest : public ::testing::Test {
 protected:
  // Sentences on the speech track: a start in seconds for a sentence with
  // text, nullptr for an empty one, and a length in seconds.
  void layout(std::vector<std::pair<const char*, double>> sentences) {
    // The sentences the small project came with are removed, so indexes in a test count the
    // sentences of its own latest layout.
    juce::ValueTree clips = project.speech.getChildWithName(ids::Clips);
    clips.removeAllChildren(nullptr);
    trees.clear();
    for (const auto& [start, length] : sentences) {
      juce::ValueTree tree(ids::Utterance);
      // An empty sentence gets neither text nor start, and its length is ignored.
      if (start != nullptr) {
        tree.setProperty(ids::text, "x", nullptr);
        tree.setProperty(ids::start, start, nullptr);
        // The length is stored as the duration of a single phoneme, in seconds with three
        // decimals.
        tree.getOrCreateChildWithName(ids::PhonemeOriginalDuration, nullptr)
            .setProperty(ids::values, juce::String(length, 3), nullptr);
      }
      clips.appendChild(tree, nullptr);
      // A juce::ValueTree is a reference to a shared node, so the entry kept here and the child in
      // the track are the same sentence.
      trees.push_back(tree);
    }
  }
  Utterance sentence(size_t index) { return Utterance(project.node(trees[index])); }

  SmallProject project;
  std::vector<juce::ValueTree> trees;
};

// The recorded project length is 270,000,000 ticks, or 10 s. An empty sentence takes the start of
// the nearest earlier sentence with text, not its end: both gaps after the one at 2 s read
// 54,000,000, although it lasts until 3 s. Empty sentences at the end go to the project's end, and
// one before the first text goes to 0, as does a sentence outside a track.
TEST_F(SentencePlacementTest, EmptySentencesTakeTheirPlaceFromTheirNeighbours) {
  project.processor.recordLengths(270'000'000, 0);
  layout({{"2.000", 1.0}, {nullptr, 0}, {nullptr, 0}, {"5.000", 1.0}, {nullptr, 0}});
  EXPECT_EQ(sentence(0).getStartTime(), 54'000'000);
  EXPECT_EQ(sentence(1).getStartTime(), 54'000'000);
  EXPECT_EQ(sentence(2).getStartTime(), 54'000'000);
  EXPECT_EQ(sentence(4).getStartTime(), 270'000'000) << "the project's end";
  layout({{nullptr, 0}, {"5.000", 1.0}});
  EXPECT_EQ(sentence(0).getStartTime(), 0);
  juce::ValueTree loose(ids::Utterance);
  EXPECT_EQ(Utterance(project.node(loose)).getStartTime(), 0);
  // With a following start of "inf" the leading empty sentence reads the project's end instead of
  // 0.
  layout({{nullptr, 0}, {"inf", 1.0}});
  EXPECT_EQ(sentence(0).getStartTime(), 270'000'000);
}

TEST_F(SentencePlacementTest, AutomaticStarts) {
  // The sentence before runs from 27,000,000 to 54,000,000 ticks. With the next at 108,000,000, a
  // gap of 13,500,000 fits and gives 67,500,000; a gap of 81,000,000 would pass the next start, so
  // the result is the previous end without a gap. With the next at 40,500,000 the two overlap, and
  // the result is the middle of their starts, (27,000,000 + 40,500,000) / 2 = 33,750,000.
  const struct {
    const char* next;
    int64_t gap;
    int64_t start;
  } cases[] = {{"4.000", 13'500'000, 67'500'000}, {"4.000", 81'000'000, 54'000'000}, {"1.500", 0, 33'750'000}};
  for (const auto& c : cases) {
    layout({{"1.000", 1.0}, {nullptr, 0}, {c.next, 1.0}});
    project.processor.clipGapDuration = c.gap;
    EXPECT_EQ(sentence(1).computeAutoStartTime(), c.start) << c.next << " gap " << c.gap;
  }
  // Before the first non-empty sentence: 0; after the last: the recorded
  // speech end plus the gap; in an empty project: 0.
  project.processor.clipGapDuration = 13'500'000;
  // With nothing recorded the result is 0, so the gap set above is not added in an empty project.
  project.processor.recordLengths(0, 0);
  layout({{nullptr, 0}});
  EXPECT_EQ(sentence(0).computeAutoStartTime(), 0);
  project.processor.recordLengths(300'000'000, 135'000'000);
  layout({{nullptr, 0}, {"4.000", 1.0}});
  EXPECT_EQ(sentence(0).computeAutoStartTime(), 0);
  layout({{"4.000", 1.0}, {nullptr, 0}});
  // The second recorded value, 135,000,000, is the speech end; adding 13,500,000 gives
  // 148,500,000. The project length of 300,000,000 plays no part.
  EXPECT_EQ(sentence(1).computeAutoStartTime(), 148'500'000);
}

TEST_F(SentencePlacementTest, PhonemeAlignment) {
  const auto list = [](const char* text) { return juce::StringArray::fromTokens(text, " ", ""); };
  // The result has one entry per phoneme of the first list: its index in the second list, or -1
  // where it has no partner. Inserting "u" moves "i" from 2 to 3. When one "sil" could match
  // either end, as in the fourth case, the last one takes it.
  const struct {
    const char* from;
    const char* to;
    std::vector<int32_t> result;
  } cases[] = {{"sil a i sil", "sil a u i sil", {0, 1, 3, 4}},
               {"sil a i sil", "sil a sil", {0, 1, -1, 2}},
               {"sil a i sil", "sil a i sil", {0, 1, 2, 3}},
               {"sil k a sil", "sil", {-1, -1, -1, 0}},
               {"sil a sil", "", {-1, -1, -1}},
               {"", "sil a sil", {}}};
  for (const auto& c : cases) {
    EXPECT_EQ(LoquenDataImpl::UtteranceImplBase::alignPhonemeLists(
                  c.from[0] ? list(c.from) : juce::StringArray(), c.to[0] ? list(c.to) : juce::StringArray()),
              c.result)
        << c.from << " -> " << c.to;
  }
  const juce::String oldMarkup = "<plml><acoustic_phrase><word phoneme=\"a,i\">x</word></acoustic_phrase></plml>";
  const juce::String newMarkup = "<plml><acoustic_phrase><word phoneme=\"a,u,i\">x</word></acoustic_phrase></plml>";
  // The markup names just two phonemes, yet four entries come back, because a "sil" is counted at
  // each end. The result therefore equals that of the first case above.
  EXPECT_EQ(Utterance::alignPhonemes(oldMarkup, newMarkup), (std::vector<int32_t>{0, 1, 3, 4}));
}

TEST_F(SentencePlacementTest, LongAlignmentsStayWithinTheCellCap) {
  // 5,000 phonemes each way would need 25 M cells: the common first and
  // last phonemes are paired and the middle aligned on its own.
  juce::StringArray a("sil");
  juce::StringArray b("sil");
  for (int i = 0; i < 4'998; ++i) a.add("a" + juce::String(i % 7));
  // The lists differ at index 2,001 alone, since the leading "sil" shifts everything by one. Once
  // equal ends are paired off, a single phoneme against a single phoneme is left to align.
  for (int i = 0; i < 4'998; ++i) b.add(i == 2'000 ? juce::String("x") : "a" + juce::String(i % 7));
  a.add("sil");
  b.add("sil");
  const auto started = std::chrono::steady_clock::now();
  const auto result = LoquenDataImpl::UtteranceImplBase::alignPhonemeLists(a, b);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  ASSERT_EQ(result.size(), 5'000u);
  EXPECT_EQ(result[0], 0);
  EXPECT_EQ(result[1'999], 1'999);
  EXPECT_EQ(result[2'001], 2'001) << "the changed phoneme pairs with its replacement";
  EXPECT_EQ(result[4'999], 4'999);
  // Nothing in common at the ends and still too large: the middle maps
  // to -1.
  juce::StringArray c;
  juce::StringArray d;
  // No phoneme is shared, so nothing can be paired off at the ends and the 25 M cells remain.
  for (int i = 0; i < 5'000; ++i) {
    c.add("c");
    d.add("d");
  }
  const auto apart = LoquenDataImpl::UtteranceImplBase::alignPhonemeLists(c, d);
  ASSERT_EQ(apart.size(), 5'000u);
  EXPECT_EQ(apart[2'500], -1);
}

TEST_F(SentencePlacementTest, LabelLines) {
  layout({{"1.000", 0.3}});
  trees[0].getOrCreateChildWithName(ids::SynthesisData, nullptr)
      .setProperty(ids::data, "<plml><acoustic_phrase><word phoneme=\"a\">x</word></acoustic_phrase></plml>", nullptr);
  // Five state ends belong to each of the three phonemes sil, a and sil, and the fifth is the
  // phoneme's end. Label times are in units of 100 ns: 2,700,000 ticks are 0.1 s, or 1,000,000
  // units. The last end lies one tick after the one before, which is less than a unit, so the
  // final line has no length. Times count from the sentence's beginning, not from its start at 1
  // s.
  project.processor.stateEnds = {1, 2, 3, 4, 2'700'000, 1, 2, 3, 4, 8'100'000, 1, 2, 3, 4, 8'100'001};
  EXPECT_EQ(sentence(0).makeLabelText(), "0 1000000 sil\n1000000 3000000 a\n3000000 3000000 sil\n");
  // Ten state ends time two phonemes while the markup still gives three.
  project.processor.stateEnds.resize(10);
  EXPECT_EQ(sentence(0).makeLabelText(), "") << "phonemes and timing disagree";
}

TEST_F(SentencePlacementTest, PortableCopiesCarryWhatTheTrackGives) {
  giveVoiceStyles(project, juce::StringArray("A", "B"));
  // The sentence already holds a style list of its own; the copy has to replace it with the
  // voice's list rather than carry both.
  project.sentences[0].appendChild(juce::ValueTree(ids::StyleList).setProperty(ids::name, "old", nullptr), nullptr);
  const juce::ValueTree copy = Utterance(project.node(project.sentences[0])).createPortableTree();
  ASSERT_TRUE(copy.isValid());
  EXPECT_EQ(copy.getParent().isValid(), false);
  EXPECT_EQ(copy[ids::track_name].toString(), "Loqua1");
  EXPECT_EQ(copy[ids::lang].toString(), "ja_JP");
  EXPECT_EQ(copy[ids::text].toString(), "a");
  EXPECT_TRUE(copy.getChildWithName(ids::Voice).isEquivalentTo(project.speech.getChildWithName(ids::Voice)));
  EXPECT_TRUE(copy.getChildWithName(ids::FrameStyle).isEquivalentTo(project.sentences[0].getChildWithName(ids::FrameStyle)));
  // getChildWithName returns the first match, so a leftover second list would be seen just by
  // counting.
  int styleLists = 0;
  for (const auto& child : copy) styleLists += child.hasType(ids::StyleList) ? 1 : 0;
  EXPECT_EQ(styleLists, 1);
  const juce::ValueTree styles = copy.getChildWithName(ids::StyleList);
  ASSERT_EQ(styles.getNumChildren(), 2);
  EXPECT_EQ(styles.getChild(1)[ids::name].toString(), "B");
  EXPECT_FALSE(project.sentences[0].hasProperty(ids::track_name)) << "the project is untouched";

  // A voice the catalogue does not list: an empty "StyleList".
  project.processor.setSpeakers({});
  const juce::ValueTree unlisted = Utterance(project.node(project.sentences[1])).createPortableTree();
  EXPECT_EQ(unlisted.getChildWithName(ids::StyleList).getNumChildren(), 0);
  EXPECT_TRUE(unlisted.getChildWithName(ids::Voice).isValid());
  // Outside a track: no copy.
  juce::ValueTree loose(ids::Utterance);
  // Without a track there is no name, language or voice to add, and the result is an invalid tree.
  EXPECT_FALSE(Utterance(project.node(loose)).createPortableTree().isValid());

  // An audio clip copy only gains "track_name".
  const juce::ValueTree audio = Clip::fromNode(project.node(project.audioClip)).createPortableTree();
  EXPECT_EQ(audio[ids::track_name].toString(), "Audio1");
  EXPECT_FALSE(audio.hasProperty(ids::lang));
  // Voice and style list belong to copies of sentences; the audio clip's copy stays without
  // children.
  EXPECT_EQ(audio.getNumChildren(), 0);
  EXPECT_EQ(audio[ids::path].toString(), "/tmp/a.wav");
}

}  // namespace
}  // namespace loquen::test

// The duration row's arithmetic: the phoneme sequence of a markup, the drag
// results and the reset scope. The syllable preview is checked against the
// same formula computed by Python from the printed inputs.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "data/ticks.h"
#include "panels/utterance_editor/duration_edits.h"

namespace loquen::DurationEdits {
namespace {

constexpr int64_t U = kUnsetTicks;

juce::String markupOf(std::initializer_list<std::initializer_list<const char*>> phrases) {
  juce::String text = "<plml>";
  for (const auto& phrase : phrases) {
    text << "<acoustic_phrase>";
    for (const auto* phonemes : phrase) text << "<word phoneme=\"" << phonemes << "\">w</word>";
    text << "</acoustic_phrase>";
  }
  return text + "</plml>";
}

TEST(DurationEditsSequence, NamesAndSyllableEndsFollowTheSeparators) {
  const auto one = phonemesOfMarkup(markupOf({{"k,o|N"}}));
  EXPECT_EQ(one.names.joinIntoString(" "), "sil k o N sil");
  EXPECT_EQ(one.endsSyllable, (std::vector<bool>{false, true, true, true}));

  const auto two = phonemesOfMarkup(markupOf({{"a", "k,a"}, {"i"}}));
  EXPECT_EQ(two.names.joinIntoString(" "), "sil a k a pau i sil");
  EXPECT_EQ(two.endsSyllable, (std::vector<bool>{true, false, true, true, true, true}));
}

TEST(DurationEditsSequence, NoBarsWithoutPhonemes) {
  for (const juce::String& markup : {juce::String(), juce::String("<plml><acoustic_phrase/>"),
                                    markupOf({{""}}), juce::String("<plml><acoustic_phrase/></plml>")}) {
    const auto sequence = phonemesOfMarkup(markup);
    EXPECT_EQ(sequence.numBars(), 0u) << markup;
    EXPECT_TRUE(sequence.names.isEmpty()) << markup;
  }
}

TEST(DurationEditsDrag, PhonemeDragMovesTheEndAndOptionallyKeepsTheNextBoundary) {
  const std::vector<int64_t> timing{100, 10, 20, 30, 40};
  // Bar 1 is phoneme 2, ending at 130; dropped at 150.
  EXPECT_EQ(afterPhonemeDrag(timing, {}, 1, 150, false), (std::vector<int64_t>{U, U, 40}));
  EXPECT_EQ(afterPhonemeDrag(timing, {U, 5}, 1, 150, true), (std::vector<int64_t>{U, 5, 40, 10}));
  // Neither phoneme goes below 0: dragging far right empties the next one,
  // far left (clamping aside) empties this one.
  EXPECT_EQ(afterPhonemeDrag(timing, {}, 1, 500, true), (std::vector<int64_t>{U, U, 390, 0}));
  EXPECT_EQ(afterPhonemeDrag(timing, {}, 1, 50, true), (std::vector<int64_t>{U, U, 0, 110}));
  // Dropped where it was: the phoneme gets its own duration as an edit.
  EXPECT_EQ(afterPhonemeDrag(timing, {}, 0, 110, false), (std::vector<int64_t>{U, 10}));
  // The last phoneme has no next one to keep.
  EXPECT_EQ(afterPhonemeDrag(timing, {}, 3, 210, true), (std::vector<int64_t>{U, U, U, U, 50}));
  EXPECT_TRUE(afterPhonemeDrag(timing, {}, 4, 210, false).empty());
}

TEST(DurationEditsDrag, SyllableDragMakesInnerPhonemesAutomatic) {
  // Syllables: [1] [2 3 4] [5]; bar 3 (phoneme 4) ends the middle one.
  const std::vector<bool> ends{true, false, false, true, true};
  const std::vector<int64_t> timing{100, 10, 20, 30, 40, 50};
  // The syllable starts at 110; dropped at 230 it is 120 long.
  EXPECT_EQ(afterSyllableDrag(timing, ends, {}, 3, 230), (std::vector<int64_t>{U, U, -1, -1, 120}));
  EXPECT_EQ(afterSyllableDrag(timing, ends, {U, 7}, 0, 90), (std::vector<int64_t>{U, 0}));
  EXPECT_EQ(withRealisedDurations({U, U, -1, -1, 120, 5}, {100, 10, 25, 35, 60}),
            (std::vector<int64_t>{U, U, 25, 35, 60, 5}));
}

TEST(DurationEditsDrag, SyllablePreviewAgreesWithPython) {
  const std::vector<bool> ends{true, false, false, true, false, true};
  const std::vector<int64_t> timing{100, 10, 20, 30, 45, 7, 11, 13};
  const std::vector<int> centres{40, 52, 61, 97, 130, 150};
  const int firstX = 30;
  std::ostringstream script;
  script << "import sys\n"
         << "ends=[1,0,0,1,0,1]; timing=[100,10,20,30,45,7,11,13]; c=[40,52,61,97,130,150]; first=30\n"
         << "def prev(k):\n  return max([j for j in range(k) if ends[j]], default=-1)\n"
         << "for k in range(6):\n  for j in range(6):\n"
         << "    a=prev(k); x=c[j]\n"
         << "    if j<k and j>a:\n"
         << "      s=first if a<0 else c[a]; f=1 if a<0 else a+2\n"
         << "      C=sum(timing[f:k+2]); B=sum(timing[f:j+2])\n"
         << "      if C>=1 and k+1<len(timing): x=int(s+(c[k]-s)*B/C+0.5)\n"
         << "    print(x)\n";
  const auto path = juce::File::createTempFile(".py");
  ASSERT_TRUE(path.replaceWithText(juce::String(script.str())));
  juce::ChildProcess python;
  ASSERT_TRUE(python.start(juce::StringArray{"python3", path.getFullPathName()})) << "python3 is needed";
  const auto output = juce::StringArray::fromLines(python.readAllProcessOutput().trim());
  path.deleteFile();
  ASSERT_EQ(output.size(), 36);
  int index = 0;
  for (std::size_t k = 0; k < 6; ++k)
    for (std::size_t j = 0; j < 6; ++j, ++index)
      EXPECT_EQ(syllablePreviewX(centres, ends, timing, firstX, k, j), output[index].getIntValue())
          << "dragged " << k << " bar " << j;
}

TEST(DurationEditsDrag, CentreClampTakesHighFirstThenLow) {
  EXPECT_EQ(clampCentre(5, 10, 20), 10);
  EXPECT_EQ(clampCentre(25, 10, 20), 20);
  EXPECT_EQ(clampCentre(15, 10, 20), 15);
  EXPECT_EQ(clampCentre(15, 10, 5), 10);  // high below low: low wins
}

TEST(DurationEditsReset, ScopeIsThePhonemeOrItsWholeSyllable) {
  const std::vector<bool> ends{true, false, false, true, true};
  std::vector<std::size_t> seen;
  forEachPhonemeOfBar(ends, 3, true, [&](std::size_t p) { seen.push_back(p); });
  EXPECT_EQ(seen, (std::vector<std::size_t>{4, 3, 2}));
  seen.clear();
  forEachPhonemeOfBar(ends, 3, false, [&](std::size_t p) { seen.push_back(p); });
  EXPECT_EQ(seen, (std::vector<std::size_t>{4}));
  seen.clear();
  forEachPhonemeOfBar(ends, 5, true, [&](std::size_t p) { seen.push_back(p); });
  EXPECT_TRUE(seen.empty());

  std::vector<int64_t> edited{U, U, -1, U};  // shorter than the phonemes
  EXPECT_TRUE(canReset(ends, edited, 3, true));  // -1 counts as edited
  EXPECT_FALSE(canReset(ends, edited, 3, false));
  EXPECT_FALSE(resetScope(ends, edited, 4, true));
  EXPECT_TRUE(resetScope(ends, edited, 3, true));
  EXPECT_EQ(edited, (std::vector<int64_t>{U, U, U, U}));
  EXPECT_FALSE(resetScope(ends, edited, 3, true));
}

}  // namespace
}  // namespace loquen::DurationEdits

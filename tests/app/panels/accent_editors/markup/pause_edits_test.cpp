// Pause insertion and deletion on sentence markup.

#include <gtest/gtest.h>

#include "app/panels/accent_editors/markup/markup_builders.h"
#include "panels/accent_editors/markup/pause_edits.h"

namespace loquen {
namespace {

using test::phrase;
using test::picture;
using test::plml;

// Three pronounced words in one phrase have two boundaries, 0 and 1. The tests use boundary 2,
// after the last word, as the one that does not exist.
const juce::String threeWords = plml({phrase({{"W0", "ア"}, {"W1", "イ"}, {"W2", "ウ"}})});

// Boundary n lies between two pronounced words of the same phrase. The break between phrases is
// not counted: in twoPhrases, 0 falls between W0 and W1, and 1 already falls between W2 and W3.
TEST(PauseEdits, InsertionSplitsBeforeTheWordOfTheBoundary) {
  const juce::String twoPhrases = plml({phrase({{"W0", "ア"}, {"W1", "イ"}}), phrase({{"W2", "ウ"}, {"W3", "エ"}})});
  const juce::String withUnpronounced =
      plml({phrase({{"W0", "ア"}, {"、", ""}, {"W1", "イ"}, {"W2", "ウ"}}, " chain=\"0\"")});
  // The rows point to the markups above, which must therefore outlive the table.
  const struct {
    const juce::String* markup;
    std::uint64_t boundary;
    const char* expected;
  } cases[] = {
      {&threeWords, 0, "[W0] [W1 W2]"},
      {&threeWords, 1, "[W0 W1] [W2]"},
      {&threeWords, 2, ""},
      {&twoPhrases, 0, "[W0] [W1] [W2 W3]"},
      {&twoPhrases, 1, "[W0 W1] [W2] [W3]"},  // the count goes on across phrases
      {&withUnpronounced, 0, "[W0 、] [W1 W2]"},
      {&withUnpronounced, 1, "[W0 、 W1] [W2]"},
      {&withUnpronounced, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.markup + " at " + juce::String(c.boundary));
    // A refused insertion returns an empty text, and picture() keeps that apart from "unparsable",
    // so an expected "" proves the refusal and not merely broken markup.
    const juce::String result = insertPauseIntoMarkup(*c.markup, c.boundary);
    EXPECT_EQ(picture(result), c.expected);
  }
  // The new phrase has no attributes; the first keeps its own.
  const auto root = PlmlUtilities::parseMarkup(insertPauseIntoMarkup(withUnpronounced, 0));
  // The children are read through root below, so a failed parse has to stop the test here.
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getChildElement(0)->getStringAttribute("chain"), "0");
  EXPECT_EQ(root->getChildElement(1)->getNumAttributes(), 0);
}

TEST(PauseEdits, TextBetweenTheWordsStaysWithTheFirstPhrase) {
  const juce::String markup = juce::String::fromUTF8(
      "<plml><acoustic_phrase><word pronunciation=\"ア\">a</word>x<word pronunciation=\"イ\">b</word>"
      "</acoustic_phrase></plml>");
  // picture() puts quotes around bare text, so 'x' inside the first brackets shows that the text
  // node moved with the word before it.
  EXPECT_EQ(picture(insertPauseIntoMarkup(markup, 0)), "[a 'x'] [b]");
}

// Pause n is the gap after phrase n, a count of its own beside the word boundaries. The merged
// phrase keeps the first phrase's attributes: a stays "first", and b, found on the second alone,
// is lost.
TEST(PauseEdits, DeletionMergesThePhraseAfterThePause) {
  const juce::String markup =
      plml({phrase({{"W0", "ア"}, {"W1", "イ"}}, " a=\"first\""), phrase({{"W2", "ウ"}}, " a=\"second\" b=\"x\"")});
  const juce::String merged = deletePauseFromMarkup(markup, 0);
  EXPECT_EQ(picture(merged), "[W0 W1 W2]");
  const auto root = PlmlUtilities::parseMarkup(merged);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getChildElement(0)->getStringAttribute("a"), "first");
  EXPECT_FALSE(root->getChildElement(0)->hasAttribute("b"));
  // Two phrases have the single pause 0, and one phrase has none, so both calls return an empty
  // text.
  EXPECT_EQ(deletePauseFromMarkup(markup, 1), "");
  EXPECT_EQ(deletePauseFromMarkup(threeWords, 0), "");
}

// Boundary 1 gives [W0 W1] [W2] [W3 W4], whose new gap is pause 1; boundary 0 gives [W0] [W1] [W2
// W3 W4], whose new gap is pause 0. The attribute k stays on the first half, so the merge restores
// it.
TEST(PauseEdits, InsertingThenDeletingGivesTheSameTree) {
  const juce::String markup =
      plml({phrase({{"W0", "ア"}, {"W1", "イ"}}), phrase({{"W2", "ウ"}, {"W3", "エ"}, {"W4", "オ"}}, " k=\"v\"")});
  for (std::uint64_t boundary = 0; boundary < 3; ++boundary) {
    SCOPED_TRACE(juce::String(boundary));
    const juce::String inserted = insertPauseIntoMarkup(markup, boundary);
    ASSERT_NE(inserted, "");
    const std::uint64_t pause = boundary == 0 ? 0 : 1;  // the pause now after the word before the boundary
    const auto back = PlmlUtilities::parseMarkup(deletePauseFromMarkup(inserted, pause));
    ASSERT_NE(back, nullptr);
    // The false makes the order of the attributes count as well.
    EXPECT_TRUE(back->isEquivalentTo(PlmlUtilities::parseMarkup(markup).get(), false));
  }
}

// The three inputs are a word outside any phrase, an unclosed tag and an empty text; each must be
// turned down by both edits.
TEST(PauseEdits, MarkupWithoutPhrasesOrUnparsableGivesNothing) {
  for (const juce::String& markup : {juce::String("<plml><word pronunciation=\"a\">a</word></plml>"),
                                    juce::String("<plml>"), juce::String()}) {
    SCOPED_TRACE(markup);
    EXPECT_EQ(insertPauseIntoMarkup(markup, 0), "");
    EXPECT_EQ(deletePauseFromMarkup(markup, 0), "");
  }
}

TEST(PauseEdits, JapaneseRowDeletionMergesThroughPhrasesItShowsNoWordOf) {
  // The middle phrase holds only a punctuation word: the row shows one pause
  // mark between the first and the last phrase.
  const juce::String markup =
      plml({phrase({{"W0", "ア"}}), phrase({{"「", "「", nullptr, nullptr, false}}), phrase({{"W1", "イ"}})});
  // One deletion removes both breaks around the middle phrase, because this row counts them as the
  // single pause 0. That is why pause 1 does not exist in the next check.
  EXPECT_EQ(picture(deletePauseFromMarkup(markup, 0, RowWords::moraic)), "[W0 「 W1]");
  EXPECT_EQ(deletePauseFromMarkup(markup, 1, RowWords::moraic), "");
  // Counted by pronounced words, the middle phrase does have a word, as its pronunciation is not
  // empty. There are then two pauses, and deleting the second leaves the first standing.
  EXPECT_EQ(picture(deletePauseFromMarkup(markup, 1, RowWords::pronounced)), "[W0] [「 W1]");
}

}  // namespace
}  // namespace loquen

// The pronunciation row's items, layout and edits on small markups.

#include <gtest/gtest.h>

#include "panels/accent_editors/markup/pronunciation_edits.h"
#include "panels/accent_editors/markup/pronunciation_items.h"
#include "plml/plml_utilities.h"

namespace loquen {
namespace {

// <word pronunciation=P phoneme=Ph [extra]>text</word>; P empty: silent.
juce::String w(const char* text, const char* pron = "", const char* phoneme = "", const char* extra = "") {
  juce::String s = "<word";
  // Both attributes are written or neither. A pronunciation with an empty phoneme still writes
  // phoneme="", which the items test needs for a word silenced that way.
  if (*pron != 0) s << " pronunciation=\"" << juce::String::fromUTF8(pron) << "\" phoneme=\"" << phoneme << "\"";
  // The text goes in unescaped, so it must hold no markup characters.
  s << " " << extra << ">" << juce::String::fromUTF8(text) << "</word>";
  return s;
}

juce::String ph(std::initializer_list<juce::String> words) {
  juce::String s = "<acoustic_phrase>";
  for (const auto& word : words) s << word;
  return s + "</acoustic_phrase>";
}

// A parsed markup with its row items. The items refer to elements of the tree, so root has to live
// as long as they do. They are built once and not renewed after an edit, which is why the tests
// start a new Row after a change and look at the tree for the outcome.
struct Row {
  std::unique_ptr<juce::XmlElement> root;
  std::vector<PronItem> items;

  explicit Row(std::initializer_list<juce::String> phrases) {
    juce::String s = "<plml>";
    for (const auto& p : phrases) s << p;
    root = PlmlUtilities::parseMarkup(s + "</plml>");
    // The first label is for a pause between phrases, the second for the one at the end: two
    // phrases give "/," and then "/." in itemsPicture().
    items = pronItemsOfMarkup(*root, ",", ".", [](const juce::String& t) { return t == "," || t == "."; });
  }
  // "[word texts]|[word texts]" with the attributes asked for, e.g. "chain".
  juce::String picture(const char* attribute = nullptr) const {
    // Reads the tree and not the items, so it shows what an edit really stored.
    juce::StringArray phrases;
    for (auto* p : root->getChildIterator()) {
      juce::StringArray words;
      for (auto* word : p->getChildIterator()) {
        auto text = word->getAllSubText();
        // The brackets appear just where the attribute exists. "[A(0)][B]" thus says that B has no
        // chain at all, while an empty value would show as "B()".
        if (attribute != nullptr && word->hasAttribute(attribute))
          text << "(" << word->getStringAttribute(attribute) << ")";
        words.add(text);
      }
      phrases.add("[" + words.joinIntoString(" ") + "]");
    }
    return phrases.joinIntoString("");
  }
  // W is a word, P a pause and S a silent item. The slash is written when there is a label, so
  // "P/." is a pause without characters and "S:;" an item without a label.
  juce::String itemsPicture() const {
    juce::StringArray parts;
    for (const auto& item : items) {
      auto kind = item.isWordItem() ? "W" : item.isPauseItem() ? "P" : "S";
      parts.add(juce::String(kind) + item.characters.joinIntoString("") +
                (item.hasLabel ? "/" + item.labelText : juce::String()));
    }
    return parts.joinIntoString(" ");
  }
};

// Stand in for the language's own rules: identity leaves a typed pronunciation as it is, and
// isPause decides which typed texts ask for a pause.
const auto identity = [](const juce::String& t) { return t; };
const auto isPause = [](const juce::String& t) { return t == "," || t == "."; };

TEST(PronunciationItems, WordsSilentWordsAndPauses) {
  const Row row{ph({w("AB", "ab", "a|b"), w(":"), w(";"), w("C", "c", "k,a"), w("!")}), ph({w("D", "d", "d")})};
  EXPECT_EQ(row.itemsPicture(), "WAB/ab S:; WC/c P!/, WD/d P/.");
  // The bar separates phonemes just as the comma does, so "a|b" counts two.
  EXPECT_EQ(row.items[0].phonemeCount, 2);
  // Two characters have one place between them where the word can be split.
  EXPECT_EQ(row.items[0].numSplitters(), 1);
  EXPECT_EQ(row.items[1].elements.size(), 2u);  // both punctuation words
  EXPECT_EQ(row.items[3].elements.size(), 2u);  // "!" and its phrase
  EXPECT_FALSE(row.items[3].hasJoiner());
  // The index counts silent words too: AB is 0, ":" and ";" are 1 and 2, so C is 3, although it is
  // the third item.
  EXPECT_EQ(row.items[2].wordIndex, 3);
  // An empty "phoneme" silences a pronounced word; a silent word just
  // before the pause is shown above the pause's label.
  const Row empty{ph({w("E", "e", ""), w("F", "f", "f")})};
  EXPECT_EQ(empty.itemsPicture(), "SE WF/f P/.");
}

// The callback stands for the analysis. Its input is kept in seen, to prove that the prescribed x
// was taken out before the default "a" was asked for.
TEST(PronunciationItems, DefaultsComeFromTheAnalysisWithoutPrescribedPronunciations) {
  const Row row{ph({w("A", "x", "a"), w("B", "b", "b")})};
  juce::String seen;
  const auto defaults = defaultPronunciations(*row.root, [&](const juce::String& inner) {
    seen = inner;
    return juce::String("<plml>") + ph({w("A", "a", "a"), w("B", "b", "b")}) + "</plml>";
  });
  EXPECT_EQ(defaults.joinIntoString(" "), "a b");
  EXPECT_FALSE(seen.contains("pronunciation"));
  EXPECT_FALSE(seen.contains("phoneme"));
  // No analysis: nothing shows as edited. Another word count: everything.
  EXPECT_EQ(defaultPronunciations(*row.root, [](auto&) { return juce::String(); }).joinIntoString(" "), "x b");
  // One analysed word cannot be matched to two words in the row, so the list comes back empty.
  EXPECT_TRUE(defaultPronunciations(*row.root, [](auto&) { return "<plml>" + ph({w("AB", "ab", "a")}) + "</plml>"; })
                  .isEmpty());
}

TEST(PronunciationItems, LayoutOnTheStateTiming) {
  const Row row{ph({w("AB", "ab", "a|b"), w(":"), w("CDE", "c", "k")})};
  // Five states a phoneme; every state 10 ticks; x = ticks.
  std::vector<int64_t> states;
  // The 25 states are five phonemes: a silence, a, b, k and a silence. State i ends at tick 10 *
  // i, so AB fills 50 to 150 and CDE 150 to 200.
  for (int i = 1; i <= 5 * 5; ++i) states.push_back(10 * i);
  const auto x = [](int64_t t) { return static_cast<int>(t); };
  const auto bounds = layoutPronItems(row.items, states, x, 40, 0);
  ASSERT_TRUE(bounds[0].placed && bounds[1].placed && bounds[2].placed && bounds[3].placed);
  // "AB" spans 50..150 and has a silent neighbour: inset by 25 each side.
  EXPECT_EQ(bounds[0].characters, (std::vector<juce::Rectangle<int>>{{75, 0, 25, 20}, {100, 0, 25, 20}}));
  // The two characters meet at x = 100, and the splitter, 5 wide, is centred there from 98.
  EXPECT_EQ(bounds[0].splitters, (std::vector<juce::Rectangle<int>>{{98, 0, 5, 20}}));
  // The label takes the lower half of the 40 high row and the full width of the word, without the
  // inset of the characters.
  EXPECT_EQ(*bounds[0].label, juce::Rectangle<int>(50, 20, 100, 20));
  // Centred on the word's end at 150, in the same half as the label.
  EXPECT_EQ(*bounds[0].joiner, juce::Rectangle<int>(148, 20, 5, 20));
  // ":" at the boundary 150, half as wide as the narrower neighbour (50).
  EXPECT_EQ(bounds[1].characters, (std::vector<juce::Rectangle<int>>{{138, 0, 25, 20}}));
  // Margin 1: half a character's room at each end.
  const auto english = layoutPronItems(row.items, states, x, 40, 1);
  // CDE is 50 wide, so its inset is 50 / 4 = 12 and 26 remain. Three characters and half a one at
  // each end make four parts, and half a part is 26 / 8 = 3, which gives x = 165.
  EXPECT_EQ(english[2].characters.front().getX(), 150 + 12 + 26 / 8);
  // A timing too short for the third item stops there.
  states.resize(15);
  // Fifteen states end at tick 150, enough for AB but not for CDE. The ":" stays unplaced as well,
  // since it takes its width from both neighbours.
  const auto shortRow = layoutPronItems(row.items, states, x, 40, 0);
  EXPECT_TRUE(shortRow[0].placed);
  EXPECT_FALSE(shortRow[1].placed);
  EXPECT_FALSE(shortRow[3].placed);
}

TEST(PronunciationEdits, TypedTexts) {
  using PronunciationEdits::pronunciationTyped;
  {
    Row row{ph({w("A", "a", "a", "chain=\"0\""), w("B", "b", "b", "chain=\"1\"")})};
    // The typed comma counts as a pause, so the phrase is split after A instead of a pronunciation
    // being stored.
    EXPECT_EQ(pronunciationTyped(*row.root, row.items, 0, ",", identity, isPause), juce::String("Insert Pause"));
    // B now begins a phrase and loses its chain, while A keeps its own.
    EXPECT_EQ(row.picture("chain"), "[A(0)][B]");
    // The fallback "gone" would show if the attribute were missing, so the "" proves that it is
    // there and empty.
    EXPECT_EQ(row.root->getChildElement(0)->getChildElement(0)->getStringAttribute("pronunciation", "gone"), "");
  }
  {
    Row row{ph({w("A", "a", "a", "chain=\"0\""), w("B", "b", "b", "chain=\"1\"")})};
    // Blanks alone count as an empty text. B's chain drops from 1 to 0, and A loses its phoneme,
    // which belonged to the former pronunciation.
    EXPECT_EQ(pronunciationTyped(*row.root, row.items, 0, "  ", identity, isPause), juce::String("Change Pronunciation"));
    EXPECT_EQ(row.picture("chain"), "[A(0) B(0)]");
    EXPECT_FALSE(row.root->getChildElement(0)->getChildElement(0)->hasAttribute("phoneme"));
  }
  {
    Row row{ph({w("A", "a", "a")})};
    const auto upper = [](const juce::String& t) { return t.toUpperCase(); };
    // The result "XY" shows both steps: the blanks around the text are trimmed and the normaliser
    // is applied before storing.
    EXPECT_EQ(pronunciationTyped(*row.root, row.items, 0, " xy ", upper, isPause), juce::String("Change Pronunciation"));
    EXPECT_EQ(row.picture("pronunciation"), "[A(XY)]");
  }
  {
    Row row{ph({w("A", "a", "a"), w("!")}), ph({w("B", "b", "b")})};
    // Clearing the first pause label merges the phrases; text in it is ignored.
    EXPECT_EQ(pronunciationTyped(*row.root, row.items, 1, "x", identity, isPause), std::nullopt);
    // The same items can be used again because the call before it returned nullopt and left the
    // tree alone.
    EXPECT_EQ(pronunciationTyped(*row.root, row.items, 1, "", identity, isPause), juce::String("Delete Pause"));
    EXPECT_EQ(row.picture(), "[A ! B]");
  }
  {
    Row row{ph({w("A", "a", "a")})};
    // The final pause has no phrase after it: the store finds nothing new.
    EXPECT_EQ(pronunciationTyped(*row.root, row.items, 1, "", identity, isPause), juce::String("Delete Pause"));
    // The edit is still named, but the tree is as before.
    EXPECT_EQ(row.picture(), "[A]");
  }
}

TEST(PronunciationEdits, SplitJoinAndReset) {
  using namespace PronunciationEdits;
  {
    Row row{ph({w("AB", "ab", "a|b", "pron=\"P\" chain=\"1\" hl=\"lh\" pos=\"n\"")})};
    // The 1 is the character to split at, which leaves "A" on the left and "B" on the right.
    EXPECT_EQ(splitWord(*row.root, row.items[0], 1), juce::String("Split Word"));
    const auto* first = row.root->getChildElement(0)->getChildElement(0);
    EXPECT_EQ(row.picture(), "[A B]");
    // Of six attributes just pron and chain stay on the first half. The pronunciation, phoneme, hl
    // and pos described the whole word and fit neither part.
    EXPECT_EQ(first->getNumAttributes(), 2);
    EXPECT_EQ(first->getStringAttribute("pron") + first->getStringAttribute("chain"), "P1");
    EXPECT_EQ(row.root->getChildElement(0)->getChildElement(1)->getNumAttributes(), 0);
  }
  {
    Row row{ph({w("A", "a", "a", "pron=\"pa\" hl=\"l\" pos=\"n\" original=\"o\""), w("-"),
                w("B", "b", "b", "pron=\"pb\" hl=\"h\"")})};
    // The two calls differ in the last argument alone: with false a plain click between words does
    // nothing, with true it joins them.
    EXPECT_EQ(joinerClicked(*row.root, row.items, 0, false, false), std::nullopt);
    EXPECT_EQ(joinerClicked(*row.root, row.items, 0, false, true), juce::String("Join Words"));
    const auto* word = row.root->getChildElement(0)->getChildElement(0);
    // The silent "-" between the words is taken into the joined text.
    EXPECT_EQ(row.picture(), "[A-B]");
    // The values are put together in word order, "pa" and "pb" to "papb", "l" and "h" to "lh"; the
    // "-" has neither attribute and adds nothing.
    EXPECT_EQ(word->getStringAttribute("pron") + "/" + word->getStringAttribute("hl"), "papb/lh");
    EXPECT_FALSE(word->hasAttribute("pos") || word->hasAttribute("original") || word->hasAttribute("pronunciation"));
    EXPECT_TRUE(word->hasAttribute("phoneme"));
  }
  {
    Row row{ph({w("A", "a", "a"), w("!"), w("B", "b", "b")})};
    // Shift keeps the punctuation word in the first phrase.
    EXPECT_EQ(joinerClicked(*row.root, row.items, 0, true, true), juce::String("Insert Pause"));
    EXPECT_EQ(row.picture(), "[A !][B]");
  }
  {
    Row row{ph({w("A", "a", "a")}), ph({w("B", "b", "b")})};
    // After the last word of a phrase the same plain click removes the break instead of joining
    // words, so A and B stay two words.
    EXPECT_EQ(joinerClicked(*row.root, row.items, 0, false, true), juce::String("Delete Pause"));
    EXPECT_EQ(row.picture(), "[A B]");
    Row last{ph({w("A", "a", "a")})};
    // With no phrase after it there is nothing to merge, so the row is still unchanged for the
    // next call.
    EXPECT_EQ(joinerClicked(*last.root, last.items, 0, false, true), std::nullopt);
    // Shift after the phrase's last word leaves the old phrase empty.
    EXPECT_EQ(joinerClicked(*last.root, last.items, 0, true, false), juce::String("Insert Pause"));
    EXPECT_EQ(last.picture(), "[A][]");
  }
  {
    Row row{ph({w("A", "x", "a")})};
    // An empty default is allowed: the attribute is removed and not left behind empty.
    EXPECT_EQ(resetWord(row.items[0], ""), juce::String("Reset Word Pronunciation"));
    EXPECT_FALSE(row.root->getChildElement(0)->getChildElement(0)->hasAttribute("pronunciation"));
    // Item 1 is the pause at the end, not a word, so there is nothing to reset even though a
    // default is given.
    EXPECT_EQ(resetWord(row.items[1], "a"), std::nullopt);
  }
}

}  // namespace
}  // namespace loquen

// The entry tree: the blank row that follows every edit, removal of invalid
// entries with their message, the normal forms of each language, and the
// change messages the panel's save timer listens to.

#include <gtest/gtest.h>

#include "app/panels/user_dictionary/user_dictionary_test_support.h"
#include "panels/user_dictionary/model/en_user_dictionary.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "panels/user_dictionary/model/representation_width.h"

namespace loquen {
namespace {

using test::entries;

// A missing property converts to an empty string, so a row without a representation and one with
// an empty representation look the same here.
juce::String representationOf(const juce::ValueTree& word) { return word[DictionaryIds::representation].toString(); }

// Counts deliveries, not edits: a juce::ChangeBroadcaster may merge several changes into one
// callback.
struct ChangeCounter : juce::ChangeListener {
  void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
  int count = 0;
};

TEST(UserDictionaryModel, TheBlankRowFollowsEveryEdit) {
  EnUserDictionary dictionary;
  dictionary.load(juce::File());
  juce::ValueTree& tree = dictionary.tree;
  ASSERT_EQ(tree.getNumChildren(), 1);

  // Typing into the blank row adds a new blank row.
  tree.getChild(0).setProperty(DictionaryIds::representation, "a", nullptr);
  // Row 1 exists only because the line before filled row 0, and row 2 likewise depends on this
  // line.
  tree.getChild(1).setProperty(DictionaryIds::representation, "b", nullptr);
  tree.getChild(2).setProperty(DictionaryIds::representation, "c", nullptr);
  ASSERT_EQ(tree.getNumChildren(), 4);
  EXPECT_EQ(representationOf(tree.getChild(3)), "");
  // Blanks only are not a representation.
  tree.getChild(3).setProperty(DictionaryIds::representation, "  ", nullptr);
  // Two spaces neither add a row, as a real representation would, nor remove this one, since it is
  // the last.
  EXPECT_EQ(tree.getNumChildren(), 4);
  tree.getChild(3).setProperty(DictionaryIds::representation, "", nullptr);

  // Clearing another row's representation removes it.
  tree.getChild(1).setProperty(DictionaryIds::representation, " ", nullptr);
  // From a, b, c and the blank, b is gone and c has moved up to row 1.
  ASSERT_EQ(tree.getNumChildren(), 3);
  EXPECT_EQ(representationOf(tree.getChild(0)), "a");
  EXPECT_EQ(representationOf(tree.getChild(1)), "c");

  // Removing the blank row brings it back; removing every entry leaves one blank.
  tree.removeChild(2, &dictionary.undoManager);
  // Three rows before and three after: the removed blank was replaced at once.
  ASSERT_EQ(tree.getNumChildren(), 3);
  EXPECT_EQ(representationOf(tree.getChild(2)), "");
  tree.removeChild(0, &dictionary.undoManager);
  // Index 0 again, because c moved there when a was removed.
  tree.removeChild(0, &dictionary.undoManager);
  ASSERT_EQ(tree.getNumChildren(), 1);
  EXPECT_EQ(representationOf(tree.getChild(0)), "");
  tree.removeChild(0, &dictionary.undoManager);
  EXPECT_EQ(tree.getNumChildren(), 1);
}

TEST(UserDictionaryModel, NewJapaneseEntriesAreProperNouns) {
  JaUserDictionary dictionary;
  dictionary.load(juce::File());
  dictionary.tree.getChild(0).setProperty(DictionaryIds::representation, "x", nullptr);
  ASSERT_EQ(dictionary.tree.getNumChildren(), 2);
  // The loop covers both the row that load made and the one that the edit added, so the two ways
  // of making a blank must set the same part of speech.
  for (const juce::ValueTree& word : dictionary.tree) {
    EXPECT_EQ(word[DictionaryIds::pos].toString(), juce::String(juce::CharPointer_UTF8("名詞-固有名詞-一般")));
  }
}

TEST(UserDictionaryModel, RemovingInvalidEntriesSaysSoOnlyForJapaneseWordsThatHadARepresentation) {
  const juce::File folder = test::dictionaryFolder("invalid");
  JaUserDictionary japanese;
  japanese.load(juce::File());
  EXPECT_EQ(japanese.removeInvalidEntries(), "");  // the blank alone
  // Each call fills the last row. Setting the representation first appends the next blank, so the
  // following call finds a fresh row, while this handle stays on its own row for the
  // pronunciation.
  auto add = [](ValueTreeUserDictionary& dictionary, const char* representation, const char* pronunciation) {
    juce::ValueTree blank = dictionary.tree.getChild(dictionary.tree.getNumChildren() - 1);
    blank.setProperty(DictionaryIds::representation, juce::String::fromUTF8(representation), nullptr);
    blank.setProperty(DictionaryIds::pronunciation, juce::String::fromUTF8(pronunciation), nullptr);
  };
  add(japanese, "ａ", "ア");
  add(japanese, "ｂ", "");
  add(japanese, "ｃ", "   ");
  add(japanese, "ｄ", "ド");
  // An entry that lost its representation some other way.
  japanese.tree.addChild(juce::ValueTree(DictionaryIds::word), 0, nullptr);
  // Four added words, the bare entry put in front, and the blank at the end.
  ASSERT_EQ(japanese.tree.getNumChildren(), 6);
  // ｂ and ｃ cause the message, the latter because spaces alone are no pronunciation. The bare
  // entry goes too, but has no part in it.
  EXPECT_EQ(japanese.removeInvalidEntries(), "Words without a pronunciation cannot be registered in the user dictionary.");
  EXPECT_EQ(entries(japanese.tree), (std::vector<std::string>{"ａ [ア] pos=名詞-固有名詞-一般", "ｄ [ド] pos=名詞-固有名詞-一般"}));

  japanese.tree.addChild(juce::ValueTree(DictionaryIds::word), 0, nullptr);
  // The same bare entry on its own: removed without a message, which leaves ａ, ｄ and the blank.
  EXPECT_EQ(japanese.removeInvalidEntries(), "");
  EXPECT_EQ(japanese.tree.getNumChildren(), 3);

  EnUserDictionary english;
  english.load(juce::File());
  // English accepts an empty pronunciation, so w stays and only the bare entry is dropped.
  add(english, "w", "");
  english.tree.addChild(juce::ValueTree(DictionaryIds::word), 0, nullptr);
  EXPECT_EQ(english.removeInvalidEntries(), "");
  EXPECT_EQ(entries(english.tree), std::vector<std::string>{"w []"});

  // Loading drops the Japanese entries without pronunciation.
  const juce::File file = test::writeBytes(folder.getChildFile("ja.dic"), "a [ア]\nb []\nc [ ]\n");
  JaUserDictionary loaded;
  loaded.load(file);
  // The entry has no part of speech, because the default belongs to new rows and is not filled in
  // for entries read from a file.
  EXPECT_EQ(entries(loaded.tree), std::vector<std::string>{"ａ [ア]"});
}

TEST(UserDictionaryModel, WidthConversions) {
  struct Case {
    const char* text;
    const char* fullWidth;
    const char* halfWidth;
  };
  // The two directions are not inverses. Curly quotes stay in the full-width form but turn
  // straight in the half-width one, and ＜ and ＼ are kept in both. The half-width form also cuts a
  // run of three or more semicolons to two, since ";;;" starts a comment in the file: ";;;;;;;"
  // and "；；；；" both give ";;".
  const Case cases[] = {
      {"ABC 1", "ＡＢＣ　１", "ABC 1"},
      {"ＡＢＣ", "ＡＢＣ", "ABC"},
      {"a\"b\\c[d];;;", "ａ＂ｂ＼ｃ［ｄ］；；；", "a\"b\\c[d];;"},
      {"～＜＼！", "～＜＼！", "~＜＼!"},
      {"“word”", "“ｗｏｒｄ”", "\"word\""},
      {"‘it’s’", "‘ｉｔ’ｓ’", "'it's'"},
      {"あ、い。", "あ、い。", "あ,い."},
      {";;;;;;;", "；；；；；；；", ";;"},
      {"；；；；", "；；；；", ";;"},
      {"~", "～", "~"},
  };
  for (const Case& c : cases) {
    const juce::String text = juce::String::fromUTF8(c.text);
    // The space stays a space in the full-width form.
    const juce::String expectedFull = juce::String::fromUTF8(c.fullWidth).replace(juce::CharPointer_UTF8("　"), " ");
    EXPECT_EQ(toFullWidth(text), expectedFull) << c.text;
    EXPECT_EQ(toHalfWidth(text), juce::String::fromUTF8(c.halfWidth)) << c.text;
  }
}

TEST(UserDictionaryModel, LoadingNormalisesRepresentationsButNeverTheBlankRow) {
  const juce::File folder = test::dictionaryFolder("normal");
  JaUserDictionary japanese;
  japanese.load(test::writeBytes(folder.getChildFile("ja.dic"), "ABC [エービーシー]\nＸＹＺ [エックス]\n"));
  EXPECT_EQ(entries(japanese.tree), (std::vector<std::string>{"ＡＢＣ [エービーシー]", "ＸＹＺ [エックス]"}));
  // Loading and its normalising leave no undo step, so a user cannot undo back past the opened
  // file.
  EXPECT_FALSE(japanese.undoManager.canUndo());
  // A normalised representation is not a change to save.
  EXPECT_FALSE(japanese.save(folder.getChildFile("ja.dic")));
  // The list shows ＡＢＣ while the file still holds ABC, which proves that the refused save left the
  // bytes alone.
  EXPECT_EQ(test::readBytes(folder.getChildFile("ja.dic")), "ABC [エービーシー]\nＸＹＺ [エックス]\n");

  EnUserDictionary english;
  english.load(test::writeBytes(folder.getChildFile("en.dic"),
                                "ＡＢＣ [x]\n＜a＼ [x]\n“q” [x]\nend。 [x]\n；；；；b [x]\n"));
  // One rule per line: full-width letters narrowed, ＜ and ＼ kept, curly quotes made straight, 。
  // turned into a full stop, and four semicolons cut to two.
  EXPECT_EQ(entries(english.tree),
            (std::vector<std::string>{"ABC [x]", "＜a＼ [x]", "\"q\" [x]", "end. [x]", ";;b [x]"}));
  // Blank rows stay blank.
  english.tree.getChild(0).setProperty(DictionaryIds::representation, "a;;;;b", nullptr);
  // All five words are counted although only the first was out of its normal form; the blank sixth
  // row is not.
  EXPECT_EQ(english.normaliseRepresentations(), 5);
  EXPECT_EQ(representationOf(english.tree.getChild(0)), "a;;b");
  EXPECT_EQ(representationOf(english.tree.getChild(5)), "");
}

TEST(UserDictionaryModel, EditsSendChangeMessagesThroughTheUndoManager) {
  EnUserDictionary dictionary;
  dictionary.load(juce::File());
  ChangeCounter counter;
  dictionary.undoManager.addChangeListener(&counter);
  // This edit and the next pass no undo manager, so the messages come from the rows the dictionary
  // adds and removes in answer to them.
  dictionary.tree.getChild(0).setProperty(DictionaryIds::representation, "a", nullptr);
  dictionary.tree.getChild(0).setProperty(DictionaryIds::representation, "", nullptr);
  // Change messages are delivered asynchronously, and no message loop runs here to deliver them
  // before the count is read.
  dictionary.undoManager.dispatchPendingMessages();
  // The blank row added and the entry removed, each through the undo manager.
  EXPECT_GE(counter.count, 1);
  EXPECT_EQ(dictionary.tree.getNumChildren(), 1);
  // The counter is destroyed before the dictionary, being declared after it, so it must be taken
  // off the listener list first.
  dictionary.undoManager.removeChangeListener(&counter);
}

}  // namespace
}  // namespace loquen

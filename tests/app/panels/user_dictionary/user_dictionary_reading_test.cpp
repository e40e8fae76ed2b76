// Reading dictionary files: the cases of the line format, files in every
// encoding and line-end style a user's editor may write, and the agreement
// with the engine's own reader of the same files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/panels/user_dictionary/user_dictionary_test_support.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/word_dictionary.h"
#include "panels/user_dictionary/model/en_user_dictionary.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "panels/user_dictionary/model/representation_width.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using test::describe;
using test::entries;

// The property each file key of a language sets.
const std::map<std::string, std::string> kJapaneseKeys{
    {"CTYPE", "ctype"}, {"CFORM", "cform"},       {"COST", "cost"},      {"PRIORITY", "priority"},
    {"ORIGINAL", "original"}, {"READ", "reading"}, {"ACCENT", "accent"}};

// The engine's reading of the same bytes, as the model would show it: the
// language's keys as properties, its validity rule and normal form applied.
std::vector<std::string> engineEntries(const std::string& bytes, bool japanese) {
  plloquen2::MemoryStream stream(bytes.data(), bytes.size());
  plloquen2::WordDictionary dictionary;
  plloquen2::StringIdTree names;
  EXPECT_TRUE(dictionary.LoadText(stream, names));
  std::vector<std::string> out;
  // Ids are read from 1 up to, but not including, the key count; id 0 is passed over.
  for (uint64_t id = 1; id < dictionary.GetKeyCount(); ++id) {
    // Equal headwords share one id, so "w [p]" and "w [q]" are two candidates of the same key. The
    // result therefore follows the ids and not the lines of the file, which is why callers with
    // several entries sort before comparing.
    const auto candidates = dictionary.GetCandidateList(id);
    for (uint64_t i = 0; i < candidates.GetCount(); ++i) {
      const auto candidate = candidates.GetCandidate(i);
      const juce::String headword = juce::String::fromUTF8(names.GetString(id).c_str());
      juce::ValueTree word(DictionaryIds::word);
      // The normal form comes from the shared width functions, so a difference between the two
      // lists points to the reading of the file and not to the conversion.
      word.setProperty(DictionaryIds::representation, japanese ? toFullWidth(headword) : toHalfWidth(headword), nullptr);
      word.setProperty(DictionaryIds::pronunciation, juce::String::fromUTF8(candidate.GetValue().c_str()), nullptr);
      // Loading a Japanese dictionary drops entries without a pronunciation, so they are dropped
      // here too; English keeps them.
      if (japanese && word[DictionaryIds::pronunciation].toString().trim().isEmpty()) continue;
      if (japanese) {
        for (const auto& [key, property] : kJapaneseKeys) {
          const std::string value = candidate.GetAttribute(key);
          // An empty value counts as no value: COST="" leaves the property unset, as in the model.
          if (!value.empty()) word.setProperty(juce::Identifier(property), juce::String::fromUTF8(value.c_str()), nullptr);
        }
        juce::StringArray levels;
        for (const char* key : {"POS", "POS_GROUP1", "POS_GROUP2", "POS_GROUP3"}) {
          const std::string value = candidate.GetAttribute(key);
          // The levels end at the first one that is missing, "*" or contains a hyphen, the
          // character that joins them. POS 名詞 with only POS_GROUP2 set gives 名詞, and a POS of
          // 名詞-一般 gives no part of speech at all.
          if (value.empty() || value == "*" || value.find('-') != std::string::npos) break;
          levels.add(juce::String::fromUTF8(value.c_str()));
        }
        if (!levels.isEmpty()) word.setProperty(DictionaryIds::pos, levels.joinIntoString("-"), nullptr);
      } else {
        // English has a single level, so the value is taken whole and "noun-proper" keeps its
        // hyphen.
        const std::string pos = candidate.GetAttribute("POS");
        if (!pos.empty()) word.setProperty(DictionaryIds::pos, juce::String::fromUTF8(pos.c_str()), nullptr);
      }
      out.push_back(describe(word));
    }
  }
  return out;
}

// Loads through the dictionary class itself, so its validity rule and normal form are part of the
// result. The trailing blank row is checked here and is not among the entries returned, so a file
// that yields nothing gives an empty list.
template <typename Dictionary>
std::vector<std::string> modelEntries(const juce::File& file) {
  Dictionary dictionary;
  dictionary.load(file);
  const juce::ValueTree blank = dictionary.tree.getChild(dictionary.tree.getNumChildren() - 1);
  EXPECT_TRUE(blank[DictionaryIds::representation].toString().isEmpty());
  return entries(dictionary.tree);
}

// Works on a copy, so the caller's list keeps its file order for the exact comparison.
std::vector<std::string> sorted(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  return items;
}

// One case serves both languages: the test puts in the real key and adapts the expected entries to
// each.
struct ReadingCase {
  const char* name;
  // The file text; K stands for the key under test (COST in Japanese, POS in
  // English).
  std::string text;
  // The entries, each "representation [pronunciation]" and " k=value" when
  // the key is read; an entry marked with a leading "*" has no pronunciation
  // and is Japanese-invalid.
  std::vector<std::string> expected;
};

std::string withKey(std::string text, const std::string& key) {
  // The search resumes behind the inserted key, so its own letters are never replaced: "w [p]
  // K=1,K=2" becomes "w [p] COST=1,COST=2". Any other capital K in a case text would be replaced
  // as well.
  for (size_t at = text.find('K'); at != std::string::npos; at = text.find('K', at + key.size())) text.replace(at, 1, key);
  return text;
}

TEST(UserDictionaryReading, LineFormatCasesInBothLanguagesAgreeWithTheEngineReader) {
  // A fault in a line has one of two outcomes. An unclosed quote, a missing value or a cut bracket
  // loses the whole entry, while an unusable value loses only the property: K=x\,K=1 keeps "w [p]"
  // without the key, and the repeat does not fill it in.
  const std::vector<ReadingCase> cases = {
      {"comment, blank and bracketless lines", "a [x]\n;;; note\n\nb\n", {"a [x]"}},
      {"several blanks and text before the bracket", "word   [pron]\nword junk [pron]\n", {"word [pron]", "word [pron]"}},
      {"an empty pronunciation", "word [] K=noun\n", {"*word [] k=noun"}},
      {"a repeated key", "w [p] K=1,K=2\n", {"w [p] k=1"}},
      {"an escaped comma drops the value and the repeat", "w [p] K=x\\,K=1\n", {"w [p]"}},
      {"an unclosed quote", "w [p] K=\"v\n", {}},
      {"nothing after the equals sign", "w [p] K=\n", {}},
      {"a comma at the end", "w [p] K=1,\n", {"w [p] k=1"}},
      {"a comma inside double quotes", "w [p] K=\"a,b\"\n", {"w [p] k=a,b"}},
      {"single quotes around a double quote", "w [p] K='it\"s'\n", {"w [p]"}},
      {"single quotes", "w [p] K='x y'\n", {"w [p] k=x y"}},
      {"an escaped double quote kept as written", "w [p] K=\"a\\\"b\"\n", {"w [p] k=a\\\"b"}},
      {"two double quotes", "w [p] K=\"\"\n", {"w [p]"}},
      {"a comment that cuts the bracket", "w [p;;;q]\n", {}},
      {"equal representations on several lines", "w [p]\nw [q]\n", {"w [p]", "w [q]"}},
      {"an unknown key", "w [p] X=1,K=2\n", {"w [p] k=2"}},
  };
  const juce::File folder = test::dictionaryFolder("reading");
  for (const bool japanese : {true, false}) {
    for (const ReadingCase& c : cases) {
      const std::string bytes = withKey(c.text, japanese ? "COST" : "POS");
      const juce::File file = test::writeBytes(folder.getChildFile("case.dic"), bytes);
      std::vector<std::string> expected;
      // Taken by value, because the steps below rewrite the entry and the table is used again for
      // the other language.
      for (std::string entry : c.expected) {
        const bool noPronunciation = entry[0] == '*';
        if (noPronunciation) entry.erase(0, 1);
        // "*word [] k=noun" is expected only in English, where it becomes "word [] pos=noun".
        if (japanese && noPronunciation) continue;
        const size_t at = entry.find(" k=");
        if (at != std::string::npos) entry.replace(at, 3, japanese ? " cost=" : " pos=");
        // The Japanese normal form: ASCII representations become full-width.
        const size_t blank = entry.find(' ');
        // The representation ends at the first space, so the cases must not have a space inside
        // one. "w [p] cost=1" becomes "ｗ [p] cost=1".
        const juce::String representation(entry.substr(0, blank));
        if (japanese) entry = toFullWidth(representation).toStdString() + entry.substr(blank);
        // A new Japanese entry of the reader has no part of speech.
        expected.push_back(entry);
      }
      const auto read = japanese ? modelEntries<JaUserDictionary>(file) : modelEntries<EnUserDictionary>(file);
      // The model must keep the order of the file; only the comparison with the engine below
      // ignores order.
      EXPECT_EQ(read, expected) << (japanese ? "ja: " : "en: ") << c.name;
      EXPECT_EQ(sorted(read), sorted(engineEntries(bytes, japanese))) << (japanese ? "ja: " : "en: ") << c.name;
    }
  }
}

TEST(UserDictionaryReading, PartOfSpeechKeysFollowEachLanguage) {
  const juce::File folder = test::dictionaryFolder("pos");
  struct Case {
    bool japanese;
    std::string line;
    std::string expected;
  };
  // Besides the levels, the cases show that keys are case-sensitive, since "pos" is ignored beside
  // READ and ACCENT, and that English reads POS but passes over READ and COST.
  const Case cases[] = {
      {true, "w [p] POS=\"名詞\",POS_GROUP1=\"固有名詞\",POS_GROUP2=\"一般\",POS_GROUP3=\"*\"", "ｗ [p] pos=名詞-固有名詞-一般"},
      {true, "w [p] POS=\"名詞-一般\"", "ｗ [p]"},
      {true, "w [p] POS_GROUP1=\"一般\"", "ｗ [p]"},
      {true, "w [p] POS=\"名詞\",POS_GROUP1=\"\",POS_GROUP2=\"一般\"", "ｗ [p] pos=名詞"},
      {true, "w [p] POS=\"名詞\",POS_GROUP2=\"一般\"", "ｗ [p] pos=名詞"},
      {true, "w [p] pos=\"名詞\",READ=\"ピー\",ACCENT=\"1\"", "ｗ [p] accent=1 reading=ピー"},
      {false, "w [p] POS=\"noun-proper\"", "w [p] pos=noun-proper"},
      {false, "w [p] POS=\"noun\",READ=\"x\",COST=\"1\"", "w [p] pos=noun"},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.line + "\n";
    const juce::File file = test::writeBytes(folder.getChildFile("pos.dic"), bytes);
    const auto read = c.japanese ? modelEntries<JaUserDictionary>(file) : modelEntries<EnUserDictionary>(file);
    EXPECT_EQ(read, std::vector<std::string>{c.expected}) << c.line;
    // No sorting is needed, as every case holds a single entry.
    EXPECT_EQ(read, engineEntries(bytes, c.japanese)) << c.line;
  }
}

TEST(UserDictionaryReading, EveryEncodingAndLineEndGivesTheSameEntries) {
  PLLOQUEN2_REQUIRE_TOOL("iconv");
  const juce::File folder = test::dictionaryFolder("encodings");
  // The text includes a comment, an empty line, an ASCII word that has to be widened, and 𠮷, which
  // lies outside the basic plane and takes a surrogate pair in UTF-16.
  const std::string text = "東京タワー [トウキョウタワー] ACCENT=\"5\"\n;;; 注釈\nABC [エービーシー]\n\n𠮷野 [ヨシノ]\n";
  const juce::File plain = test::writeBytes(folder.getChildFile("plain.dic"), text);
  const auto expected = modelEntries<JaUserDictionary>(plain);
  // Fixes the yardstick: if the plain file read as empty, the comparisons below could agree
  // without proving anything.
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(expected[1], "ＡＢＣ [エービーシー]");

  // As a text editor writes it: CR LF, a byte-order mark.
  std::string windows = "\xEF\xBB\xBF";
  // Going byte by byte is sound because a newline byte never occurs inside a multi-byte UTF-8
  // character.
  for (char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(modelEntries<JaUserDictionary>(test::writeBytes(folder.getChildFile("crlf.dic"), windows)), expected);
  std::string oldMac = text;
  // A lone carriage return, with no newline left anywhere in the file.
  std::replace(oldMac.begin(), oldMac.end(), '\n', '\r');
  EXPECT_EQ(modelEntries<JaUserDictionary>(test::writeBytes(folder.getChildFile("cr.dic"), oldMac)), expected);

  // UTF-16 of both byte orders, converted by iconv, each behind its mark.
  for (const char* order : {"UTF-16LE", "UTF-16BE"}) {
    const juce::File converted = folder.getChildFile(juce::String(order) + ".dic");
    // iconv writes no byte-order mark when the byte order is named in the encoding, so the test
    // puts one in front itself.
    const std::string mark = std::string(order) == "UTF-16LE" ? "\xFF\xFE" : "\xFE\xFF";
    const auto result = plloquen2::test::RunCommand(
        "iconv -f UTF-8 -t " + std::string(order) + " " + plloquen2::test::ShellQuote(plain.getFullPathName().toStdString()));
    ASSERT_EQ(result.exitCode, 0) << order;
    // The converted text is full of zero bytes (A is 41 00 in little-endian order), so it has to
    // stay a std::string, which carries its length.
    test::writeBytes(converted, mark + result.output);
    EXPECT_EQ(modelEntries<JaUserDictionary>(converted), expected) << order;
    // The engine is given the same converted bytes, so both readers have to recognise the encoding
    // from the mark.
    EXPECT_EQ(sorted(engineEntries(test::readBytes(converted), true)), sorted(expected)) << order;
  }
  // Broken UTF-16 reads as no file at all.
  EXPECT_TRUE(modelEntries<JaUserDictionary>(test::writeBytes(folder.getChildFile("odd.dic"), "\xFF\xFE\x41")).empty());
}

TEST(UserDictionaryReading, MissingFoldersAndUnreadableFilesGiveOneBlankEntry) {
  const juce::File folder = test::dictionaryFolder("missing");
  // A folder under a dictionary's name: the path exists but cannot be read as a file.
  folder.getChildFile("folder.dic").createDirectory();
  // A name that does not exist, the folder, and an empty juce::File with no path must all end in
  // the same state.
  for (const juce::File& file : {folder.getChildFile("none.dic"), folder.getChildFile("folder.dic"), juce::File()}) {
    JaUserDictionary dictionary;
    dictionary.load(file);
    ASSERT_EQ(dictionary.tree.getNumChildren(), 1) << file.getFullPathName();
    EXPECT_EQ(dictionary.tree.getChild(0)[DictionaryIds::pos].toString(), JaUserDictionary::defaultPartOfSpeech);
    // Adding the blank row is not an undoable step, so a fresh dictionary starts with nothing to
    // undo.
    EXPECT_FALSE(dictionary.undoManager.canUndo());
  }
}

}  // namespace
}  // namespace loquen

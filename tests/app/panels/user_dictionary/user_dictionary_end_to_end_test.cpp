// A word saved by the dictionary reaches the real analysers: the processor's
// Japanese analyser after reloadUserDictionary, Debian's MeCab with the
// equivalent dictionary compiled by mecab-dict-index, and the engine's own
// command-line tool reading the saved file in a separate process.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/panels/user_dictionary/user_dictionary_test_support.h"
#include "constants/folder_constants.h"
#include "panels/user_dictionary/model/ja_user_dictionary.h"
#include "processor/loquen_processor.h"
#include "plml/plml_utilities.h"
#include "processor/loquen_text_analyzer.h"
#include "facade/pl_analyzed_text.h"
#include "support/test_support.h"

namespace loquen {
namespace {

namespace fs = std::filesystem;
using plloquen2::test::RunCommand;
using plloquen2::test::ShellQuote;

const fs::path kNaistJdic = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
const char* const kDictionaryCompiler = "/usr/lib/mecab/mecab-dict-index";

// This word opens kSentence and stands again in the hand-written user.csv line, so the three must
// change together.
const juce::String kWord = juce::String::fromUTF8("鏡音");
// Four morae, カ ガ ミ ネ, which kHighLow matches with one letter each. A reading of another length
// also needs a new "lhll", a new "2/4" in user.csv and new phonemes in the synthesis test.
const juce::String kPronunciation = juce::String::fromUTF8("カガミネ");
// Accent nucleus 2 of four morae: low, high, low, low.
const char* const kHighLow = "lhll";
const std::string kSentence = "鏡音は静かな声で歌う。";

// Saves the word as a user types it: the blank row, then its fields.
juce::File saveWord() {
  const juce::File file = getFolders().jaJpUserDictionaryFile;
  file.getParentDirectory().createDirectory();
  // With the file gone, load leaves a single blank row, so child 0 below is that row and not an
  // earlier entry.
  file.deleteFile();
  JaUserDictionary dictionary;
  dictionary.load(file);
  // A ValueTree is a handle to shared data, so word still refers to this row after the first
  // property makes the dictionary append a new blank one behind it.
  juce::ValueTree word = dictionary.tree.getChild(0);
  word.setProperty(DictionaryIds::representation, kWord, nullptr);
  word.setProperty(DictionaryIds::pronunciation, kPronunciation, nullptr);
  word.setProperty(DictionaryIds::accent, 2, nullptr);
  // Each level between hyphens is one column of the MeCab entry: 名詞,固有名詞,人名,姓.
  word.setProperty(DictionaryIds::pos, juce::String::fromUTF8("名詞-固有名詞-人名-姓"), nullptr);
  // The same cost as in user.csv, so that both analysers weigh the word alike when their
  // segmentations are compared.
  word.setProperty(DictionaryIds::cost, "3000", nullptr);
  // An ASSERT macro cannot be used here, because it returns without a value and this function
  // returns the file.
  EXPECT_TRUE(dictionary.save(file));
  return file;
}

// The words of a markup text with one attribute each, "text=value".
juce::StringArray wordsWith(const juce::String& markup, const char* attribute) {
  // Only word elements exactly two levels below the root are collected: a phrase holding 鏡音 with
  // hl "lhll" gives "鏡音=lhll". A missing attribute gives "鏡音=", and markup that does not parse
  // gives an empty list.
  juce::StringArray out;
  const auto root = juce::parseXML(markup);
  if (root == nullptr) return out;
  for (auto* phrase : root->getChildIterator()) {
    for (auto* word : phrase->getChildIterator()) {
      if (word->hasTagName("word")) out.add(word->getAllSubText() + "=" + word->getStringAttribute(attribute));
    }
  }
  return out;
}

bool haveJapanese() { return getFolders().systemDictionaryFolder.getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile(); }

TEST(UserDictionaryEndToEnd, ASavedWordIsReadByTheProcessorsAnalyserAfterTheReload) {
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data is not in the installation layout";
  // The file is shared by the tests here, so a leftover would give the first analyser the word
  // already.
  getFolders().jaJpUserDictionaryFile.deleteFile();
  LoquenProcessor processor(nullptr, nullptr);
  TextAnalyzer* before = processor.getTextAnalyzer("ja_JP");
  ASSERT_NE(before, nullptr);
  // The baseline: were the reading already there without the entry, the check after the reload
  // would prove nothing.
  EXPECT_FALSE(wordsWith(before->analyze(juce::String::fromUTF8(kSentence.c_str()), {}), "pronunciation")
                   .contains(kWord + "=" + kPronunciation));

  saveWord();
  processor.reloadUserDictionary("ja_JP");
  // Fetched again after the reload, so that nothing relies on the earlier pointer still being
  // valid.
  TextAnalyzer* after = processor.getTextAnalyzer("ja_JP");
  ASSERT_NE(after, nullptr);
  const juce::String markup = after->analyze(juce::String::fromUTF8(kSentence.c_str()), {});
  EXPECT_TRUE(wordsWith(markup, "pronunciation").contains(kWord + "=" + kPronunciation)) << markup;
  EXPECT_TRUE(wordsWith(markup, "hl").contains(kWord + "=" + kHighLow)) << markup;
  getFolders().jaJpUserDictionaryFile.deleteFile();
}

// The synthesis thread's analyser loads no user dictionary: it turns the
// stored markup into phonemes, and the stored markup carries the reading of
// the message thread's analyser, rebuilt after the save. So a sentence
// analysed after the save is heard with the user's reading.
TEST(UserDictionaryEndToEnd, TheSynthesisAnalyserSpeaksTheStoredReading) {
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data is not in the installation layout";
  // A failed assertion leaves a test before its last line deletes the file, so the file is removed
  // at the start as well.
  getFolders().jaJpUserDictionaryFile.deleteFile();
  LoquenProcessor processor(nullptr, nullptr);
  const juce::String sentence = juce::String::fromUTF8(kSentence.c_str());
  const juce::String before = processor.getTextAnalyzer("ja_JP")->analyze(sentence, {});
  saveWord();
  processor.reloadUserDictionary("ja_JP");
  const juce::String after = processor.getTextAnalyzer("ja_JP")->analyze(sentence, {});

  // Built without the user dictionary, so the reading can reach the phonemes only through the
  // markup.
  JaTextAnalyzer synthesis(false);
  ASSERT_TRUE(synthesis.isLoaded());
  const auto phonemesOf = [&](const juce::String& markup) {
    // A parse failure is recorded and an empty text analysed instead, so the lambda can still
    // return a string and the test goes on.
    const auto root = PlmlUtilities::parseMarkup(markup);
    EXPECT_NE(root, nullptr);
    const auto analysed = synthesis.createAnalyzedText(root != nullptr ? PlmlUtilities::getInnerMarkup(*root) : "");
    std::vector<std::string> phonemes;
    if (analysed != nullptr) analysed->GetPhonemeList(phonemes);
    std::string joined;
    // A space after every phoneme lets a sequence be searched for as plain text, and the space
    // that ends the searched reading makes its final "e" match a whole phoneme.
    for (const std::string& phoneme : phonemes) joined += phoneme + " ";
    return joined;
  };
  const std::string reading = "k a g a m i n e ";
  EXPECT_EQ(phonemesOf(before).find(reading), std::string::npos) << phonemesOf(before);
  EXPECT_NE(phonemesOf(after).find(reading), std::string::npos) << phonemesOf(after);
  getFolders().jaJpUserDictionaryFile.deleteFile();
}

TEST(UserDictionaryEndToEnd, MecabWithTheEquivalentDictionarySegmentsTheSentenceTheSameWay) {
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data is not in the installation layout";
  PLLOQUEN2_REQUIRE_TOOL("mecab");
  PLLOQUEN2_REQUIRE_TOOL(kDictionaryCompiler);
  if (!fs::exists(kNaistJdic / "sys.dic")) GTEST_SKIP() << "open-jtalk-mecab-naist-jdic is not installed; run scripts/setup.sh";
  saveWord();
  // This analyser gets no reload, so the word has to be saved before it is built.
  JaTextAnalyzer analyzer(true);
  ASSERT_TRUE(analyzer.isLoaded());
  juce::StringArray ours;
  for (const juce::String& word : wordsWith(analyzer.analyze(juce::String::fromUTF8(kSentence.c_str()), {}), "pronunciation")) {
    // Only the text before "=" matters here, so the attribute asked for above has no effect on the
    // comparison.
    ours.add(word.upToFirstOccurrenceOf("=", false, false));
  }

  // The same entry as MeCab source, context ids from naist-jdic's rules.
  const plloquen2::test::TempDir temp;
  const fs::path folder = temp / "dic";
  fs::create_directories(folder);
  // dicrc is left out because the test writes its own below; through a link, that write would land
  // in the installed file.
  for (const auto& entry : fs::directory_iterator(kNaistJdic)) {
    if (entry.path().filename() != "dicrc") fs::create_symlink(entry.path(), folder / entry.path().filename());
  }
  plloquen2::test::WriteFileBytes(folder / "dicrc",
                                  "cost-factor = 800\nbos-feature = BOS/EOS,*,*,*,*,*,*,*,*\neval-size = 8\n"
                                  "unk-eval-size = 4\nconfig-charset = UTF-8\n");
  // The entry repeats saveWord: cost 3000, the four part-of-speech levels, the reading, and 2/4
  // for accent 2 of four morae. The two empty fields after the word are the context ids, left to
  // the compiler.
  plloquen2::test::WriteFileBytes(temp / "user.csv", "鏡音,,,3000,名詞,固有名詞,人名,姓,*,*,鏡音,カガミネ,カガミネ,2/4,*\n");
  const auto compiled = RunCommand(std::string(kDictionaryCompiler) + " -d " + ShellQuote(folder.string()) + " -u " +
                                   ShellQuote((temp / "user.dic").string()) + " -f utf-8 -t utf-8 " +
                                   ShellQuote((temp / "user.csv").string()) + " >/dev/null 2>&1");
  ASSERT_EQ(compiled.exitCode, 0);
  plloquen2::test::WriteFileBytes(temp / "input.txt", kSentence + "\n");
  const auto result = RunCommand("mecab -d " + ShellQuote(folder.string()) + " -u " + ShellQuote((temp / "user.dic").string()) +
                                 " " + ShellQuote((temp / "input.txt").string()));
  ASSERT_EQ(result.exitCode, 0);
  juce::StringArray reference;
  for (const juce::String& line : juce::StringArray::fromLines(juce::String::fromUTF8(result.output.c_str()))) {
    // MeCab prints one line per word, the surface form before a tab, and closes the sentence with
    // EOS, which is not a word.
    if (line == "EOS" || line.isEmpty()) continue;
    reference.add(line.upToFirstOccurrenceOf("\t", false, false));
  }
  // Two analysers that both split the word would still agree with each other, so its presence is
  // checked apart from the equality.
  EXPECT_TRUE(reference.contains(kWord)) << reference.joinIntoString("|");
  EXPECT_EQ(ours, reference) << ours.joinIntoString("|") << " against " << reference.joinIntoString("|");
  getFolders().jaJpUserDictionaryFile.deleteFile();
}

TEST(UserDictionaryEndToEnd, TheEnginesCommandLineToolReadsTheSavedFile) {
  const fs::path tool = fs::path(std::getenv("PLLOQUEN2_BINARY_DIR") ? std::getenv("PLLOQUEN2_BINARY_DIR") : ".") /
                        "tools" / "loquen-cli" / "loquen-cli";
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data is not in the installation layout";
  if (!fs::exists(tool)) GTEST_SKIP() << "loquen-cli was not built";
  // Saved after the skips, so a skipped run leaves no dictionary behind.
  const juce::File file = saveWord();
  const std::string command = ShellQuote(tool.string()) + " analyze --data " +
                              ShellQuote(getFolders().systemDictionaryFolder.getFullPathName().toStdString()) +
                              " --user-dict " + ShellQuote(file.getFullPathName().toStdString()) + " --labels none " +
                              ShellQuote(kSentence);
  const auto result = RunCommand(command);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const juce::String output = juce::String::fromUTF8(result.output.c_str());
  // Whatever the tool prints before the first "<" or after the last ">" is cut off. The wrapper
  // then supplies the single root that XML needs and puts the words at the depth wordsWith reads.
  const juce::String tagged = output.fromFirstOccurrenceOf("<", true, false).upToLastOccurrenceOf(">", true, false);
  const juce::String markup = "<plml>" + tagged + "</plml>";
  EXPECT_TRUE(wordsWith(markup, "pronunciation").contains(kWord + "=" + kPronunciation)) << output;
  EXPECT_TRUE(wordsWith(markup, "hl").contains(kWord + "=" + kHighLow)) << output;
  file.deleteFile();
}

}  // namespace
}  // namespace loquen

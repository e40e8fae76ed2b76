// The analysers with the engine's real Japanese front end.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "facade/pl_analyzed_text.h"
#include "processor/loquen_text_analyzer.h"
#include "plml/plml_utilities.h"
#include "support/test_support.h"

namespace loquen {
namespace {

namespace fs = std::filesystem;

juce::File languageRoot() {
  return juce::File(juce::String((plloquen2::test::BinaryDir() / "language").string()));
}

juce::String u8(const char* text) { return juce::String::fromUTF8(text); }

bool haveJapanese() { return languageRoot().getChildFile("ja_JP.UTF-8/sys.dic").existsAsFile(); }

// xmllint's verdict on a piece of markup; nullopt when xmllint is missing.
std::optional<bool> xmllintAccepts(const juce::String& markup) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return std::nullopt;
  const juce::File file = juce::File::createTempFile(".xml");
  file.replaceWithText(markup);
  const bool ok =
      std::system(("xmllint --noout '" + file.getFullPathName() + "' 2>/dev/null").toRawUTF8()) == 0;
  file.deleteFile();
  return ok;
}

juce::StringArray wordAttribute(const juce::String& markup, const char* attribute) {
  juce::StringArray values;
  if (auto root = PlmlUtilities::parseMarkup(markup))
    for (auto* phrase : root->getChildIterator())
      for (auto* word : phrase->getChildIterator()) values.add(word->getAllSubText() + "=" + word->getStringAttribute(attribute));
  return values;
}

TEST(TextAnalyzerEngine, MarkupCacheAndRefusedText) {
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data was not built";
  JaTextAnalyzer analyzer(false, languageRoot());
  ASSERT_TRUE(analyzer.isLoaded());
  EXPECT_EQ(analyzer.getLanguage(), "ja_JP");

  const juce::String markup = analyzer.analyze(u8("今日は晴れです。"), {});
  ASSERT_TRUE(markup.startsWith("<plml>")) << markup;
  EXPECT_FALSE(markup.contains("byte_index"));
  if (auto ok = xmllintAccepts(markup)) EXPECT_TRUE(*ok) << markup;
  else std::fprintf(stderr, "xmllint is not installed (scripts/setup.sh installs libxml2-utils)\n");

  const int calls = analyzer.getEngineCallCount();
  analyzer.analyze(u8("東京の空は青い。"), {});
  EXPECT_EQ(analyzer.analyze(u8("今日は晴れです。"), {}), markup);
  EXPECT_EQ(analyzer.getEngineCallCount(), calls + 2);  // one new text, normalised and analysed; no call for the repeat

  for (const char* bad : {"a<b", "a< b", "<w>open", "a\x01" "b", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(analyzer.analyze(u8(bad), {}), "");
  }
  EXPECT_EQ(analyzer.analyze("ab\nc", {}), analyzer.analyze("abc", {}));
}

TEST(TextAnalyzerEngine, EditingOneWordKeepsTheOthersCorrections) {
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data was not built";
  JaTextAnalyzer analyzer(false, languageRoot());
  ASSERT_TRUE(analyzer.isLoaded());
  const juce::String first = analyzer.analyze(u8("東京の空は青い。"), {});
  auto root = PlmlUtilities::parseMarkup(first);
  ASSERT_NE(root, nullptr) << first;
  // The user corrects the pronunciation of "東京".
  juce::XmlElement* tokyo = root->getChildElement(0)->getChildElement(0);
  ASSERT_EQ(tokyo->getAllSubText(), u8("東京")) << first;
  tokyo->setAttribute("pronunciation", u8("トウキョウ"));
  const juce::String corrected = PlmlUtilities::toMarkupString(*root);

  // "青い" becomes "赤い": the corrected word keeps its pronunciation, the
  // new word gets the engine's.
  const int calls = analyzer.getEngineCallCount();
  const juce::StringArray after = wordAttribute(analyzer.analyze(u8("東京の空は赤い。"), corrected), "pronunciation");
  EXPECT_GT(analyzer.getEngineCallCount(), calls);
  EXPECT_TRUE(after.contains(u8("東京=トウキョウ"))) << after.joinIntoString(" ");
  EXPECT_TRUE(after.contains(u8("赤い=アカイ"))) << after.joinIntoString(" ");
  // Unchanged text with the correction: carried over too.
  const juce::StringArray same = wordAttribute(analyzer.analyze(u8("東京の空は青い。"), corrected), "pronunciation");
  EXPECT_TRUE(same.contains(u8("東京=トウキョウ"))) << same.joinIntoString(" ");
  // Without the earlier markup the engine's own reading comes back.
  EXPECT_TRUE(wordAttribute(first, "pronunciation").contains(u8("東京=トーキョー")));
}

TEST(TextAnalyzerEngine, UnloadedAnalyserAnswersNothing) {
  JaTextAnalyzer analyzer(false, juce::File("/nonexistent/dic"));
  EXPECT_FALSE(analyzer.isLoaded());
  EXPECT_EQ(analyzer.analyze(u8("今日"), {}), "");
  EXPECT_EQ(analyzer.createAnalyzedText(u8("今日")), nullptr);
}

TEST(TextAlignment, CharactersAlignByLeastEdits) {
  const auto align = [](const char* a, const char* b) {
    const auto points = [](const char* text) {
      std::u32string out;
      const juce::String held = juce::String::fromUTF8(text);  // outlives the pointer into it
      for (auto p = held.getCharPointer(); !p.isEmpty();) out.push_back((char32_t)p.getAndAdvance());
      return out;
    };
    return LoquenProcessorImpl::alignCharacters(points(a), points(b));
  };
  EXPECT_EQ(align("abc", "abc"), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(align("abc", "xabc"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(align("abXc", "abc"), (std::vector<int>{0, 1, -1, 2}));
  EXPECT_EQ(align("青い", "赤い"), (std::vector<int>{-1, 1}));
  EXPECT_EQ(align("", "abc"), (std::vector<int>{}));
  EXPECT_EQ(align("ab", ""), (std::vector<int>{-1, -1}));
}

TEST(TextAlignment, HugeTextsSkipTheMerge) {
  // 5,000 × 5,000 characters would need 25 M cells: the merge is skipped and
  // the tree stays as it was.
  juce::String longText = juce::String::repeatedString("a", 5000);
  auto tree = PlmlUtilities::parseContent(longText);
  ASSERT_NE(tree, nullptr);
  auto earlier = PlmlUtilities::parseMarkup("<plml><acoustic_phrase><word>" + longText + "</word></acoustic_phrase></plml>");
  ASSERT_NE(earlier, nullptr);
  LoquenProcessorImpl::mergeEarlierAnalysis(*tree, *earlier);
  EXPECT_EQ(tree->getNumChildElements(), 1);
  EXPECT_TRUE(tree->getChildElement(0)->isTextElement());
}

TEST(TextAlignment, MergeCopiesUnchangedWordsAndWholePhrases) {
  auto earlier = PlmlUtilities::parseMarkup(
      "<plml><acoustic_phrase n=\"1\"><word p=\"A\">ab</word><word p=\"B\">cd</word></acoustic_phrase>"
      "<acoustic_phrase n=\"2\"><word p=\"C\">ef</word></acoustic_phrase></plml>");
  ASSERT_NE(earlier, nullptr);
  auto tree = PlmlUtilities::parseContent("abcdXf");
  ASSERT_NE(tree, nullptr);
  LoquenProcessorImpl::mergeEarlierAnalysis(*tree, *earlier);
  // The first phrase is unchanged and carried whole; "ef" became "Xf".
  EXPECT_EQ(PlmlUtilities::getInnerMarkup(*tree),
            "<acoustic_phrase n=\"1\"><word p=\"A\">ab</word><word p=\"B\">cd</word></acoustic_phrase>Xf");

  auto second = PlmlUtilities::parseContent("zabcd");
  LoquenProcessorImpl::mergeEarlierAnalysis(*second, *earlier);
  EXPECT_EQ(PlmlUtilities::getInnerMarkup(*second),
            "z<acoustic_phrase n=\"1\"><word p=\"A\">ab</word><word p=\"B\">cd</word></acoustic_phrase>");
}

// Markup handed over in the engine's form (what the sentence editor's rows
// send after an edit) keeps "&", "<" and "\"" as the characters, where typed
// text keeps "&amp;" as five characters.
TEST(TextAnalyzerEngine, EngineFormKeepsEscapedCharacters) {
  if (!haveJapanese()) GTEST_SKIP() << "the Japanese language data was not built";
  JaTextAnalyzer analyzer(false, languageRoot());
  ASSERT_TRUE(analyzer.isLoaded());
  const auto text = [](const juce::String& markup) {
    auto root = PlmlUtilities::parseMarkup(markup);
    return root != nullptr ? root->getAllSubText() : juce::String("unparsable");
  };
  // Stored markup whose first word holds the characters as plain ASCII (as a
  // project or a REST client may give it), one reading typed into です.
  auto stored = PlmlUtilities::parseMarkup(
      u8("<plml><acoustic_phrase><word>a&quot;b&lt;c&amp;d</word><word pronunciation=\"デス\">です</word>"
         "<word>。</word></acoustic_phrase></plml>"));
  ASSERT_NE(stored, nullptr);
  const juce::String inner = PlmlUtilities::getInnerMarkup(*stored);
  const juce::String edited = analyzer.analyzeInner(inner);
  // The analyser widens ASCII: the reference is the unedited analysis of the
  // same text, typed with the one character typed text cannot hold ("<")
  // already wide.
  const juce::String reference = analyzer.analyze(u8("a\"b\uFF1Cc&dです。"), {});
  ASSERT_FALSE(reference.isEmpty());
  EXPECT_EQ(text(edited), text(reference)) << edited;
  EXPECT_TRUE(wordAttribute(edited, "pronunciation").contains(u8("です=デス"))) << edited;
  // The round trip of the result is unchanged, through the cache and not.
  EXPECT_EQ(analyzer.analyzeInner(PlmlUtilities::getInnerMarkup(*PlmlUtilities::parseMarkup(edited))), edited);
  EXPECT_EQ(analyzer.analyzeInner(inner), edited);
  // Typed text still reads a reference as its characters.
  EXPECT_EQ(text(analyzer.analyze("a&amp;b", {})), u8("ａ＆ａｍｐ；ｂ"));

  // The English analyser does not widen: the word comes back as it went in.
  EnTextAnalyzer english(false, languageRoot());
  if (!english.isLoaded()) GTEST_SKIP() << "the English language data was not built";
  juce::XmlElement content("plml");
  content.addTextElement("R&D <a\"b>.");
  EXPECT_EQ(text(english.analyzeInner(PlmlUtilities::getInnerMarkup(content))).removeCharacters(" "), "R&D<a\"b>.");
}

}  // namespace
}  // namespace loquen

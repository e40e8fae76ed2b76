// The markup helpers: stored markup read and written byte for byte, the
// escaping, protected white space, the content reader, the attribute
// strippers, and what crosses to and from the engine's tagged-text reader
// and writer.

#include <gtest/gtest.h>

#include <sstream>

#include "foundation/structured_text/structured_text.h"
#include "foundation/structured_text/structured_text_reader.h"
#include "foundation/structured_text/structured_text_writer.h"
#include "foundation/text/utf8_char_range.h"
#include "plml/plml_utilities.h"

namespace loquen {
namespace {

juce::String utf8(const char* text) { return juce::String::fromUTF8(text); }

// The words' texts as the engine's tagged-text reader sees them.
std::vector<std::string> engineWords(const juce::String& tagged) {
  plloquen2::Utf8CharRange range;
  plloquen2::StructuredText text;
  plloquen2::StructuredTextReader(text, range).FromString(tagged.toStdString());
  std::vector<std::string> words;
  for (size_t i = 0; i < text.GetWordCount(); ++i) words.push_back(text.GetWord(i).GetText());
  return words;
}

TEST(PlmlUtilitiesTest, StoredMarkupComesBackByteForByte) {
  const juce::String stored = utf8(
      "<plml><acoustic_phrase chain=\"0\" note=\"a&quot;b&amp;c&apos;d&lt;e>f\"><word pronunciation=\"キョウ\" "
      "phoneme=\"ky,o,o\" hl=\"LHH\">今日</word><word pos=\"sym\">&amp;&lt;&apos;\">]]&gt;</word>"
      "<word phoneme=\"\"/></acoustic_phrase><acoustic_phrase/></plml>");
  const auto root = PlmlUtilities::parseMarkup(stored);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(PlmlUtilities::toMarkupString(*root), stored);
}

// Markup is read from clients, pasted text, project files and imports: a
// processing instruction or declaration, which the markup never holds, is
// refused before the XML reader sees it (JUCE's reader loops for ever on
// "<??>" inside an element), and every such text comes back at once.
TEST(PlmlUtilitiesTest, DeclarationsAndProcessingInstructionsAreRefusedAtOnce) {
  for (const char* markup : {"<plml><??>x</plml>", "<plml><?", "<plml>a<?x y?>b</plml>", "<?xml version=\"1.0\"?><plml/>",
                             "<plml><!DOCTYPE plml></plml>", "<plml><!-- note --></plml>", "<plml><![CDATA[x]]></plml>",
                             "<plml>\xe3\x80\x80<??></plml>"}) {
    SCOPED_TRACE(markup);
    EXPECT_EQ(PlmlUtilities::parseMarkup(juce::String::fromUTF8(markup)), nullptr);
  }
  // Ordinary markup still reads, a lone "?" or "!" in text included.
  const auto plain = PlmlUtilities::parseMarkup("<plml>why? now!</plml>");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getAllSubText(), "why? now!");
}

TEST(PlmlUtilitiesTest, EscapingOfTextAndValues) {
  const struct {
    const char* input;
    const char* text;
    const char* value;
  } cases[] = {
      {"a&b<c", "a&amp;b&lt;c", "a&amp;b&lt;c"},
      {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
      {"it's", "it&apos;s", "it&apos;s"},
      {"]]>", "]]&gt;", "]]>"},
      {"a>b", "a>b", "a>b"},
      {"&amp;", "&amp;amp;", "&amp;amp;"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlmlUtilities::escapeText(c.input), c.text) << c.input;
    EXPECT_EQ(PlmlUtilities::escapeAttributeValue(c.input), c.value) << c.input;
  }
}

TEST(PlmlUtilitiesTest, IdeographicSpaceSurvivesParsingAndAPlainSpaceDoesNot) {
  const auto ideographic = PlmlUtilities::parseMarkup(
      utf8("<plml><acoustic_phrase><word a=\"\xE3\x80\x80x\">\xE3\x80\x80</word></acoustic_phrase></plml>"));
  ASSERT_NE(ideographic, nullptr);
  const juce::XmlElement* word = ideographic->getChildElement(0)->getChildElement(0);
  ASSERT_EQ(word->getNumChildElements(), 1);
  EXPECT_EQ(word->getChildElement(0)->getText(), utf8("\xE3\x80\x80"));
  EXPECT_EQ(word->getStringAttribute("a"), utf8("\xE3\x80\x80x"));
  EXPECT_TRUE(PlmlUtilities::isProtectedWhitespace(0x3000));
  EXPECT_TRUE(PlmlUtilities::isProtectedWhitespace(0x0B));
  EXPECT_FALSE(PlmlUtilities::isProtectedWhitespace(' '));
  EXPECT_FALSE(PlmlUtilities::isProtectedWhitespace('\t'));
  EXPECT_FALSE(PlmlUtilities::isProtectedWhitespace('a'));

  const auto plain = PlmlUtilities::parseMarkup("<plml><acoustic_phrase><word> </word></acoustic_phrase></plml>");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getChildElement(0)->getChildElement(0)->getNumChildElements(), 0);

  // A private-use character equal to the placeholder given in the same call
  // comes back as the white space it stood for.
  const auto clash = PlmlUtilities::parseMarkup(utf8("<plml><word>\xE3\x80\x80|\xEE\x80\x80</word></plml>"));
  ASSERT_NE(clash, nullptr);
  EXPECT_EQ(clash->getChildElement(0)->getAllSubText(), utf8("\xE3\x80\x80|\xE3\x80\x80"));
  EXPECT_EQ(PlmlUtilities::parseMarkup("<plml><word>x</plml>"), nullptr);
}

TEST(PlmlUtilitiesTest, ContentReaderBuildsTextNodesAndElements) {
  const auto plain = PlmlUtilities::parseContent(utf8("今日は&amp;"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getTagName(), "plml");
  ASSERT_EQ(plain->getNumChildElements(), 1);
  EXPECT_EQ(plain->getChildElement(0)->getText(), utf8("今日は&amp;")) << "no reference decoding";

  const auto lines = PlmlUtilities::parseContent("ab\nc");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->getNumChildElements(), 2);
  EXPECT_EQ(lines->getAllSubText(), "abc");

  const auto nested =
      PlmlUtilities::parseContent("x<acoustic_phrase a=\"1\"><word phoneme=\"a\" hl=\"L\">y</word></acoustic_phrase>z");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(PlmlUtilities::toMarkupString(*nested),
            "<plml>x<acoustic_phrase a=\"1\"><word phoneme=\"a\" hl=\"L\">y</word></acoustic_phrase>z</plml>");
  EXPECT_EQ(PlmlUtilities::parseContent("<word>open"), nullptr);
  EXPECT_EQ(PlmlUtilities::parseContent("a\x01"), nullptr);

  const auto decoded = PlmlUtilities::parseMarkup("<plml>&amp;</plml>");
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->getAllSubText(), "&");
}

TEST(PlmlUtilitiesTest, StrippersTouchOnlyPhraseWords) {
  auto root = PlmlUtilities::parseMarkup(
      "<plml><acoustic_phrase><word pos=\"n\" begin_byte_index=\"0\" pronunciation=\"a\" end_byte_index=\"1\" "
      "phoneme=\"a\" hl=\"L\">a</word></acoustic_phrase>"
      "<word begin_byte_index=\"1\" end_byte_index=\"2\" phoneme=\"b\">b</word></plml>");
  ASSERT_NE(root, nullptr);
  PlmlUtilities::removeByteIndexes(*root);
  EXPECT_EQ(PlmlUtilities::toMarkupString(*root),
            "<plml><acoustic_phrase><word pos=\"n\" pronunciation=\"a\" phoneme=\"a\" hl=\"L\">a</word>"
            "</acoustic_phrase><word begin_byte_index=\"1\" end_byte_index=\"2\" phoneme=\"b\">b</word></plml>");
  PlmlUtilities::removePronunciations(*root);
  PlmlUtilities::removePronunciations(*root);  // absent attributes are passed over
  EXPECT_EQ(PlmlUtilities::toMarkupString(*root),
            "<plml><acoustic_phrase><word pos=\"n\" hl=\"L\">a</word></acoustic_phrase>"
            "<word begin_byte_index=\"1\" end_byte_index=\"2\" phoneme=\"b\">b</word></plml>");
}

TEST(PlmlUtilitiesTest, TheEngineReadsExactlyTheCharactersOfTheTree) {
  // A stored word "a<b" (from "&lt;" in stored markup) and a typed "x&lt;y"
  // (five plain characters in the middle) reach the engine unchanged.
  auto stored = PlmlUtilities::parseMarkup(
      "<plml><acoustic_phrase x=\"&quot;&lt;&amp;\"><word>a&lt;b</word><word>c&amp;d&gt;</word>"
      "</acoustic_phrase></plml>");
  ASSERT_NE(stored, nullptr);
  const juce::String inner = PlmlUtilities::getInnerMarkup(*stored);
  EXPECT_EQ(inner, "<acoustic_phrase x=\"&quot;&lt;&amp;\"><word>a&lt;b</word><word>c&amp;d&gt;</word>"
                   "</acoustic_phrase>");
  EXPECT_EQ(engineWords(inner), (std::vector<std::string>{"a<b", "c&d>"}));

  const auto typed = PlmlUtilities::parseContent("x&lt;y<word></word>");
  ASSERT_NE(typed, nullptr);
  const juce::String typedInner = PlmlUtilities::getInnerMarkup(*typed);
  EXPECT_EQ(typedInner, "x&amp;lt;y<word></word>") << "never the short form";
  EXPECT_EQ(engineWords(typedInner), (std::vector<std::string>{"x&lt;y", ""}));
}

TEST(PlmlUtilitiesTest, TheEnginesTaggedTextReadsBackDecoded) {
  // The engine's writer prints words holding "&", "<", a quote and a line
  // feed; the tagged-text reader gives the characters back.
  plloquen2::Utf8CharRange range;
  plloquen2::StructuredText text;
  plloquen2::StructuredTextReader(text, range)
      .FromString("<acoustic_phrase><word note=\"a&quot;b&#9;c&apos;\">&amp;&lt;&#10;</word></acoustic_phrase>");
  std::ostringstream tagged;
  plloquen2::StructuredTextWriter(text, plloquen2::StructuredTextWriter::kAcousticPhrases).ToString(tagged);
  ASSERT_NE(tagged.str().find("&amp;"), std::string::npos) << tagged.str();

  const auto root = PlmlUtilities::parseTaggedText(juce::String::fromUTF8(tagged.str().c_str()));
  ASSERT_NE(root, nullptr) << tagged.str();
  const juce::XmlElement* word = root->getChildElement(0)->getChildElement(0);
  EXPECT_EQ(word->getAllSubText(), "&<\n");
  EXPECT_EQ(word->getStringAttribute("note"), "a\"b\tc'");
  // Stored again, the word is escaped for storage.
  EXPECT_EQ(PlmlUtilities::toMarkupString(*root->getChildElement(0)),
            "<acoustic_phrase><word note=\"a&quot;b\tc&apos;\">&amp;&lt;\n</word></acoustic_phrase>");
  // References the engine does not write stay plain text.
  const auto plain = PlmlUtilities::parseTaggedText("a&b &#0; &#xD800; &unknown;");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getAllSubText(), "a&b &#0; &#xD800; &unknown;");
}

TEST(PlmlUtilitiesTest, RestoreCharactersReplacesTableKeys) {
  const std::map<juce::juce_wchar, juce::juce_wchar> table = {{0xE000, 0x3000}, {0xE001, 0x0B}};
  EXPECT_EQ(PlmlUtilities::restoreCharacters(table, juce::String::charToString(0xE001) + "a" +
                                                        juce::String::charToString(0xE000)),
            juce::String::charToString(0x0B) + "a" + juce::String::charToString(0x3000));
  EXPECT_EQ(PlmlUtilities::restoreCharacters({}, "abc"), "abc");
}

}  // namespace
}  // namespace loquen

// The translation tables: the same keys in both, the choice of table by the
// display language, and every literal the application passes to TRANS or
// juce::translate present among the keys.

#include "app/support/app_test_support.h"
#include "settings/loquen_config.h"
#include "translations/translations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace {

// The expected size of each table; adding or removing a key means changing this number together
// with both tables.
constexpr int keyCount = 371;

// Sorts the keys so that two tables listing them in a different order still compare equal. Both
// false arguments keep upper and lower case distinct, in the table and in the sorting.
juce::StringArray keysOf(const juce::String& language) {
  const juce::LocalisedStrings table(loquen::getTranslationTableText(language), false);
  auto keys = table.getMappings().getAllKeys();
  keys.sort(false);
  return keys;
}

// Texts the application shows that are no key of either table: they are
// shown unchanged in every language.
const juce::StringArray untranslatedTexts{"(New Project)", "News"};

class Translations : public ::testing::Test {
 protected:
  // The current mappings are global to the process, so they are dropped after each test and no
  // table reaches the next one.
  void TearDown() override { juce::LocalisedStrings::setCurrentMappings(nullptr); }
};

TEST_F(Translations, BothTablesHoldTheSameKeys) {
  const auto english = keysOf("en");
  const auto japanese = keysOf("ja");
  EXPECT_EQ(english.size(), keyCount);
  EXPECT_EQ(english, japanese);

  const juce::LocalisedStrings englishTable(loquen::getTranslationTableText("en"), false);
  const juce::LocalisedStrings japaneseTable(loquen::getTranslationTableText("ja"), false);
  EXPECT_EQ(englishTable.getLanguageName(), "English");
  EXPECT_EQ(englishTable.getCountryCodes(), juce::StringArray("en"));
  EXPECT_EQ(japaneseTable.getLanguageName(), "Japanese");
  EXPECT_EQ(japaneseTable.getCountryCodes(), juce::StringArray("ja"));
  int translated = 0;
  for (const auto& key : english) {
    // The keys are the English texts themselves, so the English table must map each one to itself.
    EXPECT_EQ(englishTable.translate(key), key);
    const auto japaneseText = japaneseTable.translate(key);
    EXPECT_TRUE(japaneseText.isNotEmpty()) << key;
    // A placeholder must be in both texts or in neither: a key with "@COUNT@" whose translation
    // lacks it compares true with false and fails.
    for (const char* placeholder : {"@COUNT@", "@TYPES@", "@FOLDER@", "@EDITOR_VERSION@", "CMDN", "\n"})
      EXPECT_EQ(key.contains(placeholder), japaneseText.contains(placeholder)) << key;
    if (japaneseText != key) ++translated;
  }
  // With 371 keys at least 362 must differ from their translation, which leaves room for up to
  // nine texts that are the same in both languages.
  EXPECT_GT(translated, keyCount - 10);
  // Escapes in the table text become the characters.
  EXPECT_TRUE(english.contains("Currently assigned to \"CMDN\""));
  EXPECT_TRUE(english.contains("A new version of the application is available.\nWould you like to download it now?"));
}

TEST_F(Translations, TableFollowsTheLanguageExactly) {
  // Only the exact code "ja" selects the Japanese table; "JA", an unknown language and an empty
  // one all end up with English.
  const struct {
    const char* language;
    const char* error;
  } cases[] = {{"ja", "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc"}, {"JA", "Error"}, {"en", "Error"}, {"fr", "Error"}, {"", "Error"}};
  for (const auto& c : cases) {
    loquen::installTranslations(c.language);
    EXPECT_EQ(TRANS("Error"), juce::String::fromUTF8(c.error)) << c.language;
    // This text is no key, so it comes back unchanged whichever table is installed.
    EXPECT_EQ(TRANS("(New Project)"), "(New Project)") << c.language;
    EXPECT_EQ(juce::translate("Use System Settings").isNotEmpty(), true);
  }
  loquen::installTranslations("ja");
  EXPECT_EQ(TRANS("*This setting is reflected on reboot"),
            juce::String::fromUTF8("\xe2\x80\xbb\xe3\x81\x93\xe3\x81\xae\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\xaf"
                                   "\xe5\x86\x8d\xe8\xb5\xb7\xe5\x8b\x95\xe6\x99\x82\xe3\x81\xab\xe5\x8f\x8d"
                                   "\xe6\x98\xa0\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xbe\xe3\x81\x99"));
  EXPECT_EQ(TRANS("save the current project?"), "save the current project?");  // keys are case-sensitive
}

TEST_F(Translations, EffectiveLanguageOfAJapaneseSystemPicksJapanese) {
  const auto folder = loquen::test::testHome().getChildFile("translation-settings");
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "ja_JP.UTF-8", 1);
  // Built after the locale variables are set. LC_ALL and LC_MESSAGES take precedence over LANG, so
  // they have to be gone for LANG to make the system Japanese.
  loquen::LoquenConfig config(folder, {});
  loquen::installTranslations(config.getEffectiveDisplayLanguage());
  EXPECT_EQ(TRANS("Error"), juce::String::fromUTF8("\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc"));
  // The stored choice now outranks the system language, although LANG still names Japanese.
  ASSERT_TRUE(config.setDisplayLanguage("en"));
  loquen::installTranslations(config.getEffectiveDisplayLanguage());
  EXPECT_EQ(TRANS("Error"), "Error");
  ::setenv("LANG", "C.UTF-8", 1);
}

// Reads the C++ literal text between the quotes (after its escapes).
juce::String unescape(const std::string& literal) {
  std::string bytes;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    // Takes a backslash and its follower as one pair, so an escaped backslash before an n gives a
    // backslash and an n, not a line feed. Apart from n, the follower stands for itself. A lone
    // backslash at the end is kept.
    if (literal[i] == '\\' && i + 1 < literal.size()) {
      const char next = literal[++i];
      bytes += next == 'n' ? '\n' : next;
    } else {
      bytes += literal[i];
    }
  }
  return juce::String::fromUTF8(bytes.c_str());
}

TEST_F(Translations, EveryTranslatedLiteralOfTheApplicationIsAKey) {
  const auto source = juce::SystemStats::getEnvironmentVariable("PLLOQUEN2_SOURCE_DIR", {});
  ASSERT_TRUE(source.isNotEmpty());
  const auto keys = keysOf("en");
  // Group 1 runs to the first quote that is not escaped, and the \s* parts allow a call broken
  // over lines. NEEDS_TRANS has its own alternative because \b finds no word boundary after its
  // underscore. Calls that pass a variable do not match.
  const std::regex call(R"((?:\bTRANS|juce::translate|\bNEEDS_TRANS)\s*\(\s*"((?:[^"\\]|\\.)*)\")");
  int literals = 0;
  for (const auto& entry : juce::RangedDirectoryIterator(juce::File(source).getChildFile("app"), true, "*.cpp;*.h")) {
    const auto text = entry.getFile().loadFileAsString().toStdString();
    // The iterator points into the text, so the string must stay alive and unchanged throughout
    // this loop.
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      ++literals;
      const auto literal = (*it)[1].str();
      const auto key = unescape(literal);
      EXPECT_TRUE(keys.contains(key) || untranslatedTexts.contains(key))
          << entry.getFile().getFileName() << ": \"" << literal << "\" is no key of the translation tables";
    }
  }
  // The count goes into the test report only; no expectation depends on it.
  RecordProperty("literals", literals);
}

}  // namespace

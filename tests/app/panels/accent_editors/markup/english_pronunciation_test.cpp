// The English pronunciation notation: a table of typed texts with their
// normal forms and verdicts, and every entry of the CMU lexicon (Debian's
// festlex-cmu) written in the notation.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "panels/accent_editors/markup/english_pronunciation.h"
#include "panels/accent_editors/markup/pronunciation_checks.h"
#include "support/test_support.h"

namespace loquen {
namespace {

using PronunciationParsers::parseEnglishPronunciation;

TEST(EnglishPronunciation, Cases) {
  const struct {
    std::string input, text;
    bool valid;
  } cases[] = {
      {"", "", true},
      {"HH, AH0 | L, OW1", "hh,ah0|l,ow1", true},
      {"hh,ah0|l,ow1", "hh,ah0|l,ow1", true},
      {"\tk,\nae1,\rt|ih0 ", "k,ae1,t|ih0", true},
      {"k,ae1,t|ih0", "k,ae1,t|ih0", true},
      {"k,ae1,t,ih0", "k,ae1,t|ih0", false},  // a second vowel in one syllable
      {"aa1,ae1", "aa1|ae1", false},
      {"k,aa", "k,aa0", false},
      {"k,", "k", false},
      {"|k", "|k", false},
      {"k||l", "k|l", false},
      {"kl", "k", false},
      {"er1", "r", false},
      {"ax1", "ax1", true},
      {"axr1", "axr1", true},
      {"axr", "axr0", false},
      {"ax,r", "ax0,r", false},
      {"dd,tt", "dd,tt", true},
      {"ch,jh,ng,sh,zh,th,dh", "ch,jh,ng,sh,zh,th,dh", true},
      {"c,aa1", "aa1", false},     // a lone c starts no symbol
      {"q", "", false},
      {"dx,ax0", "d,ax0", false},  // no "dx": the x after d is skipped
      {"k\xE3\x80\x81,aa1", "k,aa1", false},  // U+3001 skipped as a whole
      {"k,aa1\x80", "k,aa1", true},           // a stray continuation byte ends the text
      {"k,\xC0", "k", false},                 // ... also after a separator, which is not written
      {std::string("k\0,aa1", 6), "k,aa1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto parse = parseEnglishPronunciation(c.input);
    EXPECT_EQ(parse.text, c.text);
    EXPECT_EQ(parse.valid, c.valid);
  }
}

TEST(EnglishPronunciation, JuceWrapperNormalisesCapitalsAndBlanks) {
  const auto typed = normaliseEnglishPronunciation("HH, AH0 | L, OW1");
  const auto plain = normaliseEnglishPronunciation("hh,ah0|l,ow1");
  EXPECT_EQ(typed.text, plain.text);
  EXPECT_TRUE(typed.valid);
  EXPECT_EQ(typed.text, "hh,ah0|l,ow1");
  const auto wide = normaliseEnglishPronunciation(juce::String::fromUTF8("k\xE3\x80\x81,aa1"));
  EXPECT_FALSE(wide.valid);
  EXPECT_EQ(wide.text, "k,aa1");
}

// ---- Against the CMU lexicon ----

const std::set<std::string>& notationVowels() {
  static const std::set<std::string> vowels{"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay",
                                            "eh", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};
  return vowels;
}
const std::set<std::string>& notationConsonants() {
  static const std::set<std::string> consonants{"b", "ch", "d", "dd", "dh", "f", "g",  "hh", "jh",
                                                "k", "l",  "m", "n",  "ng", "p", "r",  "s",  "sh",
                                                "t", "th", "tt", "v", "w",  "y", "z",  "zh"};
  return consonants;
}

struct LexiconEntry {
  std::string word;
  std::string notation;  // "c,v1|c"
  bool onlyNotationSymbols = true;
};

// Reads one line of cmudict-0.4.out: ("word" pos (((p p) 1) ((p) 0))).
// The stress of a syllable goes after each of its vowels; the lexicon's
// vowels are the notation's and "er" (and any symbol the notation lacks is
// taken as a vowel only when it is "er").
bool readEntry(const std::string& line, LexiconEntry& entry) {
  if (line.size() < 4 || line[0] != '(' || line[1] != '"') return false;
  const size_t wordEnd = line.find('"', 2);
  const size_t syllables = line.find("(((", wordEnd);
  if (wordEnd == std::string::npos || syllables == std::string::npos) return false;
  entry.word = line.substr(2, wordEnd - 2);
  size_t position = syllables + 1;
  bool first = true;
  while ((position = line.find("((", position)) != std::string::npos) {
    const size_t close = line.find(')', position);
    const std::string phonemes = line.substr(position + 2, close - position - 2);
    const char stress = line[close + 2];
    if (!first) entry.notation += '|';
    first = false;
    size_t start = 0;
    bool firstPhoneme = true;
    while (start <= phonemes.size()) {
      size_t end = phonemes.find(' ', start);
      if (end == std::string::npos) end = phonemes.size();
      const std::string phoneme = phonemes.substr(start, end - start);
      start = end + 1;
      if (phoneme.empty()) continue;
      if (!firstPhoneme) entry.notation += ',';
      firstPhoneme = false;
      entry.notation += phoneme;
      const bool vowel = notationVowels().count(phoneme) != 0 || phoneme == "er";
      if (vowel) entry.notation += stress;
      if (!vowel && notationConsonants().count(phoneme) == 0) entry.onlyNotationSymbols = false;
      if (phoneme == "er") entry.onlyNotationSymbols = false;
    }
    position = close + 1;
  }
  return !first;
}

TEST(EnglishPronunciation, EveryCmuEntryParsesAsItsSymbolsSay) {
  const std::string path = "/usr/share/festival/dicts/cmu/cmudict-0.4.out";
  std::ifstream lexicon(path);
  if (!lexicon) GTEST_SKIP() << "festlex-cmu is not installed; run scripts/setup.sh";
  int entries = 0, foreign = 0, failures = 0;
  for (std::string line; std::getline(lexicon, line);) {
    LexiconEntry entry;
    if (!readEntry(line, entry)) continue;
    ++entries;
    const auto parse = parseEnglishPronunciation(entry.notation);
    if (entry.onlyNotationSymbols) {
      if ((!parse.valid || parse.text != entry.notation) && ++failures <= 20)
        ADD_FAILURE() << entry.word << ": " << entry.notation << " -> " << parse.text << (parse.valid ? "" : " (invalid)");
    } else {
      ++foreign;
      if (parse.valid && ++failures <= 20) ADD_FAILURE() << entry.word << ": " << entry.notation << " parsed as valid";
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(entries, 100000);
  EXPECT_GT(foreign, 1000);  // the lexicon's "er" words
}

}  // namespace
}  // namespace loquen

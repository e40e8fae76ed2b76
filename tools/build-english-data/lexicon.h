#pragma once

// The English pronunciation lexicon from Debian's festlex-cmu
// (cmudict-0.4.out) with the addenda of its cmulex.scm and a few entries
// written here. A value is the pronunciation text: phones joined by ","
// inside a syllable and "|" between syllables, the syllable's stress digit
// on its vowel, er written axr.

#include <string>
#include <string_view>
#include <vector>

namespace plloquen2::english_data {

struct LexiconEntry {
  std::string word;
  std::string pos;    // n, v, j, dt ...; empty for nil
  std::string value;  // e.g. r,eh1|k,axr0,d
};

// Lines ("word" POS (((phones) stress) ...)) in file order.
std::vector<LexiconEntry> ReadCmuLexicon(std::string_view text);
// The (lex.add.entry '("word" POS syllables ...)) forms of cmulex.scm.
std::vector<LexiconEntry> ReadLexiconAddenda(std::string_view text);
// The entries written here: the suffixes the word separator cuts off
// ("'s", "'m", "'re", "'d"), each one consonant.
std::vector<LexiconEntry> OwnLexiconEntries();

// cmudict, then the addenda replacing the entries of the same word and
// part of speech (or adding), then the own entries replacing every entry
// of their word; grouped by word in the order words first appear.
std::vector<LexiconEntry> MergeLexicon(const std::vector<LexiconEntry>& cmu, const std::vector<LexiconEntry>& addenda);

// Spelled entries for the words of a word list (one a line, Debian's
// wamerican) written in capitals only (PC, WWW, HTML) whose lower-case form
// the lexicon lacks: the letters' own entries one after the other, the last
// letter stressed, the others with secondary stress.
std::vector<LexiconEntry> SpelledInitialisms(const std::vector<LexiconEntry>& lexicon, std::string_view wordList);

}  // namespace plloquen2::english_data

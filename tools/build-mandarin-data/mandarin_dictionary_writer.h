#pragma once

// The Mandarin "dict.bin": the word list (from a jieba-form dictionary and
// the character readings), the pronunciation transducer compiled from it,
// and the container that holds it with the settings, the symbol tables,
// the number transducer and the syllable table (docs/formats.md, "Mandarin
// dict.bin").

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"

namespace plloquen2::mandarin_data {

// A line of the word list: word, frequency and part-of-speech tag.
struct FrequencyEntry {
  std::string text;
  uint64_t frequency = 0;
  std::string tag;
};

// A word of the pronunciation transducer.
struct DictionaryWord {
  std::string text;
  uint64_t frequency = 0;  // 1 for a character outside the word list
  std::string tag;
  std::vector<std::string> syllables;  // pinyin with tone digit, one per character
  bool listed = true;                  // false for a character added outside the word list
};

// The characters of a UTF-8 text (a character cut short at the end is kept
// as it is).
std::vector<std::string> SplitCharacters(const std::string& text);

// "character<TAB>syllable+digit" lines (readings.txt).
std::map<std::string, std::string> ReadReadings(const std::string& path);

// "word frequency tag" lines separated by spaces (the tag may be missing).
// std::runtime_error naming the line for a malformed one.
std::vector<FrequencyEntry> ReadFrequencyList(const std::string& path);

// "word<TAB>syllable syllable ..." lines; "#" begins a comment up to the end
// of the line; empty lines are skipped. std::runtime_error naming the line
// for a malformed one or a word given twice.
std::map<std::string, std::vector<std::string>> ReadPolyphones(const std::string& path);

// The characters listed in a mark file: every character of every line that
// does not begin with "#", spaces and tabs aside.
std::set<std::string> ReadMarks(const std::string& path);

// The dictionary's words: the `count` most frequent entries of the list
// (frequency above 0, ties in list order) made only of characters with a
// reading, each read character by character, except that the first
// character of a word of two or more characters takes its reading of
// `initialReadings` when it has one (a neutral-tone reading never begins a
// word), unless the polyphone list gives the word's syllables; then every
// reading character that is not a word yet (frequency 1, tag "x").
// `total` receives the sum of the frequencies of the entries taken.
// std::runtime_error when a polyphone word is not among the entries taken,
// has another syllable count than characters, or when a polyphone or
// initial syllable is missing from the syllable table.
std::vector<DictionaryWord> SelectWords(const std::vector<FrequencyEntry>& list,
                                        const std::map<std::string, std::string>& readings,
                                        const std::map<std::string, std::string>& initialReadings,
                                        const std::map<std::string, std::vector<std::string>>& polyphones,
                                        const SyllableToPhonemesTable& syllables, size_t count, uint64_t& total);

// The pronunciation transducer as transducer text. State 0 starts and ends
// every word and is the only final state, with the begin and end symbols
// as self-loops; the words' characters run through a trie of their
// prefixes; after a word's last character epsilon-input arcs write its
// syllables (the first with the cost -ln(frequency / total)), "<pos:TAG>"
// and "<length:C>" into tail states shared by words that write the same
// rest, ending at the exit hook S-2, which writes "<wb>" back to 0. The
// entry hook S-1 is reached from 0 by an epsilon arc.
std::string MakePronunciationTransducerText(const std::vector<DictionaryWord>& words, uint64_t total);

// The whole container, version 1.0. The number transducer text is loaded
// over the character symbols, which must already hold every character it
// writes (std::runtime_error otherwise).
void WriteMandarinDict(IOutputStream& stream, const Configuration& settings, const std::set<std::string>& marks,
                       const std::string& numberTransducerText, const std::string& pronunciationTransducerText,
                       const SyllableToPhonemesTable& syllables);

}  // namespace plloquen2::mandarin_data

/*
 * Builds the pronunciation lexicon as flat word, part of speech and value entries. Both readers
 * take value trees from ReadScheme and convert them with ToEntry; the addenda are first searched
 * for the forms that add entries. MergeLexicon then lays the addenda and a few built-in entries
 * over the main list. SpelledInitialisms works on a finished lexicon, since it needs the names of
 * the single letters and the words already known.
 */
#include "lexicon.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "scheme_reader.h"

namespace plloquen2::english_data {
namespace {

// Membership decides which phones get the stress digit of their syllable; other phones are written
// bare.
const std::set<std::string, std::less<>> kVowels{"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh",
                                                 "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"};

// ("word" POS (((phones) stress) ...) ...) as an entry; false for an entry
// without syllables (the punctuation entries of the addenda: nil).
bool ToEntry(const SchemeValue& value, LexiconEntry& entry) {
  // The word may be a string or an atom; only a list in its place is refused.
  if (value.kind != SchemeValue::LIST || value.items.size() < 3 || value.items[0].kind == SchemeValue::LIST) {
    throw std::runtime_error("malformed lexicon entry");
  }
  entry = LexiconEntry{value.items[0].text, "", ""};
  const SchemeValue& pos = value.items[1];
  if (pos.kind != SchemeValue::LIST && !pos.IsAtom("nil")) entry.pos = pos.text;
  // By now entry already holds the word and part of speech, so a caller must discard it when the
  // result is false.
  if (value.items[2].kind != SchemeValue::LIST || value.items[2].items.empty()) return false;
  for (const SchemeValue& syllable : value.items[2].items) {
    if (syllable.kind != SchemeValue::LIST || syllable.items.size() != 2 || syllable.items[0].kind != SchemeValue::LIST) {
      throw std::runtime_error("malformed syllable in the lexicon entry of " + entry.word);
    }
    const std::string& stress = syllable.items[1].text;
    if (stress != "0" && stress != "1" && stress != "2") throw std::runtime_error("bad stress in " + entry.word);
    // Syllables are joined by '|' and phones by ','. Syllables (hh ax) with stress 0 and (l ow)
    // with stress 1 become "hh,ax0|l,ow1".
    if (!entry.value.empty()) entry.value += '|';
    bool first = true;
    for (const SchemeValue& phone : syllable.items[0].items) {
      // Renamed before the vowel test, so "er" with stress 1 comes out as "axr1".
      std::string name = phone.text == "er" ? "axr" : phone.text;
      if (name.empty()) throw std::runtime_error("empty phone in " + entry.word);
      if (kVowels.count(name)) name += stress;
      entry.value += (first ? "" : ",") + name;
      first = false;
    }
  }
  return true;
}

// Searches nested forms as well. An add form is never searched further, and one whose argument is
// not quoted adds nothing.
void FindEntries(const SchemeValue& value, std::vector<LexiconEntry>& entries) {
  if (value.kind != SchemeValue::LIST || value.items.empty()) return;
  if (value.items[0].IsAtom("lex.add.entry") && value.items.size() == 2) {
    const SchemeValue& quoted = value.items[1];
    if (quoted.kind == SchemeValue::LIST && quoted.items.size() == 2 && quoted.items[0].IsAtom("quote")) {
      LexiconEntry entry;
      if (ToEntry(quoted.items[1], entry)) entries.push_back(std::move(entry));
    }
    return;
  }
  for (const SchemeValue& item : value.items) FindEntries(item, entries);
}

}  // namespace

std::vector<LexiconEntry> ReadCmuLexicon(std::string_view text) {
  std::vector<LexiconEntry> entries;
  for (const SchemeValue& value : ReadScheme(text)) {
    if (value.kind == SchemeValue::ATOM) continue;  // the compiled-lexicon header "MNCL"
    LexiconEntry entry;
    if (ToEntry(value, entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<LexiconEntry> ReadLexiconAddenda(std::string_view text) {
  std::vector<LexiconEntry> entries;
  for (const SchemeValue& value : ReadScheme(text)) FindEntries(value, entries);
  return entries;
}

std::vector<LexiconEntry> OwnLexiconEntries() {
  return {{"'s", "", "z"}, {"'m", "", "m"}, {"'re", "", "r"}, {"'d", "", "d"}};
}

// An addenda entry replaces the entry of the same word and part of speech or else joins the word's
// list.
std::vector<LexiconEntry> MergeLexicon(const std::vector<LexiconEntry>& cmu, const std::vector<LexiconEntry>& addenda) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<LexiconEntry>> byWord;
  // The map alone would sort the words; order keeps them as first seen. References to map elements
  // survive later insertions, so the returned list stays usable.
  const auto words = [&](const std::string& word) -> std::vector<LexiconEntry>& {
    auto [it, added] = byWord.try_emplace(word);
    if (added) order.push_back(word);
    return it->second;
  };
  for (const LexiconEntry& entry : cmu) words(entry.word).push_back(entry);
  for (const LexiconEntry& entry : addenda) {
    std::vector<LexiconEntry>& list = words(entry.word);
    bool replaced = false;
    // The replacement keeps its place in the list. With noun and verb entries present, a verb from
    // the addenda overwrites the second, while one with an empty part of speech is appended.
    // Addenda entries can replace earlier addenda entries too.
    for (LexiconEntry& existing : list) {
      if (existing.pos == entry.pos) {
        existing = entry;
        replaced = true;
        break;
      }
    }
    if (!replaced) list.push_back(entry);
  }
  // Assigns the whole list, so every earlier reading of these words is discarded.
  for (const LexiconEntry& entry : OwnLexiconEntries()) words(entry.word) = {entry};
  std::vector<LexiconEntry> merged;
  for (const std::string& word : order) {
    for (const LexiconEntry& entry : byWord[word]) merged.push_back(entry);
  }
  return merged;
}

// Gives a spelled-out pronunciation to each all-capitals line of the word list that the lexicon
// lacks.
std::vector<LexiconEntry> SpelledInitialisms(const std::vector<LexiconEntry>& lexicon, std::string_view wordList) {
  std::map<std::string, std::string, std::less<>> letters;
  std::set<std::string, std::less<>> headwords;
  for (const LexiconEntry& entry : lexicon) {
    headwords.insert(entry.word);
    // The first entry of a letter stays if the lexicon has several.
    if (entry.word.size() == 1 && entry.word[0] >= 'a' && entry.word[0] <= 'z') letters.try_emplace(entry.word, entry.value);
  }
  std::vector<LexiconEntry> spelled;
  size_t begin = 0;
  while (begin < wordList.size()) {
    size_t end = wordList.find('\n', begin);
    // Lets the last line end without a newline.
    if (end == std::string_view::npos) end = wordList.size();
    std::string word(wordList.substr(begin, end - begin));
    begin = end + 1;
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.size() < 2 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) continue;
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    // A word known in either case keeps its own reading: with "us" in the lexicon, "US" is not
    // spelled out.
    if (headwords.count(lower) || headwords.count(word)) continue;
    std::string value;
    bool complete = true;
    for (size_t k = 0; k < lower.size() && complete; ++k) {
      const auto name = letters.find(lower.substr(k, 1));
      if (name == letters.end()) {
        complete = false;
        break;
      }
      std::string syllables = name->second;
      // Every letter but the last takes secondary stress.
      if (k + 1 < lower.size()) std::replace(syllables.begin(), syllables.end(), '1', '2');
      value += (value.empty() ? "" : "|") + syllables;
    }
    // A single letter without a name in the lexicon drops the whole word instead of leaving a gap
    // in its pronunciation.
    if (complete) spelled.push_back({word, "", value});
  }
  return spelled;
}

}  // namespace plloquen2::english_data

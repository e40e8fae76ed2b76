/*
 * Turns text lists of words, frequencies, readings and marks into a pronunciation transducer and
 * writes it into one binary container. The readers parse the lists, and SelectWords merges words,
 * readings and polyphones into one word list and a frequency total.
 * MakePronunciationTransducerText turns that pair into arcs with logarithmic costs, so the total
 * has to come from the same SelectWords call as the words. WriteMandarinDict loads the resulting
 * text back and streams it out with the settings, the symbol tables and the number transducer.
 */
#include "mandarin_dictionary_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "foundation/stream/converter_from_string_to_input_stream.h"
#include "foundation/stream/stream_io.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "foundation/text/string_utilities.h"
#include "foundation/text/utf8_char_range.h"
#include "math/wfst/wfst_text_builder.h"

namespace plloquen2::mandarin_data {
namespace {

constexpr const char* kEpsilon = "<eps>";
constexpr const char* kBeginSymbol = "<s>";
constexpr const char* kEndSymbol = "</s>";
constexpr const char* kWordBoundary = "<wb>";
constexpr const char* kOutsideTag = "x";
// Costs are written with enough digits that sums of distinct costs stay
// distinct; the tie-breaker below stays far under any real difference.
constexpr int kCostDigits = 15;
constexpr double kTieBreakScale = 1e-9;

std::ifstream OpenInput(const std::string& path, const char* what) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(std::string("cannot read the ") + what + " " + path);
  return file;
}

std::string Where(const std::string& path, size_t line) { return path + ":" + std::to_string(line) + ": "; }

// A small, stable per-word offset (FNV-1a of the text) so that two paths
// over the same characters whose frequency products are equal still get
// different costs.
double TieBreak(const std::string& text) {
  // Bytes go in as unsigned char so that UTF-8 bytes above 0x7F hash alike whether plain char is
  // signed or not. The multiplication wraps modulo 2^64, which is defined for unsigned types.
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  // The remainder plus 1 runs from 1 to 1000, so the offset lies between 1e-12 and 1e-9 and is
  // never zero.
  return kTieBreakScale * static_cast<double>(1 + hash % 1000) / 1000.0;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

}  // namespace

std::vector<std::string> SplitCharacters(const std::string& text) {
  static const Utf8CharRange range;
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    // The min cuts a character that claims more bytes than are left; the max makes the loop
    // advance by at least one byte whatever size is reported. A three-byte lead with two bytes
    // left gives a last piece of two bytes.
    const size_t size = std::max<size_t>(1, std::min(range.GetCharSize(static_cast<unsigned char>(text[i])), text.size() - i));
    characters.push_back(text.substr(i, size));
    i += size;
  }
  return characters;
}

std::map<std::string, std::string> ReadReadings(const std::string& path) {
  std::ifstream file = OpenInput(path, "readings");
  std::map<std::string, std::string> readings;
  std::string line;
  for (size_t number = 1; std::getline(file, line); ++number) {
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    // Both sides of the tab must hold something. SelectWords strips the tone with size() - 1,
    // which would wrap around on an empty initial reading.
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
      throw std::runtime_error(Where(path, number) + "expected character<TAB>reading");
    // A character listed twice keeps its last reading, unlike a polyphone word, where a repeat is
    // an error.
    readings[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return readings;
}

std::vector<FrequencyEntry> ReadFrequencyList(const std::string& path) {
  std::ifstream file = OpenInput(path, "word list");
  std::vector<FrequencyEntry> entries;
  std::string line;
  for (size_t number = 1; std::getline(file, line); ++number) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.empty()) continue;
    // The digits-only test keeps out signs and trailing letters that std::stoull would accept. A
    // field is never empty after the split, so there is at least one digit to convert.
    if (fields.size() < 2 || fields.size() > 3 || fields[1].find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error(Where(path, number) + "expected word, frequency and tag");
    entries.push_back({fields[0], std::stoull(fields[1]), fields.size() == 3 ? fields[2] : std::string()});
  }
  return entries;
}

std::map<std::string, std::vector<std::string>> ReadPolyphones(const std::string& path) {
  std::ifstream file = OpenInput(path, "polyphone list");
  std::map<std::string, std::vector<std::string>> words;
  std::string line;
  for (size_t number = 1; std::getline(file, line); ++number) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::vector<std::string> fields = SplitFields(line);
    if (fields.empty()) continue;
    if (fields.size() < 2) throw std::runtime_error(Where(path, number) + "expected a word and its syllables");
    const std::string word = fields[0];
    fields.erase(fields.begin());
    for (const std::string& syllable : fields) {
      // The first character that is not a lowercase letter must be the last one, and that one a
      // digit from 1 to 5. "hao3" passes with index 3 of size 4; "h3o3" fails at index 1, and a
      // bare "3" fails on its size.
      if (syllable.size() < 2 || syllable.back() < '1' || syllable.back() > '5' ||
          syllable.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != syllable.size() - 1)
        throw std::runtime_error(Where(path, number) + "syllable " + syllable + " is not letters and a tone 1-5");
    }
    if (!words.emplace(word, fields).second) throw std::runtime_error(Where(path, number) + word + " is given twice");
  }
  return words;
}

std::set<std::string> ReadMarks(const std::string& path) {
  std::ifstream file = OpenInput(path, "mark list");
  std::set<std::string> marks;
  std::string line;
  while (std::getline(file, line)) {
    // Only a "#" in the first column makes a comment; further along a line it is a mark like the
    // others.
    if (line.empty() || line[0] == '#') continue;
    for (const std::string& character : SplitCharacters(line)) {
      if (character != " " && character != "\t" && character != "\r") marks.insert(character);
    }
  }
  return marks;
}

std::vector<DictionaryWord> SelectWords(const std::vector<FrequencyEntry>& list,
                                        const std::map<std::string, std::string>& readings,
                                        const std::map<std::string, std::string>& initialReadings,
                                        const std::map<std::string, std::vector<std::string>>& polyphones,
                                        const SyllableToPhonemesTable& syllables, size_t count, uint64_t& total) {
  // Sorting indices leaves the caller's list untouched, and the stable sort keeps entries of equal
  // frequency in list order, so the cut at `count` is repeatable.
  std::vector<size_t> order(list.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return list[a].frequency > list[b].frequency; });

  std::vector<DictionaryWord> words;
  std::set<std::string> taken;
  total = 0;
  for (size_t index : order) {
    if (words.size() == count) break;
    const FrequencyEntry& entry = list[index];
    // A frequency of 0 has no finite logarithm for the arc cost. Of repeated words the first one
    // seen is kept, which after the sort is the most frequent.
    if (entry.frequency == 0 || taken.count(entry.text)) continue;
    DictionaryWord word{entry.text, entry.frequency, entry.tag.empty() ? kOutsideTag : entry.tag, {}, true};
    bool readable = true;
    for (const std::string& character : SplitCharacters(entry.text)) {
      const auto reading = readings.find(character);
      if (reading == readings.end()) {
        readable = false;
        break;
      }
      word.syllables.push_back(reading->second);
    }
    if (!readable) continue;
    // A word is marked as taken and counted only once all its characters have readings, so an
    // unreadable entry uses up no place in `count` and adds nothing to `total`.
    taken.insert(word.text);
    total += word.frequency;
    words.push_back(std::move(word));
  }
  std::vector<std::string> phonemes;
  // Every initial reading is checked, even one that no word uses. The last character is the tone
  // digit and is cut off for the lookup; `phonemes` is only scratch space.
  for (const auto& [character, reading] : initialReadings) {
    if (!syllables.Get(reading.substr(0, reading.size() - 1), phonemes))
      throw std::runtime_error("initial reading " + reading + " of " + character + " is not in the syllable table");
  }
  std::set<std::string> given;
  // The initial reading goes in first and the polyphone entry second, so that the polyphone's
  // syllables win where both apply. Single characters keep their plain reading.
  for (DictionaryWord& word : words) {
    if (word.syllables.size() >= 2) {
      const auto initial = initialReadings.find(SplitCharacters(word.text).front());
      if (initial != initialReadings.end()) word.syllables.front() = initial->second;
    }
    const auto polyphone = polyphones.find(word.text);
    if (polyphone == polyphones.end()) continue;
    if (polyphone->second.size() != word.syllables.size())
      throw std::runtime_error("polyphone " + word.text + ": one syllable per character expected");
    for (const std::string& syllable : polyphone->second) {
      if (!syllables.Get(syllable.substr(0, syllable.size() - 1), phonemes))
        throw std::runtime_error("polyphone " + word.text + ": syllable " + syllable + " is not in the syllable table");
    }
    word.syllables = polyphone->second;
    given.insert(word.text);
  }
  // This runs before the single characters are added below, so a polyphone entry for a character
  // that was not taken from the list is refused too.
  for (const auto& [text, unused] : polyphones) {
    if (!given.count(text)) throw std::runtime_error("polyphone " + text + " is not among the words taken");
  }
  for (const auto& [character, reading] : readings) {
    // The insert both tests and marks the character. These additions are left out of `total`; with
    // frequency 1 they cost ln(total) plus the tie-breaker, no less than a listed word apart from
    // that offset.
    if (taken.insert(character).second) words.push_back({character, 1, kOutsideTag, {reading}, false});
  }
  return words;
}

std::string MakePronunciationTransducerText(const std::vector<DictionaryWord>& words, uint64_t total) {
  if (total == 0) throw std::runtime_error("the word list has no frequencies");
  // Arcs are collected first, since the two hook states are numbered last.
  struct Arc {
    uint64_t source;
    uint64_t destination;  // kExit stands for the exit hook
    std::string input;
    std::string output;
    double cost;
  };
  // The exit hook's number is known only after all words have taken their states, so arcs carry
  // this placeholder until they are written out.
  constexpr uint64_t kExit = UINT64_MAX;
  std::vector<Arc> arcs;
  uint64_t stateCount = 1;
  arcs.push_back({0, 0, kBeginSymbol, kEpsilon, 0.0});
  arcs.push_back({0, 0, kEndSymbol, kEpsilon, 0.0});

  std::unordered_map<std::string, uint64_t> prefixes;  // characters read → trie state
  std::map<std::vector<std::string>, uint64_t> tails;   // outputs still to write → state
  const double logTotal = std::log(static_cast<double>(total));
  for (const DictionaryWord& word : words) {
    const std::vector<std::string> characters = SplitCharacters(word.text);
    uint64_t state = 0;
    std::string prefix;
    for (const std::string& character : characters) {
      prefix += character;
      // stateCount is only offered as the new state's number and is used up when the prefix is
      // new. After 中国, the word 中间 finds the state of 中 and adds one state for 中间.
      auto [found, added] = prefixes.emplace(prefix, stateCount);
      if (added) {
        arcs.push_back({state, stateCount, character, kEpsilon, 0.0});
        ++stateCount;
      }
      state = found->second;
    }
    std::vector<std::string> outputs = word.syllables;
    outputs.push_back("<pos:" + word.tag + ">");
    outputs.push_back("<length:" + std::to_string(characters.size()) + ">");
    // The tail state before output i, from the last output backwards.
    uint64_t next = kExit;
    // For two syllables the outputs are s1, s2, the tag and the length. The loop makes or finds
    // the tails (length), (tag, length) and (s2, tag, length), and stops before s1, which goes on
    // the word's own arc. Building from the end means that `next` is already known for each new
    // arc. The tag and length are always present, so size() - 1 cannot wrap.
    for (size_t i = outputs.size() - 1; i >= 1; --i) {
      std::vector<std::string> rest(outputs.begin() + static_cast<std::ptrdiff_t>(i), outputs.end());
      auto [found, added] = tails.emplace(std::move(rest), stateCount);
      if (added) {
        arcs.push_back({stateCount, next, kEpsilon, outputs[i], 0.0});
        ++stateCount;
      }
      next = found->second;
    }
    // This is -ln(frequency / total): with a total of 1000 and a frequency of 10 it is 6.908 -
    // 2.303 = 4.605. Summing costs along a path multiplies the relative frequencies. The word's
    // other arcs cost 0, so it is charged once.
    const double cost = logTotal - std::log(static_cast<double>(word.frequency)) + TieBreak(word.text);
    arcs.push_back({state, next, kEpsilon, outputs[0], cost});
  }
  // No state may be numbered after this point, or the hooks would no longer be the last two. With
  // states 0 to 9 in use, the exit hook is 10 and the entry hook 11.
  const uint64_t exitHook = stateCount;
  const uint64_t entryHook = stateCount + 1;
  arcs.push_back({0, entryHook, kEpsilon, kEpsilon, 0.0});
  arcs.push_back({exitHook, 0, kEpsilon, kWordBoundary, 0.0});

  WfstTextBuilder text(kCostDigits);
  for (const Arc& arc : arcs) {
    text.AddArc(arc.source, arc.destination == kExit ? exitHook : arc.destination, arc.input, arc.output, arc.cost);
  }
  text.AddFinal(0);
  // The entry hook has no arcs until a user dictionary adds some; the arc
  // from 0 makes it the highest state, so the state count is S.
  return text.GetText();
}

void WriteMandarinDict(IOutputStream& stream, const Configuration& settings, const std::set<std::string>& marks,
                       const std::string& numberTransducerText, const std::string& pronunciationTransducerText,
                       const SyllableToPhonemesTable& syllables) {
  StringIdTree numberInputs;
  StringIdTree characters;
  StringIdTree markSymbols;
  StringIdTree pronunciations;
  WfstNetwork pronunciation;
  WfstNetwork numbers;
  {
    ConverterFromStringToInputStream text(pronunciationTransducerText);
    if (!pronunciation.LoadFromText(text, characters, pronunciations))
      throw std::runtime_error("the pronunciation transducer text does not load");
  }
  // The number transducer writes into the same symbol tree that the pronunciation transducer reads
  // from, so the ids of both agree. The pronunciation text has to load first; growth of the tree
  // during the second load then shows a character without a word.
  const uint64_t characterCount = characters.GetSize();
  {
    ConverterFromStringToInputStream text(numberTransducerText);
    if (!numbers.LoadFromText(text, numberInputs, characters))
      throw std::runtime_error("the number transducer text does not load");
  }
  if (characters.GetSize() != characterCount)
    throw std::runtime_error("the number transducer writes a character that is not a word");
  for (const std::string& mark : marks) markSymbols.Add(mark);

  // Major and minor version come first, then the sections one after another. No section name or
  // length is written here, so a reader has to take them in exactly this order.
  WriteValue<uint16_t>(stream, 1);
  WriteValue<uint16_t>(stream, 0);
  settings.ToStream(stream);
  numberInputs.ToStream(stream);
  characters.ToStream(stream);
  markSymbols.ToStream(stream);
  pronunciations.ToStream(stream);
  numbers.ToStream(stream);
  pronunciation.ToStream(stream);
  syllables.ToStream(stream);
}

}  // namespace plloquen2::mandarin_data

/*
 * Builds the French dictionary block and a syllable-break CRF model. For the dictionary,
 * ParseGraphemeRules reads tab-separated spelling rules and CompileGraphemeRules turns them into a
 * transducer from letter bytes to phonemes with syllable marks, stored after the lexicon. Between
 * two rules the transducer's state is a pair: the position in the syllable and what the next
 * letters must be. Rules have to pass the parser first, because the compiler relies on non-empty
 * letters and known context names.
 */
#include "french_data_writer.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/stream/stream_io.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/user_dictionary_text.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"
#include "math/crfpp/crf_model_writer.h"
#include "math/wfst/wfst_text_builder.h"

namespace plloquen2::french_data {
namespace {

// Syllable states of a path: at the word start, in the word's first onset,
// in a later onset (no vowel yet) of two consonants or more, right after
// the current syllable's vowel, in a later onset whose one consonant
// follows a vowel (where a schwa may fall silent), in the current
// syllable's coda.
enum Syllable { kStart = 0, kFirstOnset = 1, kOnset = 2, kAfterVowel = 3, kSingleOnset = 4, kCoda = 5 };
constexpr int kSyllables = 6;
// What the next letters must be.
enum Requirement { kAny = 0, kVowelNext = 1, kConsonantNext = 2, kEndNext = 3, kMoreNext = 4, kConsonantLetterNext = 5 };
constexpr int kRequirements = 6;
// States 0 to 35 are the pairs of syllable and requirement; states inside a rule's letters are
// numbered from 36 on.
constexpr uint64_t kBaseStates = kSyllables * kRequirements;
// The cost of a rule whose context is the word end ("#"); every other rule
// costs 1.
constexpr double kWordEndRuleCost = 0.5;

// Gives each pair its own number: kAfterVowel with kConsonantNext is 3 * 6 + 2 = 20. The word
// start with no requirement is state 0, so kStart and kAny must keep the value 0.
uint64_t StateOf(int syllable, int requirement) { return static_cast<uint64_t>(syllable * kRequirements + requirement); }

// Strings rather than chars, because an accented letter takes several bytes in UTF-8; the test
// below therefore compares prefixes.
const std::array<const char*, 27> kVowelLetters{"a", "e", "i", "o", "u", "y", "é", "è", "ê", "ë", "à", "â", "î", "ï",
                                                "ô", "û", "ù", "ü", "œ", "æ", "ÿ", "A", "E", "I", "O", "U", "Y"};

bool StartsWithVowelLetter(const std::string& letters) {
  return std::any_of(kVowelLetters.begin(), kVowelLetters.end(),
                     [&](const char* vowel) { return letters.rfind(vowel, 0) == 0; });
}

// Checks the letters of a following rule against the requirement the previous rule left in the
// state. A leading '<' stands for the word end. It passes kConsonantNext, which only excludes
// vowels, but not kConsonantLetterNext, which wants a real letter.
bool Allowed(int requirement, const std::string& letters) {
  switch (requirement) {
    case kVowelNext:
      return StartsWithVowelLetter(letters);
    case kConsonantNext:
      return !StartsWithVowelLetter(letters);
    case kEndNext:
      return letters[0] == '<';
    case kMoreNext:
      return letters[0] != '<';
    case kConsonantLetterNext:
      return letters[0] != '<' && !StartsWithVowelLetter(letters);
    default:
      return true;
  }
}

int RequirementOf(const std::string& context) {
  if (context == "V") return kVowelNext;
  if (context == "C") return kConsonantNext;
  if (context == "#") return kEndNext;
  if (context == "+") return kMoreNext;
  if (context == "K") return kConsonantLetterNext;
  return kAny;
}

struct Outcome {
  std::string output;
  int syllable;
  double cost;
};

// Every way the phonemes can be spelled from a syllable state.
void Expand(const std::vector<std::string>& phonemes, size_t index, const std::vector<std::string>& vowels,
            const Outcome& sofar, std::vector<Outcome>& outcomes) {
  // With no phonemes the starting outcome comes back unchanged, so a silent rule keeps the
  // syllable state it began in.
  if (index == phonemes.size()) {
    outcomes.push_back(sofar);
    return;
  }
  const std::string& name = phonemes[index];
  const bool vowel = std::find(vowels.begin(), vowels.end(), name) != vowels.end();
  const bool liquid = name == "l" || name == "R";
  auto next = [&](const std::string& separator, int syllable, double cost) {
    Outcome outcome{sofar.output + separator + name, syllable, sofar.cost + cost};
    Expand(phonemes, index + 1, vowels, outcome, outcomes);
  };
  switch (sofar.syllable) {
    case kStart:
      next("", vowel ? kAfterVowel : kFirstOnset, 0.0);
      break;
    case kFirstOnset:
      next(",", vowel ? kAfterVowel : kFirstOnset, 0.0);
      break;
    case kOnset:
    case kSingleOnset:
      // A second onset consonant is free only when it is a liquid; any other costs 0.5, which
      // favours readings that put the first consonant in the coda.
      next(",", vowel ? kAfterVowel : kOnset, vowel || liquid ? 0.0 : 0.5);
      break;
    // After a vowel or a coda a consonant can go two ways, so the outcomes multiply. For t, R
    // after a vowel they are "|t,R" at 0, ",t|R" at 0.3 and ",t,R" at 0.6.
    default:
      if (vowel) {
        next("|", kAfterVowel, 0.0);
      } else {
        // Only a consonant directly after the vowel makes kSingleOnset; after a coda consonant
        // there are already two in a row, so the "VC" context must not match.
        next("|", sofar.syllable == kCoda ? kOnset : kSingleOnset, 0.0);
        next(",", kCoda, 0.3);
      }
  }
}

// The transducer reads bytes, so a letter such as é takes two arcs in UTF-8, 0xC3 and 0xA9.
std::string ByteSymbol(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::vector<std::string> CutTrimmed(const std::string& text, const char* separator) {
  std::vector<std::string> pieces;
  const StringTokenizer tokens(text, separator);
  for (std::string piece : tokens.GetTokens()) {
    Trim(piece);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace

// Binary mode keeps the bytes as they are, so a '\r' before a line break survives and the rule
// parser has to strip it.
std::string ReadTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// Fields are letters, phonemes, the context after and the context before, the last two optional.
// "-" means no phonemes and "*" no context after. A line starting with '#' is a comment, so a
// rule's letters cannot begin with that sign. The line number also counts skipped lines, which
// keeps error messages true to the file.
std::vector<GraphemeRule> ParseGraphemeRules(const std::string& text, const std::string& origin) {
  std::vector<GraphemeRule> rules;
  std::istringstream lines(text);
  std::string line;
  for (size_t number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const StringTokenizer fields(line, "\t", true);
    if (fields.GetSize() < 2 || fields.GetSize() > 4 || fields.GetToken(0).empty()) {
      throw std::runtime_error(origin + ":" + std::to_string(number) + ": expected letters, phonemes and contexts");
    }
    GraphemeRule rule{fields.GetToken(0), {}, fields.GetSize() >= 3 ? fields.GetToken(2) : "",
                      fields.GetSize() == 4 ? fields.GetToken(3) : ""};
    if (rule.context == "*") rule.context.clear();
    if (fields.GetToken(1) != "-") rule.phonemes = CutTrimmed(fields.GetToken(1), ",");
    // Commas and bars separate phonemes and syllables in the output, so a name holding one would
    // be read back as two.
    const bool badName = std::any_of(rule.phonemes.begin(), rule.phonemes.end(), [](const std::string& name) {
      return name.empty() || name.find_first_of("|, \t") != std::string::npos;
    });
    if (badName || (!rule.context.empty() && rule.context != "V" && rule.context != "C" && rule.context != "#" &&
                                  rule.context != "+" && rule.context != "K") ||
        (!rule.before.empty() && rule.before != "VC" && rule.before != "V" && rule.before != "^")) {
      throw std::runtime_error(origin + ":" + std::to_string(number) + ": bad phoneme or context");
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

void CompileGraphemeRules(const std::vector<GraphemeRule>& rules, const std::vector<std::string>& vowels,
                          FrenchUnknownWordAnalyzer& analyzer) {
  WfstTextBuilder builder(9);
  uint64_t nextState = kBaseStates;
  // Maps a state and the next byte to the state reached, like a trie: "eau" and "eu" starting from
  // the same state share the state after e.
  std::map<std::pair<uint64_t, char>, uint64_t> prefixStates;
  for (size_t index = 0; index < rules.size(); ++index) {
    const GraphemeRule& rule = rules[index];
    const int after = RequirementOf(rule.context);
    for (int syllable = kStart; syllable < kSyllables; ++syllable) {
      // The context before needs no look back, since the syllable state already records it: "VC"
      // is one onset consonant after a vowel, "V" a vowel just read, "^" the word start.
      if (rule.before == "VC" && syllable != kSingleOnset) continue;
      if (rule.before == "V" && syllable != kAfterVowel) continue;
      if (rule.before == "^" && syllable != kStart) continue;
      for (int requirement = kAny; requirement < kRequirements; ++requirement) {
        if (syllable == kStart && requirement != kAny) continue;
        // This is where the previous rule's context takes effect: a state that demands a vowel
        // gets arcs only from rules whose letters begin with one.
        if (!Allowed(requirement, rule.letters)) continue;
        std::vector<Outcome> outcomes;
        // A rule written for the word end costs less than the rules it
        // stands for: otherwise a silent ending that leaves two consonants
        // in the coda (source, charge) loses to reading its e as a schwa.
        const double cost = (after == kEndNext ? kWordEndRuleCost : 1.0) + 1e-6 * static_cast<double>(index);
        Expand(rule.phonemes, 0, vowels, Outcome{"", syllable, cost}, outcomes);
        for (const Outcome& outcome : outcomes) {
          // The letters before the last share their states with every rule
          // that begins alike from the same state, so that a decoder that
          // keeps a hundred paths is not filled with copies of one prefix.
          uint64_t from = StateOf(syllable, requirement);
          // Stops before the last letter, whose arc carries the output and the cost. Shared prefix
          // arcs must stay free and silent, because the rule is not yet decided there.
          for (size_t b = 0; b + 1 < rule.letters.size(); ++b) {
            const auto key = std::make_pair(from, rule.letters[b]);
            const auto shared = prefixStates.find(key);
            if (shared != prefixStates.end()) {
              from = shared->second;
              continue;
            }
            builder.AddArc(from, nextState, ByteSymbol(static_cast<unsigned char>(rule.letters[b])), "<eps>", 0.0);
            prefixStates.emplace(key, nextState);
            from = nextState++;
          }
          // A syllable state of the word start means the rule was silent.
          const int target = outcome.syllable;
          builder.AddArc(from, StateOf(target, after), ByteSymbol(static_cast<unsigned char>(rule.letters.back())),
                         outcome.output.empty() ? "<eps>" : outcome.output, outcome.cost);
        }
      }
    }
  }
  // The end of the word satisfies just these three requirements; a path still owed a vowel or
  // another letter must not be accepted. kStart is not final either, so a word read as wholly
  // silent is refused.
  for (int requirement : {kAny, kConsonantNext, kEndNext}) {
    builder.AddFinal(StateOf(kAfterVowel, requirement), 0.0);
    builder.AddFinal(StateOf(kCoda, requirement), 0.0);
    // A word without a vowel still gets its consonants, at a high cost.
    builder.AddFinal(StateOf(kFirstOnset, requirement), 10.0);
    builder.AddFinal(StateOf(kOnset, requirement), 10.0);
    builder.AddFinal(StateOf(kSingleOnset, requirement), 10.0);
  }
  // One table serves input and output symbols, and clearing it drops the symbols of an earlier
  // compilation.
  StringIdTree& symbols = analyzer.GetSymbols();
  symbols.Clear();
  if (!builder.LoadInto(analyzer.GetNetwork(), symbols, symbols)) {
    throw std::runtime_error("the grapheme rules could not be compiled into a transducer");
  }
}

void WriteFrenchDict(IOutputStream& stream, const Configuration& settings, const std::string& lexicon,
                     const std::vector<GraphemeRule>& rules, uint16_t major, uint16_t minor) {
  StringIdTree wordIds;
  // Added ahead of the lexicon so that its id comes before those of the words.
  wordIds.Add("_OOV_");
  WordDictionary dictionary;
  for (const std::string_view line : SplitUserDictionaryLines(lexicon)) {
    const UserDictionaryLine entry = ParseUserDictionaryLine(line);
    if (!entry.valid) continue;
    dictionary.AddCandidate(wordIds.Add(entry.representation), entry.pronunciation, entry.attributes);
  }
  FrenchUnknownWordAnalyzer unknownWords;
  // VOWELS lists phonemes, unlike kVowelLetters, which lists spellings; it decides where Expand
  // opens a syllable nucleus.
  CompileGraphemeRules(rules, CutTrimmed(settings.Get("VOWELS"), ","), unknownWords);
  // The order of these writes is the block's format, so a reader has to take the parts in the same
  // sequence.
  WriteValue<uint16_t>(stream, major);
  WriteValue<uint16_t>(stream, minor);
  settings.ToStream(stream);
  wordIds.ToStream(stream);
  dictionary.ToStream(stream);
  unknownWords.ToStream(stream);
}

void WriteSyllableModel(IOutputStream& stream) {
  // Label "1": a syllable ends after the character. Label "0" scores 0, so
  // only the weights of "1" are given: the sum over the templates decides.
  CrfModelWriter writer({"0", "1"}, {"U0:%x[0,0]", "U1:%x[-1,0]", "U2:%x[1,0]", "U3:%x[2,0]", "U4:%x[0,0]/%x[1,0]"},
                        1);
  // Only lower-case letters get weights; a capital adds nothing to the sum.
  const std::vector<std::string> vowels = {"a", "e", "i", "o", "u", "y", "é", "è", "ê", "ë", "à", "â",
                                           "î", "ï", "ô", "û", "ù", "ü", "œ", "æ", "ÿ"};
  const std::vector<std::string> consonants = {"b", "c", "ç", "d", "f", "g", "h", "j", "k", "l", "m",
                                               "n", "p", "q", "r", "s", "t", "v", "w", "x", "z"};
  auto add = [&](const std::string& feature, float weight) {
    const float weights[2] = {0.0f, weight};
    writer.AddFeature(feature, weights);
  };
  // A break falls where the sum is above 0. At the first a of "parole": -1 for a, +1 for the r
  // next, +1 for the o after it, so 1 and "pa|role". At the r the vowel that follows costs 3 and
  // prevents a break.
  for (const auto& v : vowels) {
    add("U0:" + v, -1.0f);
    add("U1:" + v, 0.5f);
    add("U2:" + v, -3.0f);
    add("U3:" + v, 1.0f);
  }
  for (const auto& c : consonants) {
    const bool liquid = c == "l" || c == "r";
    add("U0:" + c, -2.0f);
    add("U2:" + c, 1.0f);
    // A liquid or h two places on suggests a cluster that opens the next syllable: the a of
    // "patrie" gets -1 + 1 + 0.5 = 0.5 and breaks, while the a of "partir" gets -1 + 1 - 1 = -1
    // and does not.
    add("U3:" + c, liquid || c == "h" ? 0.5f : -1.0f);
  }
  // _B+1 and _B+2 are the positions past the end. They keep a final consonant with its vowel: the
  // o of "sol" gets -1 + 1 - 2 = -2.
  add("U2:_B+1", -3.0f);
  add("U3:_B+1", -2.0f);
  add("U3:_B+2", -2.0f);
  // Consonant pairs that begin a syllable together.
  for (const char* first : {"b", "c", "d", "f", "g", "k", "p", "t", "v"}) {
    for (const char* second : {"l", "r"}) add(std::string("U4:") + first + "/" + second, -2.0f);
  }
  // Pairs need the extra -2 because the single letters would split them: the t of "patrie" sums to
  // 0.5 without it and to -1.5 with it.
  for (const char* pair : {"c/h", "p/h", "g/n", "t/h", "q/u", "g/u"}) add(std::string("U4:") + pair, -2.0f);
  writer.ToStream(stream);
}

}  // namespace plloquen2::french_data

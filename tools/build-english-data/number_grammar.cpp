#include "number_grammar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "math/wfst/wfst_text_builder.h"

namespace plloquen2::english_data {
namespace {

constexpr std::array<const char*, 10> kUnits{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr std::array<const char*, 10> kTeens{"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                             "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 10> kTens{"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr std::array<const char*, 4> kScales{"", "thousand", "million", "billion"};
constexpr int kGroups = 4;             // up to 999,999,999,999
constexpr int kLongestFraction = 12;   // digits after the decimal point

std::string Ordinal(const std::string& word) {
  static const std::map<std::string, std::string, std::less<>> kIrregular{
      {"one", "first"}, {"two", "second"}, {"three", "third"}, {"five", "fifth"},
      {"eight", "eighth"}, {"nine", "ninth"}, {"twelve", "twelfth"}};
  if (const auto found = kIrregular.find(word); found != kIrregular.end()) return found->second;
  if (word.back() == 'y') return word.substr(0, word.size() - 1) + "ieth";
  return word + "th";
}

// The words of the last two digits of a group.
std::vector<std::string> TensAndUnits(int t, int u) {
  if (t == 1) return {kTeens[u]};
  std::vector<std::string> words;
  if (t > 1) words.emplace_back(kTens[t]);
  if (u > 0) words.emplace_back(kUnits[u]);
  return words;
}

struct Arc {
  uint64_t source, destination;
  std::string input;
  std::string output;
};

class Grammar {
 public:
  uint64_t NewState() { return nextState_++; }

  // An arc reading one byte and writing the words in order (epsilon input
  // arcs carry the second and later words).
  void Add(uint64_t source, uint64_t destination, char input, const std::vector<std::string>& words) {
    uint64_t from = source;
    std::string in(1, input);
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      const uint64_t via = NewState();
      arcs_.push_back(Arc{from, via, in, words[i]});
      from = via;
      in = "<eps>";
    }
    arcs_.push_back(Arc{from, destination, in, words.empty() ? "<eps>" : words.back()});
  }
  // A chain reading the bytes of text with no output; returns its end.
  uint64_t Chain(uint64_t source, std::string_view text) {
    uint64_t from = source;
    for (char c : text) {
      const uint64_t to = NewState();
      Add(from, to, c, {});
      from = to;
    }
    return from;
  }
  void Final(uint64_t state) { finals_.push_back(state); }

  std::string Text() {
    std::stable_sort(arcs_.begin(), arcs_.end(), [](const Arc& a, const Arc& b) { return a.source < b.source; });
    std::sort(finals_.begin(), finals_.end());
    WfstTextBuilder builder;
    for (const Arc& arc : arcs_) builder.AddArc(arc.source, arc.destination, arc.input, arc.output, 0.0);
    for (uint64_t state : finals_) builder.AddFinal(state);
    return builder.GetText();
  }

 private:
  uint64_t nextState_ = 0;
  std::vector<Arc> arcs_;
  std::vector<uint64_t> finals_;
};

// One family of numbers: cardinal or ordinal, with or without commas.
struct Family {
  bool ordinal;
  bool commas;
};

class NumberBuilder {
 public:
  NumberBuilder() {
    start_ = g_.NewState();  // state 0
    end_ = g_.NewState();
    g_.Final(end_);
  }

  std::string Build() {
    // Zero, and a single "," or "." of the byte-by-byte reading.
    g_.Add(start_, end_, '0', {kUnits[0]});
    const uint64_t single = g_.NewState();
    g_.Final(single);
    g_.Add(start_, single, ',', {"comma"});
    g_.Add(start_, single, '.', {"point"});
    BuildDecimals();
    BuildOrdinalSuffixes();
    for (bool ordinal : {false, true}) {
      for (bool commas : {false, true}) BuildFamily(Family{ordinal, commas});
    }
    return g_.Text();
  }

 private:
  void BuildDecimals() {
    const uint64_t point = g_.NewState();
    g_.Add(end_, point, '.', {"point"});
    uint64_t from = point;
    for (int k = 0; k < kLongestFraction; ++k) {
      const uint64_t to = g_.NewState();
      g_.Final(to);
      for (int d = 0; d <= 9; ++d) g_.Add(from, to, static_cast<char>('0' + d), {kUnits[d]});
      from = to;
    }
  }

  void BuildOrdinalSuffixes() {
    const uint64_t done = g_.NewState();
    g_.Final(done);
    for (std::string_view suffix : {"st", "nd", "rd", "th"}) {
      const uint64_t first = g_.NewState();
      suffixes_[std::string(suffix)] = first;
      const uint64_t middle = g_.NewState();
      g_.Add(first, middle, suffix[0], {});
      g_.Add(middle, done, suffix[1], {});
    }
  }

  static std::string SuffixOf(int t, int u) {
    if (t != 1 && u == 1) return "st";
    if (t != 1 && u == 2) return "nd";
    if (t != 1 && u == 3) return "rd";
    return "th";
  }

  // States of one family: per group, the start of the group (hundreds
  // digit next), after the hundreds digit (whether it was not 0), and
  // after the tens digit (that flag and the tens digit).
  struct GroupStates {
    uint64_t hundreds;
    std::array<uint64_t, 2> tens;
    std::array<std::array<uint64_t, 10>, 2> units;
  };

  void BuildFamily(const Family& family) {
    std::array<GroupStates, kGroups> groups{};
    for (GroupStates& group : groups) {
      group.hundreds = g_.NewState();
      for (int hz = 0; hz < 2; ++hz) {
        group.tens[hz] = g_.NewState();
        for (int t = 0; t <= 9; ++t) group.units[hz][t] = g_.NewState();
      }
    }
    // Where a complete group g leads: the next group (through a comma in
    // the comma family), or the end of the number.
    std::array<uint64_t, kGroups> after{};
    for (int g = 1; g < kGroups; ++g) {
      if (family.commas) {
        after[g] = g_.NewState();
        g_.Add(after[g], groups[g - 1].hundreds, ',', {});
      } else {
        after[g] = groups[g - 1].hundreds;
      }
    }
    after[0] = end_;  // cardinals; ordinals go to their suffix instead

    for (int g = 0; g < kGroups; ++g) {
      GroupStates& group = groups[g];
      for (int h = 0; h <= 9; ++h) g_.Add(group.hundreds, group.tens[h > 0], static_cast<char>('0' + h), WordsOf(h));
      for (int hz = 0; hz < 2; ++hz) {
        for (int t = 0; t <= 9; ++t) g_.Add(group.tens[hz], group.units[hz][t], static_cast<char>('0' + t), {});
        for (int t = 0; t <= 9; ++t) {
          for (int u = 0; u <= 9; ++u) AddUnitsArc(family, g, group.units[hz][t], hz == 1, t, u, after);
        }
      }
    }

    // The first digit (never 0) fixes the number's length: one branch per
    // group and place. The comma family starts only in groups 1 and up, so
    // a number of up to three digits is read by one family only.
    for (int g = family.commas ? 1 : 0; g < kGroups; ++g) {
      for (int d = 1; d <= 9; ++d) {
        const char digit = static_cast<char>('0' + d);
        g_.Add(start_, groups[g].tens[1], digit, {kUnits[d]});
        g_.Add(start_, groups[g].units[0][d], digit, {});
        AddUnitsArc(family, g, start_, false, 0, d, after);
      }
    }
  }

  static std::vector<std::string> WordsOf(int h) {
    if (h == 0) return {};
    return {kUnits[h]};
  }

  // The arc that completes group g with its units digit u, writing the
  // group's words after its hundreds digit: "hundred", the tens and units,
  // the scale word.
  void AddUnitsArc(const Family& family, int g, uint64_t source, bool hundreds, int t, int u,
                   const std::array<uint64_t, kGroups>& after) {
    const char digit = static_cast<char>('0' + u);
    std::vector<std::string> words;
    if (hundreds) words.emplace_back("hundred");
    for (std::string& w : TensAndUnits(t, u)) words.push_back(std::move(w));
    const bool nonZero = hundreds || t > 0 || u > 0;
    if (nonZero && g > 0) words.emplace_back(kScales[g]);
    if (!family.ordinal) {
      g_.Add(source, after[g], digit, words);
      return;
    }
    if (g == 0) {
      // The last group of an ordinal: its last word becomes ordinal, and the
      // suffix that the last two digits call for must follow.
      if (!nonZero || words.empty()) return;
      words.back() = Ordinal(words.back());
      g_.Add(source, suffixes_.at(SuffixOf(t, u)), digit, words);
      return;
    }
    g_.Add(source, after[g], digit, words);
    if (!nonZero) return;
    // Every later group is 000: the scale word is the ordinal one, and only
    // zeros (with their commas) and "th" may follow.
    std::vector<std::string> last = words;
    last.back() = Ordinal(last.back());
    std::string zeros;
    for (int k = g - 1; k >= 0; --k) zeros += family.commas ? ",000" : "000";
    const uint64_t chainEnd = ZeroChain(zeros);
    g_.Add(source, chainEnd, digit, last);
  }

  // The state from which the zeros text and then "th" are read to a final
  // state; one chain per text, shared by every arc that needs it.
  uint64_t ZeroChain(const std::string& zeros) {
    if (const auto found = zeroChains_.find(zeros); found != zeroChains_.end()) return found->second;
    const uint64_t first = g_.NewState();
    g_.Final(g_.Chain(first, zeros + "th"));
    zeroChains_[zeros] = first;
    return first;
  }

  Grammar g_;
  uint64_t start_ = 0;
  uint64_t end_ = 0;
  std::map<std::string, uint64_t> suffixes_;
  std::map<std::string, uint64_t> zeroChains_;
};

}  // namespace

std::string BuildNumberGrammarText() { return NumberBuilder().Build(); }

}  // namespace plloquen2::english_data

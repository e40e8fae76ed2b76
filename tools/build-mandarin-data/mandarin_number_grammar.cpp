#include "mandarin_number_grammar.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "math/wfst/wfst_text_builder.h"

namespace plloquen2::mandarin_data {
namespace {

constexpr int kMaxDigits = 12;
const std::array<const char*, 10> kDigitWords = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
// Words of the place inside a group: units, tens, hundreds, thousands.
const std::array<const char*, 4> kPlaceWords = {"", "十", "百", "千"};
// Markers of the groups: units, ten thousands, hundred millions.
const std::array<const char*, 3> kGroupWords = {"", "万", "亿"};

class Grammar {
 public:
  std::string Build() {
    integerEnd_ = NewState();
    const uint64_t afterPoint = NewState();
    const uint64_t fraction = NewState();
    builder_.AddFinal(integerEnd_);
    builder_.AddArc(integerEnd_, afterPoint, ".", "点", 0);
    for (int d = 0; d < 10; ++d) {
      builder_.AddArc(afterPoint, fraction, Digit(d), kDigitWords[d], 0);
      builder_.AddArc(fraction, fraction, Digit(d), kDigitWords[d], 0);
    }
    builder_.AddFinal(fraction);

    // The first digit chooses the length: it sits at place length - 1.
    builder_.AddArc(0, integerEnd_, "0", "零", 0);
    for (int length = 1; length <= kMaxDigits; ++length)
      for (int d = 1; d < 10; ++d) AddDigit(0, length - 1, d, false, false, true);
    // Every later digit, from every (place, zero pending, group read) state.
    for (int place = kMaxDigits - 2; place >= 0; --place)
      for (int zero = 0; zero < 2; ++zero)
        for (int groupRead = 0; groupRead < 2; ++groupRead)
          for (int d = 0; d < 10; ++d) AddDigit(StateOf(place, zero, groupRead), place, d, zero, groupRead, false);
    return builder_.GetText();
  }

 private:
  static std::string Digit(int d) { return std::string(1, static_cast<char>('0' + d)); }

  uint64_t NewState() { return next_++; }

  // The state that reads the digit at `place` next.
  uint64_t StateOf(int place, bool zeroPending, bool groupRead) {
    const auto key = std::make_tuple(place, zeroPending, groupRead);
    const auto found = states_.find(key);
    if (found != states_.end()) return found->second;
    const uint64_t state = NewState();
    states_.emplace(key, state);
    return state;
  }

  // The arcs of digit `d` read at `place` from `source`: the digit's input
  // with the first output word, then input-free arcs for the others.
  void AddDigit(uint64_t source, int place, int d, bool zeroPending, bool groupRead, bool head) {
    std::vector<std::string> words;
    const int inGroup = place % 4;
    const bool read = d != 0;
    if (read) {
      if (zeroPending) words.push_back("零");
      if (!(head && inGroup == 1 && d == 1)) words.push_back(kDigitWords[d]);
      if (inGroup != 0) words.push_back(kPlaceWords[inGroup]);
    }
    bool nextZero = !read;
    bool nextGroupRead = groupRead || read;
    if (inGroup == 0 && place > 0) {
      // The group ends: its marker when any digit of it was read; its
      // trailing zeros are then silent, while a group of zeros leaves one
      // 零 pending for the next digit read.
      if (nextGroupRead) words.push_back(kGroupWords[place / 4]);
      nextZero = !nextGroupRead;
      nextGroupRead = false;
    }
    const uint64_t destination = place == 0 ? integerEnd_ : StateOf(place - 1, nextZero, nextGroupRead);
    uint64_t from = source;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      const uint64_t middle = NewState();
      builder_.AddArc(from, middle, i == 0 ? Digit(d) : "<eps>", words[i], 0);
      from = middle;
    }
    builder_.AddArc(from, destination, words.size() <= 1 ? Digit(d) : "<eps>", words.empty() ? "<eps>" : words.back(),
                    0);
  }

  WfstTextBuilder builder_;
  uint64_t next_ = 1;  // state 0 is the start
  uint64_t integerEnd_ = 0;
  std::map<std::tuple<int, bool, bool>, uint64_t> states_;
};

}  // namespace

std::string MakeNumberTransducerText() { return Grammar().Build(); }

}  // namespace plloquen2::mandarin_data

/*
 * Turns analysed markup into a flat phoneme sequence and works out what dragging or resetting a
 * boundary bar does to the edited durations. The index shift behind all the arithmetic is that
 * phoneme 0 is the leading silence and has no bar, so bar k ends phoneme k + 1, and endsSyllable
 * is indexed by bar while timing and edited are indexed by phoneme. No state is kept between
 * calls; the drag functions return a new vector, and only resetScope changes its argument in
 * place.
 */
#include "duration_edits.h"

#include "data/ticks.h"
#include "plml/plml_utilities.h"

#include <cmath>
#include <limits>

namespace loquen::DurationEdits {

namespace {

// Phoneme names of one "phoneme" attribute, each with whether it ends a
// syllable (the last name, or one followed by '|').
void appendWordPhonemes(const juce::String& attribute, PhonemeSequence& sequence) {
  // Without this return, a word with no phonemes would still add one empty name below. As an
  // example, "k,a|t" gives the names k, a, t with the flags false, true, true.
  if (attribute.isEmpty()) return;
  juce::String name;
  for (auto p = attribute.getCharPointer(); !p.isEmpty(); ++p) {
    const auto c = *p;
    if (c == ',' || c == '|') {
      sequence.names.add(name);
      sequence.endsSyllable.push_back(c != ',');
      name.clear();
    } else {
      name += juce::String::charToString(c);
    }
  }
  sequence.names.add(name);
  sequence.endsSyllable.push_back(true);
}

void appendBoundary(PhonemeSequence& sequence, const char* name) {
  sequence.names.add(name);
  sequence.endsSyllable.push_back(true);
}

// Both ends are inclusive; indices past the end of timing add nothing.
int64_t sumOf(const std::vector<int64_t>& timing, std::size_t from, std::size_t to) {
  int64_t sum = 0;
  for (auto i = from; i <= to && i < timing.size(); ++i) sum += timing[i];
  return sum;
}

}  // namespace

PhonemeSequence phonemesOfMarkup(const juce::String& analysedMarkup) {
  PhonemeSequence sequence;
  if (analysedMarkup.isEmpty()) return sequence;
  const auto root = PlmlUtilities::parseMarkup(analysedMarkup);
  if (root == nullptr) return sequence;

  // Added without a syllable flag, which is what keeps names one entry longer than endsSyllable.
  sequence.names.add("sil");
  std::vector<const juce::XmlElement*> phrases;
  for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase")) phrases.push_back(phrase);
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    for (auto* word : phrases[i]->getChildWithTagNameIterator("word"))
      appendWordPhonemes(word->getStringAttribute("phoneme"), sequence);
    if (i + 1 < phrases.size()) appendBoundary(sequence, "pau");
  }
  if (sequence.numBars() > 0)
    appendBoundary(sequence, "sil");
  else
    sequence.names.clear();
  return sequence;
}

// Searches strictly before `bar`, so a bar that ends a syllable itself does not find itself; -1
// means the syllable is the first one.
int previousSyllableEnd(const std::vector<bool>& endsSyllable, std::size_t bar) {
  for (auto j = static_cast<int>(std::min(bar, endsSyllable.size())) - 1; j >= 0; --j)
    if (endsSyllable[static_cast<std::size_t>(j)]) return j;
  return -1;
}

// The lower limit is applied last, so it wins when low exceeds high.
int clampCentre(int centre, int low, int high) {
  if (centre >= high) centre = high;
  if (centre < low) centre = low;
  return centre;
}

// Spreads the bars inside the dragged syllable in proportion to the current timing; bars outside
// it keep their own centre. With start 100, the dragged bar 1 at 200 and timing {50, 10, 30}, bar
// 0 lands at 100 + 100 * 10 / 40 = 125.
int syllablePreviewX(const std::vector<int>& centres, const std::vector<bool>& endsSyllable,
                     const std::vector<int64_t>& timing, int firstPhonemeStartX, std::size_t dragged,
                     std::size_t bar) {
  const int own = bar < centres.size() ? centres[bar] : 0;
  if (bar >= dragged || dragged >= centres.size()) return own;
  const int a = previousSyllableEnd(endsSyllable, dragged);
  if (static_cast<int>(bar) <= a) return own;
  const int start = a < 0 ? firstPhonemeStartX : centres[static_cast<std::size_t>(a)];
  // Bar a ends phoneme a + 1, so the syllable starts at phoneme a + 2; in the first syllable it
  // starts at 1, past the leading silence.
  const std::size_t first = a < 0 ? 1 : static_cast<std::size_t>(a) + 2;
  if (dragged + 1 >= timing.size()) return own;
  const auto syllableLength = sumOf(timing, first, dragged + 1);
  if (syllableLength < 1) return own;
  const auto before = sumOf(timing, first, bar + 1);
  const double x = start + static_cast<double>(centres[dragged] - start) * static_cast<double>(before) /
                               static_cast<double>(syllableLength);
  return static_cast<int>(std::lround(x));
}

// With timing {100, 50, 80}, bar 0 and t = 170, phoneme 1 becomes 70; keepNext also sets phoneme 2
// to 60, so the boundary after it stays at 230. An empty result means the bar has no phoneme in
// timing.
std::vector<int64_t> afterPhonemeDrag(const std::vector<int64_t>& timing, std::vector<int64_t> edited,
                                      std::size_t bar, int64_t t, bool keepNext) {
  const auto p = bar + 1;
  if (p >= timing.size()) return {};
  if (edited.size() < p + 1) edited.resize(p + 1, kUnsetTicks);
  const auto oldEnd = sumOf(timing, 0, p);
  edited[p] = std::max<int64_t>(timing[p] + t - oldEnd, 0);
  if (keepNext && p + 1 < timing.size()) {
    if (edited.size() < p + 2) edited.resize(p + 2, kUnsetTicks);
    edited[p + 1] = std::max<int64_t>(timing[p + 1] + oldEnd - t, 0);
  }
  return edited;
}

std::vector<int64_t> afterSyllableDrag(const std::vector<int64_t>& timing, const std::vector<bool>& endsSyllable,
                                       std::vector<int64_t> edited, std::size_t bar, int64_t t) {
  const auto p = bar + 1;
  if (p >= timing.size()) return {};
  if (edited.size() < p + 1) edited.resize(p + 1, kUnsetTicks);
  // Starts as the start of the bar's own phoneme and is moved back to the syllable's start by the
  // loop.
  auto start = sumOf(timing, 0, p - 1);
  for (auto j = static_cast<int>(std::min(bar, endsSyllable.size())) - 1;
       j >= 0 && !endsSyllable[static_cast<std::size_t>(j)]; --j) {
    const auto q = static_cast<std::size_t>(j) + 1;
    // -1 marks a phoneme whose share is left open; the length of the whole syllable goes to its
    // last phoneme. With timing {100, 20, 30}, both phonemes in one syllable and t = 200, edited
    // becomes {unchanged, -1, 100}.
    edited[q] = -1;
    start -= timing[q];
  }
  edited[p] = std::max<int64_t>(t - start, 0);
  return edited;
}

std::vector<int64_t> withRealisedDurations(std::vector<int64_t> edited, const std::vector<int64_t>& timing) {
  for (std::size_t i = 0; i < edited.size() && i < timing.size(); ++i)
    if (edited[i] >= 0 || edited[i] == -1) edited[i] = timing[i];
  return edited;
}

void forEachPhonemeOfBar(const std::vector<bool>& endsSyllable, std::size_t bar, bool wholeSyllable,
                         const std::function<void(std::size_t)>& fn) {
  // Calls fn with phoneme indices, the bar's own first and then backwards to the syllable's start.
  if (bar >= endsSyllable.size()) return;
  fn(bar + 1);
  if (!wholeSyllable) return;
  for (auto j = static_cast<int>(bar) - 1; j >= 0 && !endsSyllable[static_cast<std::size_t>(j)]; --j)
    fn(static_cast<std::size_t>(j) + 1);
}

bool canReset(const std::vector<bool>& endsSyllable, const std::vector<int64_t>& edited, std::size_t bar,
              bool wholeSyllable) {
  bool any = false;
  forEachPhonemeOfBar(endsSyllable, bar, wholeSyllable, [&](std::size_t p) {
    // A phoneme beyond the end of edited counts as unset, since the vector is only grown as far as
    // an edit needs.
    if (p < edited.size() && edited[p] != kUnsetTicks) any = true;
  });
  return any;
}

bool resetScope(const std::vector<bool>& endsSyllable, std::vector<int64_t>& edited, std::size_t bar,
                bool wholeSyllable) {
  bool changed = false;
  forEachPhonemeOfBar(endsSyllable, bar, wholeSyllable, [&](std::size_t p) {
    if (p < edited.size() && edited[p] != kUnsetTicks) {
      edited[p] = kUnsetTicks;
      changed = true;
    }
  });
  return changed;
}

}  // namespace loquen::DurationEdits

#pragma once

// The duration row's arithmetic, apart from its components: the phoneme
// sequence read from a sentence's markup, the preview positions of a
// syllable drag, the edited-duration lists a committed drag stores and the
// scope of a reset. Bar k stands at the end of phoneme k + 1 (phoneme 0 is
// the leading silence, which has no bar). Durations are ticks; the unset
// marker (kUnsetTicks) means "not edited", -1 "automatic".

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace loquen::DurationEdits {

struct PhonemeSequence {
  // Every phoneme by phoneme index: "sil", the phonemes of each acoustic
  // phrase, "pau" between phrases, "sil" at the end (only when a bar exists).
  juce::StringArray names;
  // Per bar: the boundary also ends a syllable (a mora in Japanese), a pause
  // or the final silence.
  std::vector<bool> endsSyllable;

  std::size_t numBars() const { return endsSyllable.size(); }
};

// The sequence of an analysed markup; no bars for empty or unreadable
// markup. A word's "phoneme" attribute separates phonemes of one syllable
// with ',' and syllables with '|'.
PhonemeSequence phonemesOfMarkup(const juce::String& analysedMarkup);

// The bar index before `bar` that ends a syllable, or -1.
int previousSyllableEnd(const std::vector<bool>& endsSyllable, std::size_t bar);

// Where a dragged bar's centre may go: at or beyond `high` it is `high`,
// then below `low` it is `low`.
int clampCentre(int centre, int low, int high);

// The x at which the cell boundary of inner bar `bar` is drawn while the
// syllable ending at `dragged` is dragged: the syllable's cells spread in
// proportion to their synthesised lengths between the syllable's start and
// the dragged bar. `centres` are the bars' current centres; any bar outside
// the dragged syllable (or a syllable without length) keeps its centre.
int syllablePreviewX(const std::vector<int>& centres, const std::vector<bool>& endsSyllable,
                     const std::vector<int64_t>& timing, int firstPhonemeStartX, std::size_t dragged,
                     std::size_t bar);

// The edited list after phoneme bar `bar` was dropped at time `t`: the
// phoneme's end moves to t; with `keepNext` the following boundary stays
// and the next phoneme absorbs the change (neither below 0). Empty when
// the bar's phoneme is beyond the timing.
std::vector<int64_t> afterPhonemeDrag(const std::vector<int64_t>& timing, std::vector<int64_t> edited,
                                      std::size_t bar, int64_t t, bool keepNext);

// The edited list after syllable bar `bar` was dropped at time `t`: the
// syllable's earlier phonemes become automatic (-1) and its last phoneme
// carries the syllable's new length. Empty when beyond the timing.
std::vector<int64_t> afterSyllableDrag(const std::vector<int64_t>& timing, const std::vector<bool>& endsSyllable,
                                       std::vector<int64_t> edited, std::size_t bar, int64_t t);

// Every edited (>= 0) or automatic (-1) entry replaced by the realised
// duration the synthesis reported, for indices both lists have.
std::vector<int64_t> withRealisedDurations(std::vector<int64_t> edited, const std::vector<int64_t>& timing);

// The phonemes a reset of bar `bar` touches: its own phoneme, and with
// `wholeSyllable` every earlier phoneme of the syllable it ends.
void forEachPhonemeOfBar(const std::vector<bool>& endsSyllable, std::size_t bar, bool wholeSyllable,
                         const std::function<void(std::size_t)>& fn);

// Whether any phoneme of the scope has an entry other than the unset marker.
bool canReset(const std::vector<bool>& endsSyllable, const std::vector<int64_t>& edited, std::size_t bar,
              bool wholeSyllable);
// The scope's entries set to the unset marker; false when nothing changed.
bool resetScope(const std::vector<bool>& endsSyllable, std::vector<int64_t>& edited, std::size_t bar,
                bool wholeSyllable);

}  // namespace loquen::DurationEdits

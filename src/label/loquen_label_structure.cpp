#include "label/loquen_label_structure.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "foundation/task/parallel_ranges.h"
#include "label/label_writer.h"

namespace plloquen2 {

namespace {

// Entries a thread links at least.
constexpr size_t kEntriesLinkedPerThread = 4096;
// Words a thread makes the entries of at least.
constexpr size_t kWordsPerThread = 1024;

using S = LoquenLabelStructure;

// What a pass over the entries knows at an entry, per level: the unit last
// seen and the one seen before it changed to that one (kNone while there is
// none).
struct Seen {
  size_t last[S::kLevelCount];
  size_t beforeLast[S::kLevelCount];
  Seen() {
    std::fill(std::begin(last), std::end(last), S::kNone);
    std::fill(std::begin(beforeLast), std::end(beforeLast), S::kNone);
  }
  // Takes the unit of an entry at a level: a unit other than the last one
  // moves the last one back.
  void See(int level, size_t unit) {
    if (unit == S::kNone || unit == last[level]) return;
    beforeLast[level] = last[level];
    last[level] = unit;
  }
};

// What a pass in direction step (+1 forward, -1 backward) has seen when it
// reaches entry at, having started just after bound (the entry before the
// utterance's first, or its end): looking back from at, the first unit met
// is the last one seen and the first other unit the one seen before it.
Seen SeenBefore(std::span<const S::Entry> entries, size_t bound, size_t at, std::ptrdiff_t step) {
  Seen seen;
  size_t found = 0;  // levels whose two units are known
  bool known[S::kLevelCount] = {false, false, false, false};
  for (size_t j = at; found < S::kLevelCount;) {
    j = static_cast<size_t>(static_cast<std::ptrdiff_t>(j) - step);
    if (j == bound) break;
    for (int level = 0; level < S::kLevelCount; ++level) {
      const size_t unit = entries[j].current[level];
      if (known[level] || unit == S::kNone) continue;
      if (seen.last[level] == S::kNone) {
        seen.last[level] = unit;
      } else if (unit != seen.last[level]) {
        seen.beforeLast[level] = unit;
        known[level] = true;
        ++found;
      }
    }
  }
  return seen;
}

// Sets previous and next of every level from the units that hold the
// entries: a phoneme's neighbours are the adjacent units of its utterance; a
// silence or pause sees the last unit before it and the first one after it.
// Every level is followed in the same pass over the entries, one forward and
// one backward; a long utterance's entries are linked in ranges side by
// side, each pass starting from what it would have seen before the range.
void LinkNeighbours(std::span<S::Entry> entries, size_t first, size_t end) {
  const size_t count = end - first;
  const size_t ranges = CountParallelRanges(count, kEntriesLinkedPerThread, kLabelAnalysisMaxRanges);
  RunParallelRanges(count, ranges, [&](size_t, size_t from, size_t to) {
    const size_t a = first + from;
    const size_t b = first + to;
    Seen forward = SeenBefore(entries, first - 1, a, 1);
    for (size_t i = a; i < b; ++i) {
      S::Entry& entry = entries[i];
      for (int level = 0; level < S::kLevelCount; ++level) {
        const size_t unit = entry.current[level];
        forward.See(level, unit);
        entry.previous[level] = unit == S::kNone ? forward.last[level] : forward.beforeLast[level];
      }
    }
    Seen backward = SeenBefore(entries, end, b - 1, -1);
    for (size_t i = b; i-- > a;) {
      S::Entry& entry = entries[i];
      for (int level = 0; level < S::kLevelCount; ++level) {
        const size_t unit = entry.current[level];
        backward.See(level, unit);
        entry.next[level] = unit == S::kNone ? backward.last[level] : backward.beforeLast[level];
      }
    }
  });
}

}  // namespace

void LoquenLabelStructure::ThrowOutOfEntries(const char* operation) {
  throw std::out_of_range(std::string("LoquenLabelStructure::") + operation + "() Index is out of the entries.");
}

size_t LoquenLabelStructure::EntriesOf(const LabelUtteranceUnit& utterance) {
  return utterance.phonemeCount + std::max<size_t>(utterance.acousticPhraseCount, 1) + 1;
}

size_t LoquenLabelStructure::WordEntryOffset(const LabelUtteranceUnit& utterance, const LabelWordUnit& word) {
  return 1 + (word.firstPhoneme - utterance.firstPhoneme) + (word.acousticPhrase - utterance.firstAcousticPhrase);
}

size_t LoquenLabelStructure::CountEntries(const BaseLabelData& data) {
  size_t total = 0;
  for (const LabelUtteranceUnit& utterance : data.GetUtterances()) total += EntriesOf(utterance);
  return total;
}

void LoquenLabelStructure::Set(const BaseLabelData& data) {
  static_assert(std::is_trivially_destructible_v<Entry>);
  data_ = &data;
  entries_ = {};
  storage_.reset();
  const auto& syllables = data.GetSyllables();
  const auto& words = data.GetWords();
  const auto& acoustic = data.GetAcousticPhrases();
  const auto& utterances = data.GetUtterances();
  const size_t total = CountEntries(data);
  if (total == 0) return;
  std::unique_ptr<Entry[], EntryRelease> storage(std::allocator<Entry>().allocate(total), EntryRelease{total});
  Entry* const entries = storage.get();
  size_t first = 0;
  for (size_t u = 0; u < utterances.size(); ++u) {
    const LabelUtteranceUnit& utterance = utterances[u];
    const size_t end = first + EntriesOf(utterance);
    auto edge = [&](size_t at, EntryKind kind) {
      Entry& made = *std::construct_at(entries + at);
      made.utterance = u;
      made.kind = kind;
      made.phoneme = &data.GetSilencePhoneme();
    };
    edge(first, EntryKind::kLeadingSilence);
    edge(end - 1, EntryKind::kFinalSilence);
    // Each word's entries lie where its phonemes and the pauses before it
    // put them (a pause in front of every acoustic phrase but the first),
    // so ranges of words are made side by side.
    const size_t wordCount = utterance.wordCount;
    const size_t ranges = CountParallelRanges(wordCount, kWordsPerThread, kLabelAnalysisMaxRanges);
    RunParallelRanges(wordCount, ranges, [&](size_t, size_t from, size_t to) {
      for (size_t w = utterance.firstWord + from; w < utterance.firstWord + to; ++w) {
        const LabelWordUnit& word = words[w];
        const size_t a = word.acousticPhrase;
        size_t at = first + WordEntryOffset(utterance, word);
        if (w == acoustic[a].firstWord && a != utterance.firstAcousticPhrase) {
          Entry& pause = *std::construct_at(entries + at - 1);
          pause.utterance = u;
          pause.kind = EntryKind::kPause;
          pause.phoneme = &data.GetPausePhoneme();
        }
        for (size_t s = word.firstSyllable; s < word.firstSyllable + word.syllableCount; ++s) {
          const auto& phonemes = syllables[s]->GetPhonemes();
          for (size_t p = 0; p < phonemes.size(); ++p) {
            Entry& entry = *std::construct_at(entries + at++);
            entry.utterance = u;
            entry.phoneme = phonemes[p];
            entry.phonemeInSyllable = p;
            entry.current[kSyllable] = s;
            entry.current[kWord] = w;
            entry.current[kLinguisticPhrase] = word.linguisticPhrase;
            entry.current[kAcousticPhrase] = a;
          }
        }
      }
    });
    LinkNeighbours(std::span<Entry>(entries, total), first, end);
    first = end;
  }
  storage_ = std::move(storage);
  entries_ = std::span<Entry>(entries, total);
}

void LoquenLabelStructure::WriteFieldsOf(ILabelWriter& writer, size_t i, bool phonemeOnly, bool next,
                                         FixedLengthStringList& fields, const char* operation) const {
  if (data_ == nullptr) {
    throw std::logic_error(std::string("LoquenLabelStructure::") + operation + "() Structure is not set.");
  }
  if (i >= entries_.size()) ThrowOutOfEntries(operation);
  if (next) {
    writer.ResetForNextEntry();
  } else {
    writer.Reset();
  }
  for (int relative = -2; relative <= 2; ++relative) {
    const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + relative;
    if (j < 0 || static_cast<size_t>(j) >= entries_.size()) continue;
    entries_[static_cast<size_t>(j)].phoneme->Write(writer, relative, LabelPosition{this, static_cast<size_t>(j)});
  }
  if (!phonemeOnly) data_->WriteUnits(writer, LabelPosition{this, i});
  writer.Write(fields);
}

void LoquenLabelStructure::WriteFields(ILabelWriter& writer, size_t i, bool phonemeOnly,
                                       FixedLengthStringList& fields) const {
  WriteFieldsOf(writer, i, phonemeOnly, false, fields, "WriteFields");
}

void LoquenLabelStructure::WriteNextFields(ILabelWriter& writer, size_t i, bool phonemeOnly,
                                           FixedLengthStringList& fields) const {
  WriteFieldsOf(writer, i, phonemeOnly, true, fields, "WriteNextFields");
}

void LoquenLabelStructure::WriteEntry(ILabelWriter& writer, size_t i, bool phonemeOnly, bool next, int32_t language,
                                      AnalyzedLabel::Entry& out) const {
  WriteFieldsOf(writer, i, phonemeOnly, next, out.fields, "WriteEntry");
  out.language = GetLanguageOf(i, language);
}

void LoquenLabelStructure::WriteLabel(ILabelWriter& writer, AnalyzedLabel& label, bool phonemeOnly,
                                      bool includeEdgeSilences, int32_t language) const {
  if (data_ == nullptr) throw std::logic_error("LoquenLabelStructure::WriteLabel() Structure is not set.");
  bool next = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    const bool edge = entry.kind == EntryKind::kLeadingSilence || entry.kind == EntryKind::kFinalSilence;
    if (edge && !includeEdgeSilences) continue;
    AnalyzedLabel::Entry out;
    WriteEntry(writer, i, phonemeOnly, next, language, out);
    next = true;
    label.Add(std::move(out));
  }
}

void LoquenLabelStructure::WriteEntries(ILabelWriter& writer, size_t first, size_t end, bool phonemeOnly,
                                        int32_t language, AnalyzedLabel::Entry* out) const {
  if (data_ == nullptr) throw std::logic_error("LoquenLabelStructure::WriteEntries() Structure is not set.");
  if (first > end || end > entries_.size()) {
    throw std::out_of_range("LoquenLabelStructure::WriteEntries() Range is out of the entries.");
  }
  for (size_t i = first; i < end; ++i) WriteEntry(writer, i, phonemeOnly, i != first, language, out[i - first]);
}

}  // namespace plloquen2

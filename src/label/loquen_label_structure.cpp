#include "label/loquen_label_structure.h"

#include <stdexcept>

#include "foundation/task/parallel_ranges.h"
#include "label/label_writer.h"

namespace plloquen2 {

namespace {

using S = LoquenLabelStructure;

// Entries a thread builds or links at least.
constexpr size_t kEntriesPerThread = 4096;

// The units of a level that the entries first..at-1 leave a forward scan
// with: the unit of the last entry that has one, and the unit before the
// run of entries of that unit (kNone where there is none).
void ScanBack(const std::vector<S::Entry>& entries, size_t first, size_t at, int level, size_t& last,
              size_t& beforeLast) {
  last = beforeLast = S::kNone;
  for (size_t i = at; i-- > first;) {
    const size_t unit = entries[i].current[level];
    if (unit == S::kNone || unit == last) continue;
    if (last != S::kNone) {
      beforeLast = unit;
      return;
    }
    last = unit;
  }
}

// The same from the other end: what the entries at..end-1 leave a backward
// scan with.
void ScanForward(const std::vector<S::Entry>& entries, size_t at, size_t end, int level, size_t& following,
                 size_t& afterFollowing) {
  following = afterFollowing = S::kNone;
  for (size_t i = at; i < end; ++i) {
    const size_t unit = entries[i].current[level];
    if (unit == S::kNone || unit == following) continue;
    if (following != S::kNone) {
      afterFollowing = unit;
      return;
    }
    following = unit;
  }
}

// Sets previous and next of every level of the entries from..to-1 of the
// utterance first..end-1 from the units that hold the entries: a phoneme's
// neighbours are the adjacent units of its utterance; a silence or pause
// sees the last unit before it and the first one after it. The scans start
// from what the entries outside from..to-1 leave them with, so the
// utterance may be linked in ranges side by side.
void LinkNeighbours(std::vector<S::Entry>& entries, size_t first, size_t end, size_t from, size_t to) {
  for (int level = 0; level < S::kLevelCount; ++level) {
    size_t last = S::kNone;
    size_t beforeLast = S::kNone;
    ScanBack(entries, first, from, level, last, beforeLast);
    for (size_t i = from; i < to; ++i) {
      S::Entry& entry = entries[i];
      const size_t unit = entry.current[level];
      if (unit == S::kNone) {
        entry.previous[level] = last;
        continue;
      }
      if (unit != last) {
        beforeLast = last;
        last = unit;
      }
      entry.previous[level] = beforeLast;
    }
    size_t following = S::kNone;
    size_t afterFollowing = S::kNone;
    ScanForward(entries, to, end, level, following, afterFollowing);
    for (size_t i = to; i-- > from;) {
      S::Entry& entry = entries[i];
      const size_t unit = entry.current[level];
      if (unit == S::kNone) {
        entry.next[level] = following;
        continue;
      }
      if (unit != following) {
        afterFollowing = following;
        following = unit;
      }
      entry.next[level] = afterFollowing;
    }
  }
}

// Writes the entries of acoustic phrase a of utterance u into out[0 ..
// count): the pause before it (but before the first phrase), then its
// phonemes. Throws std::logic_error when the phrase does not have exactly
// count entries.
void BuildPhraseEntries(const BaseLabelData& data, size_t u, size_t a, bool firstOfUtterance, S::Entry* out,
                        size_t count) {
  const auto fail = [] {
    throw std::logic_error("LoquenLabelStructure::Set() An acoustic phrase has other phonemes than it counts.");
  };
  const auto& syllables = data.GetSyllables();
  const auto& words = data.GetWords();
  const LabelPhraseUnit& phrase = data.GetAcousticPhrases()[a];
  S::Entry* at = out;
  S::Entry* const end = out + count;
  if (!firstOfUtterance) {
    if (at == end) fail();
    S::Entry pause;
    pause.utterance = u;
    pause.kind = S::EntryKind::kPause;
    pause.phoneme = &data.GetPausePhoneme();
    *at++ = pause;
  }
  for (size_t w = phrase.firstWord; w < phrase.firstWord + phrase.wordCount; ++w) {
    const LabelWordUnit& word = words[w];
    for (size_t s = word.firstSyllable; s < word.firstSyllable + word.syllableCount; ++s) {
      const auto& phonemes = syllables[s]->GetPhonemes();
      for (size_t p = 0; p < phonemes.size(); ++p) {
        if (at == end) fail();
        S::Entry entry;
        entry.utterance = u;
        entry.phoneme = phonemes[p];
        entry.phonemeInSyllable = p;
        entry.current[S::kSyllable] = s;
        entry.current[S::kWord] = w;
        entry.current[S::kLinguisticPhrase] = word.linguisticPhrase;
        entry.current[S::kAcousticPhrase] = a;
        *at++ = entry;
      }
    }
  }
  if (at != end) fail();
}

}  // namespace

void LoquenLabelStructure::Set(const BaseLabelData& data) {
  data_ = &data;
  entries_.clear();
  const auto& acoustic = data.GetAcousticPhrases();
  const auto& utterances = data.GetUtterances();
  size_t total = 0;
  for (const LabelUtteranceUnit& utterance : utterances) total += utterance.phonemeCount + utterance.acousticPhraseCount + 1;
  entries_.resize(total);
  // Where each acoustic phrase's entries start (its pause included), from
  // the phrases' phoneme counts; the phrases are then built side by side.
  std::vector<size_t> phraseStart(acoustic.size(), 0);
  std::vector<size_t> phraseUtterance(acoustic.size(), 0);
  std::vector<size_t> utteranceStart(utterances.size() + 1, 0);
  size_t at = 0;
  for (size_t u = 0; u < utterances.size(); ++u) {
    const LabelUtteranceUnit& utterance = utterances[u];
    utteranceStart[u] = at;
    Entry edge;
    edge.utterance = u;
    edge.kind = EntryKind::kLeadingSilence;
    edge.phoneme = &data.GetSilencePhoneme();
    entries_[at++] = edge;
    for (size_t a = utterance.firstAcousticPhrase; a < utterance.firstAcousticPhrase + utterance.acousticPhraseCount; ++a) {
      phraseStart[a] = at;
      phraseUtterance[a] = u;
      at += acoustic[a].phonemeCount + (a != utterance.firstAcousticPhrase ? 1 : 0);
    }
    edge.kind = EntryKind::kFinalSilence;
    entries_[at++] = edge;
  }
  utteranceStart[utterances.size()] = at;
  RunParallelRanges(acoustic.size(), CountParallelRanges(total, kEntriesPerThread), [&](size_t, size_t first, size_t end) {
    for (size_t a = first; a < end; ++a) {
      const LabelUtteranceUnit& utterance = utterances[phraseUtterance[a]];
      const bool firstOfUtterance = a == utterance.firstAcousticPhrase;
      BuildPhraseEntries(data, phraseUtterance[a], a, firstOfUtterance, entries_.data() + phraseStart[a],
                         acoustic[a].phonemeCount + (firstOfUtterance ? 0 : 1));
    }
  });
  // Each utterance linked in ranges of entries side by side.
  for (size_t u = 0; u < utterances.size(); ++u) {
    const size_t first = utteranceStart[u];
    const size_t end = utteranceStart[u + 1];
    const size_t ranges = CountParallelRanges(end - first, kEntriesPerThread);
    RunParallelRanges(end - first, ranges, [&](size_t, size_t from, size_t to) {
      LinkNeighbours(entries_, first, end, first + from, first + to);
    });
  }
}

void LoquenLabelStructure::WriteFields(ILabelWriter& writer, size_t i, bool phonemeOnly,
                                       FixedLengthStringList& fields) const {
  if (data_ == nullptr) throw std::logic_error("LoquenLabelStructure::WriteFields() Structure is not set.");
  if (i >= entries_.size()) throw std::out_of_range("LoquenLabelStructure::WriteFields() Index is out of the entries.");
  writer.Reset();
  for (int relative = -2; relative <= 2; ++relative) {
    const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + relative;
    if (j < 0 || static_cast<size_t>(j) >= entries_.size()) continue;
    entries_[static_cast<size_t>(j)].phoneme->Write(writer, relative, LabelPosition{this, static_cast<size_t>(j)});
  }
  if (!phonemeOnly) data_->WriteUnits(writer, LabelPosition{this, i});
  writer.Write(fields);
}

void LoquenLabelStructure::WriteEntry(ILabelWriter& writer, size_t i, bool phonemeOnly, int32_t language,
                                      AnalyzedLabel::Entry& out) const {
  WriteFields(writer, i, phonemeOnly, out.fields);
  out.language = GetLanguageOf(i, language);
}

void LoquenLabelStructure::WriteLabel(ILabelWriter& writer, AnalyzedLabel& label, bool phonemeOnly,
                                      bool includeEdgeSilences, int32_t language) const {
  if (data_ == nullptr) throw std::logic_error("LoquenLabelStructure::WriteLabel() Structure is not set.");
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    const bool edge = entry.kind == EntryKind::kLeadingSilence || entry.kind == EntryKind::kFinalSilence;
    if (edge && !includeEdgeSilences) continue;
    AnalyzedLabel::Entry out;
    WriteEntry(writer, i, phonemeOnly, language, out);
    label.Add(std::move(out));
  }
}

void LoquenLabelStructure::WriteEntries(ILabelWriter& writer, size_t first, size_t end, bool phonemeOnly,
                                        int32_t language, AnalyzedLabel::Entry* out) const {
  if (data_ == nullptr) throw std::logic_error("LoquenLabelStructure::WriteEntries() Structure is not set.");
  if (first > end || end > entries_.size()) {
    throw std::out_of_range("LoquenLabelStructure::WriteEntries() Range is out of the entries.");
  }
  for (size_t i = first; i < end; ++i) WriteEntry(writer, i, phonemeOnly, language, out[i - first]);
}

}  // namespace plloquen2

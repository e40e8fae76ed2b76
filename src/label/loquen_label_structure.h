#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "label/analyzed_label.h"
#include "label/label_data.h"

namespace plloquen2 {

class ILabelWriter;

// The sequence of phoneme entries that labels are written for: per
// utterance a leading "sil", the phonemes of its acoustic phrases with a
// "pau" between two acoustic phrases, and a final "sil". For each entry it
// knows the syllable, word, linguistic and acoustic phrase that hold it and
// the ones before and after it in its utterance.
class LoquenLabelStructure {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  enum class EntryKind { kPhoneme, kLeadingSilence, kPause, kFinalSilence };
  enum Level { kSyllable = 0, kWord = 1, kLinguisticPhrase = 2, kAcousticPhrase = 3, kLevelCount = 4 };

  struct Entry {
    const LabelPhoneme* phoneme = nullptr;
    EntryKind kind = EntryKind::kPhoneme;
    size_t utterance = 0;
    size_t phonemeInSyllable = 0;  // 0-based position of a phoneme in its syllable
    // Per level: the unit that holds the entry (kNone for a silence or a
    // pause), and the units before and after it in the utterance.
    size_t current[kLevelCount] = {kNone, kNone, kNone, kNone};
    size_t previous[kLevelCount] = {kNone, kNone, kNone, kNone};
    size_t next[kLevelCount] = {kNone, kNone, kNone, kNone};
  };

  // Builds the entries over the data, which must outlive the structure.
  void Set(const BaseLabelData& data);
  // The entries Set builds over the data.
  static size_t CountEntries(const BaseLabelData& data);
  // The entries of an utterance: its phonemes, a silence at each edge and a
  // pause between two acoustic phrases.
  static size_t EntriesOf(const LabelUtteranceUnit& utterance);
  // Where the first phoneme of a word of the utterance lies, counted from
  // the utterance's leading silence. A word that begins an acoustic phrase
  // other than the utterance's first has the phrase's pause just before.
  static size_t WordEntryOffset(const LabelUtteranceUnit& utterance, const LabelWordUnit& word);

  // Appends one label entry per phoneme entry to label, in order. With
  // phonemeOnly only the phonemes write their fields; the leading and final
  // silences are written only when includeEdgeSilences is set. Phoneme
  // entries get the language id, silences and pauses 0.
  void WriteLabel(ILabelWriter& writer, AnalyzedLabel& label, bool phonemeOnly, bool includeEdgeSilences,
                  int32_t language = 0) const;

  // Writes the label entries of the structure's entries first..end-1, every
  // kind included, into out[0 .. end-first), as WriteLabel writes them. The
  // structure is only read, so ranges may be written on several threads at
  // once, each with its own writer.
  void WriteEntries(ILabelWriter& writer, size_t first, size_t end, bool phonemeOnly, int32_t language,
                    AnalyzedLabel::Entry* out) const;

  // Writes only the fields of entry index (what WriteEntries writes into an
  // entry's fields), on any thread with a writer of its own.
  void WriteFields(ILabelWriter& writer, size_t index, bool phonemeOnly, FixedLengthStringList& fields) const;
  // The same fields as WriteFields, with a writer whose last entry written
  // was one of this structure's: the fields of the units that entry had too
  // come over from it instead of being worked out again.
  void WriteNextFields(ILabelWriter& writer, size_t index, bool phonemeOnly, FixedLengthStringList& fields) const;
  // The language id WriteEntries gives entry index: language for a
  // phoneme, 0 for a silence or a pause.
  int32_t GetLanguageOf(size_t index, int32_t language) const {
    return GetEntry(index).kind == EntryKind::kPhoneme ? language : 0;
  }

  const BaseLabelData& GetData() const { return *data_; }
  std::span<const Entry> GetEntries() const { return entries_; }
  // Throws std::out_of_range for an index past the entries.
  const Entry& GetEntry(size_t index) const {
    if (index >= entries_.size()) ThrowOutOfEntries("GetEntry");
    return entries_[index];
  }

 private:
  void WriteEntry(ILabelWriter& writer, size_t i, bool phonemeOnly, bool next, int32_t language,
                  AnalyzedLabel::Entry& out) const;
  void WriteFieldsOf(ILabelWriter& writer, size_t i, bool phonemeOnly, bool next, FixedLengthStringList& fields,
                     const char* operation) const;

  [[noreturn]] static void ThrowOutOfEntries(const char* operation);

  // Gives back the storage of entries constructed in place (trivially
  // destructible, so nothing is destroyed).
  struct EntryRelease {
    size_t size;
    void operator()(Entry* entries) const { std::allocator<Entry>().deallocate(entries, size); }
  };

  const BaseLabelData* data_ = nullptr;
  // The entries in storage of their own: a long text's are made in ranges
  // side by side, each range first touching its own pages.
  std::unique_ptr<Entry[], EntryRelease> storage_{nullptr, EntryRelease{0}};
  std::span<Entry> entries_;
};

}  // namespace plloquen2

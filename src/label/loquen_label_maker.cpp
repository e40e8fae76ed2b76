#include "label/loquen_label_maker.h"

#include <memory>
#include <system_error>
#include <vector>

#include "foundation/language/language.h"
#include "foundation/task/parallel_ranges.h"

#include "label/deferred_label_fields.h"
#include "label/hts_english_label_data.h"
#include "label/hts_japanese_label_data.h"
#include "label/japanese_loquen_label_data.h"
#include "label/label_writer.h"
#include "label/loquen_label_structure.h"

namespace plloquen2 {

namespace {

// The label data and writer of a category; both null for a category without
// a layout.
struct Layout {
  std::unique_ptr<BaseLabelData> data;
  std::unique_ptr<ILabelWriter> writer;
};

// The writer of a category's layout; null for a category without one.
std::unique_ptr<ILabelWriter> MakeWriter(int32_t category) {
  switch (category) {
    case LABEL_CATEGORY_HTS_ENGLISH:
      return std::make_unique<HtsEnglishLabelWriter>();
    case LABEL_CATEGORY_LOQUEN_JAPANESE:
      return std::make_unique<JapaneseLoquenLabelWriter>();
    case LABEL_CATEGORY_HTS_JAPANESE:
      return std::make_unique<HtsJapaneseLabelWriter>();
    default:
      return nullptr;
  }
}

Layout MakeLayout(int32_t category) {
  Layout layout;
  switch (category) {
    case LABEL_CATEGORY_HTS_ENGLISH:
      layout.data = std::make_unique<HtsEnglishLabelData>();
      break;
    case LABEL_CATEGORY_LOQUEN_JAPANESE:
      layout.data = std::make_unique<JapaneseLoquenLabelData>();
      break;
    case LABEL_CATEGORY_HTS_JAPANESE:
      layout.data = std::make_unique<HtsJapaneseLabelData>();
      break;
    default:
      return layout;
  }
  layout.writer = MakeWriter(category);
  return layout;
}

// Entries a thread writes at least: below this a thread costs more to start
// than it saves.
constexpr size_t kEntriesPerThread = 2048;
// Entries from which the analysis data is destroyed on a thread of its own.
constexpr size_t kEntriesReleasedBeside = 4096;
// Entries from which a label is handed on with only its first entries
// written, and the first ones: what the first block of speech reads is
// written before Make returns, the rest while it is made, in at most
// DeferredLabelFields::kMaxRanges ranges.
constexpr size_t kEntriesWrittenLater = 4096;
constexpr size_t kEntriesWrittenFirst = 64;
// The last entries are written before Make returns too: the timing of the
// first frames already asks whether the label ends in a silence.
constexpr size_t kLastEntriesWrittenFirst = 16;

// Writes every entry of the structure into entries (sized to them). A long
// label is written in ranges on several threads, each with a writer of its
// own; every entry is written by the same code from the same read-only
// structure whichever thread writes it, so the label is the same.
void WriteAllEntries(const LoquenLabelStructure& structure, int32_t category, ILabelWriter& writer, bool phonemeOnly,
                     int32_t language, std::vector<AnalyzedLabel::Entry>& entries) {
  const size_t ranges = CountParallelRanges(entries.size(), kEntriesPerThread);
  std::vector<Layout> layouts(ranges);
  for (size_t range = 1; range < ranges; ++range) layouts[range] = MakeLayout(category);
  RunParallelRanges(entries.size(), ranges, [&](size_t range, size_t first, size_t end) {
    ILabelWriter& own = range == 0 ? writer : *layouts[range].writer;
    structure.WriteEntries(own, first, end, phonemeOnly, language, entries.data() + first);
  });
}

// The analysis behind a label: its layout (data and writer) and structure.
struct AnalysedLabel {
  Layout layout;
  LoquenLabelStructure structure;
};

// Whether the entries after the first ones can be written after Make has
// returned: the layout's writing then reads only the label data (which
// keeps its own copies of what it takes from the text), and no entry can
// fail to be written.
bool CanWriteLater(int32_t category, const BaseLabelData& data) {
  if (category != LABEL_CATEGORY_LOQUEN_JAPANESE) return false;
  const auto* japanese = dynamic_cast<const JapaneseLoquenLabelData*>(&data);
  return japanese != nullptr && japanese->TextsFitFields();
}

// Makes the entries of a label of the data, each with the language the
// structure gives it (language for a phoneme, 0 for a silence or a pause),
// from the units alone: the entries are made beside the structure rather
// than walked once more after it. An utterance's entries are its silences
// at both edges, its phonemes and a pause in front of the first word of
// each of its acoustic phrases but the first, where the structure lays
// them (EntriesOf, WordEntryOffset).
std::vector<AnalyzedLabel::Entry> MakeEntries(const BaseLabelData& data, size_t count, int32_t language) {
  AnalyzedLabel::Entry phoneme;
  phoneme.language = language;
  std::vector<AnalyzedLabel::Entry> made(count, phoneme);
  const auto& words = data.GetWords();
  const auto& acoustic = data.GetAcousticPhrases();
  size_t first = 0;
  for (const LabelUtteranceUnit& utterance : data.GetUtterances()) {
    const size_t end = first + LoquenLabelStructure::EntriesOf(utterance);
    made.at(first).language = 0;
    made.at(end - 1).language = 0;
    for (size_t k = 1; k < utterance.acousticPhraseCount; ++k) {
      const LabelWordUnit& word = words[acoustic[utterance.firstAcousticPhrase + k].firstWord];
      made.at(first + LoquenLabelStructure::WordEntryOffset(utterance, word) - 1).language = 0;
    }
    first = end;
  }
  return made;
}

// Writes the first entries into made (one per entry of the structure, each
// with its language), hands made to label and the others to a fill
// that writes them on threads of its own, each thread with a writer of its
// own (made by the thread as it starts); the fill holds the
// analysis until it is done. Every entry is written
// by the same code from the same read-only structure as WriteAllEntries
// writes it, so the label is the same. When the fill's threads cannot
// start, the rest is written here.
void WriteFirstEntries(std::unique_ptr<AnalysedLabel> analysed, std::vector<AnalyzedLabel::Entry> made,
                       int32_t category, bool phonemeOnly, size_t first, size_t last,
                       AnalyzedLabel& label) {
  const LoquenLabelStructure& structure = analysed->structure;
  const size_t count = structure.GetEntries().size();
  // Written now: entries 0..first-1 and the last ones from end on.
  const size_t end = count - last;
  ILabelWriter& writer = *analysed->layout.writer;
  for (size_t i = 0; i < first; ++i) {
    if (i == 0) {
      structure.WriteFields(writer, i, phonemeOnly, made[i].fields);
    } else {
      structure.WriteNextFields(writer, i, phonemeOnly, made[i].fields);
    }
  }
  for (size_t i = end; i < count; ++i) structure.WriteNextFields(writer, i, phonemeOnly, made[i].fields);
  const size_t ranges = CountParallelRanges(count, kEntriesPerThread, DeferredLabelFields::kMaxRanges);
  struct Held {
    std::unique_ptr<AnalysedLabel> analysed;
    // The writers of the fill's threads, each touched only by its thread.
    std::vector<std::unique_ptr<ILabelWriter>> writers;
  };
  auto held = std::make_shared<Held>();
  held->writers.resize(ranges);
  held->analysed = std::move(analysed);
  // The entries move with the vector into the label, so the fill writes
  // them where they are.
  AnalyzedLabel::Entry* const out = made.data();
  Held* const writers = held.get();
  // A thread's writer writes only this structure's entries, so each entry
  // may take over fields from the one it wrote before.
  auto write = [writers, out, phonemeOnly, category](size_t worker, size_t index) {
    std::unique_ptr<ILabelWriter>& writer = writers->writers[worker];
    if (writer == nullptr) writer = MakeWriter(category);
    writers->analysed->structure.WriteNextFields(*writer, index, phonemeOnly, out[index].fields);
  };
  std::unique_ptr<DeferredLabelFields> fill;
  try {
    fill = std::make_unique<DeferredLabelFields>(count, first, end, ranges, write, held);
  } catch (const std::system_error&) {
    for (size_t i = first; i < end; ++i) write(0, i);
  }
  held.reset();
  label.Swap(made);
  label.MarkValuesUnset();
  label.SetDeferredFields(std::move(fill));
}

}  // namespace

StatusCode LoquenLabelMaker::Make(const StructuredText& text, int32_t language, AnalyzedLabel& label,
                                  const std::function<void()>& textRead) const {
  auto analysed = std::make_unique<AnalysedLabel>();
  analysed->layout = MakeLayout(category_);
  Layout& layout = analysed->layout;
  if (layout.data == nullptr) return StatusCode(StatusCode::INVALID_INPUT_ERROR);
  layout.data->AnalyzeUnits(text);
  LoquenLabelStructure& structure = analysed->structure;
  const size_t count = LoquenLabelStructure::CountEntries(*layout.data);
  std::vector<AnalyzedLabel::Entry> made;
  if (count >= kEntriesWrittenLater && category_ == LABEL_CATEGORY_LOQUEN_JAPANESE) {
    // A long label's structure and entries are laid out from the units
    // alone, beside the layout's pass over them: each of the three is a long
    // text's worth of work. Each entry comes with its language.
    RunParallelRanges(3, 3, [&](size_t range, size_t, size_t) {
      if (range == 0) {
        layout.data->AnalyzeLayout();
      } else if (range == 1) {
        structure.Set(*layout.data);
      } else {
        made = MakeEntries(*layout.data, count, language);
      }
    });
    if (CanWriteLater(category_, *layout.data)) {
      // A label written later keeps what its fields need of the text in
      // its own units, so the text may go before the label is written.
      if (textRead) textRead();
      label.Clear();
      WriteFirstEntries(std::move(analysed), std::move(made), category_, phonemeOnly_, kEntriesWrittenFirst,
                        kLastEntriesWrittenFirst, label);
      return StatusCode(StatusCode::SUCCESS);
    }
    // Written here: every entry's fields and language over the made one's.
  } else {
    layout.data->AnalyzeLayout();
    structure.Set(*layout.data);
    made.resize(count);
  }
  WriteAllEntries(structure, category_, *layout.writer, phonemeOnly_, language, made);
  // Other layouts' units point into the text (words' attributes, phonemes'
  // names): it is read until every field is written.
  if (textRead) textRead();
  label.Swap(made);
  label.MarkValuesUnset();
  if (count >= kEntriesReleasedBeside) release_.Release(std::move(analysed));
  return StatusCode(StatusCode::SUCCESS);
}

StatusCode LoquenLabelMaker::MakePhonemeNames(const StructuredText& text, std::vector<std::string>& names) const {
  Layout layout = MakeLayout(category_);
  if (layout.data == nullptr) return StatusCode(StatusCode::INVALID_INPUT_ERROR);
  layout.data->Analyze(text);
  LoquenLabelStructure structure;
  structure.Set(*layout.data);
  std::vector<std::string> made;
  made.reserve(structure.GetEntries().size());
  for (const LoquenLabelStructure::Entry& entry : structure.GetEntries()) made.push_back(entry.phoneme->GetName());
  names.swap(made);
  return StatusCode(StatusCode::SUCCESS);
}

int32_t GetLabelCategoryOfLanguage(int32_t language) {
  return language == LANGUAGE_EN_US || language == LANGUAGE_EN_AU ? LABEL_CATEGORY_HTS_ENGLISH
                                                                   : LABEL_CATEGORY_LOQUEN_JAPANESE;
}

}  // namespace plloquen2

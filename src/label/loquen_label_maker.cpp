#include "label/loquen_label_maker.h"

#include <memory>
#include <vector>

#include "foundation/language/language.h"
#include "foundation/task/parallel_ranges.h"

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

Layout MakeLayout(int32_t category) {
  Layout layout;
  switch (category) {
    case LABEL_CATEGORY_HTS_ENGLISH:
      layout.data = std::make_unique<HtsEnglishLabelData>();
      layout.writer = std::make_unique<HtsEnglishLabelWriter>();
      break;
    case LABEL_CATEGORY_LOQUEN_JAPANESE:
      layout.data = std::make_unique<JapaneseLoquenLabelData>();
      layout.writer = std::make_unique<JapaneseLoquenLabelWriter>();
      break;
    case LABEL_CATEGORY_HTS_JAPANESE:
      layout.data = std::make_unique<HtsJapaneseLabelData>();
      layout.writer = std::make_unique<HtsJapaneseLabelWriter>();
      break;
    default:
      break;
  }
  return layout;
}

// Entries a thread writes at least: below this a thread costs more to start
// than it saves.
constexpr size_t kEntriesPerThread = 2048;
// Entries from which the analysis data is destroyed on a thread of its own.
constexpr size_t kEntriesReleasedBeside = 4096;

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

}  // namespace

StatusCode LoquenLabelMaker::Make(const StructuredText& text, int32_t language, AnalyzedLabel& label) const {
  Layout layout = MakeLayout(category_);
  if (layout.data == nullptr) return StatusCode(StatusCode::INVALID_INPUT_ERROR);
  layout.data->Analyze(text);
  LoquenLabelStructure structure;
  structure.Set(*layout.data);
  std::vector<AnalyzedLabel::Entry> made(structure.GetEntries().size());
  WriteAllEntries(structure, category_, *layout.writer, phonemeOnly_, language, made);
  label.Swap(made);
  if (structure.GetEntries().size() >= kEntriesReleasedBeside) {
    struct Held {
      Layout layout;
      LoquenLabelStructure structure;
    };
    release_.Release(std::make_unique<Held>(Held{std::move(layout), std::move(structure)}));
  }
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

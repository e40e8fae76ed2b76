#include "label/loquen_label_maker.h"

#include <memory>

#include "foundation/language/language.h"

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

}  // namespace

StatusCode LoquenLabelMaker::Make(const StructuredText& text, int32_t language, AnalyzedLabel& label) const {
  Layout layout = MakeLayout(category_);
  if (layout.data == nullptr) return StatusCode(StatusCode::INVALID_INPUT_ERROR);
  layout.data->Analyze(text);
  LoquenLabelStructure structure;
  structure.Set(*layout.data);
  AnalyzedLabel made;
  structure.WriteLabel(*layout.writer, made, phonemeOnly_, true, language);
  label.Swap(made.GetEntries());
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

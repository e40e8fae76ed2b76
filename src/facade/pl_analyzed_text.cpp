#include "facade/pl_analyzed_text.h"

#include <exception>

#include "label/loquen_label_maker.h"

namespace plloquen2 {

PLAnalyzedText::PLAnalyzedText() : impl_(std::make_unique<LoquenAnalyzedText>()) {}
PLAnalyzedText::~PLAnalyzedText() = default;

// The names come from the same label structure the synthesizer's label is
// written from, so the list and the label lines (and the timing made from
// them) always have the same length and order.
void PLAnalyzedText::GetPhonemeList(std::vector<std::string>& phonemes) const {
  phonemes.clear();
  if (impl_->text.GetWordCount() == 0) return;
  try {
    LoquenLabelMaker(GetLabelCategoryOfLanguage(impl_->language), true).MakePhonemeNames(impl_->text, phonemes);
  } catch (const std::exception&) {
    phonemes.clear();
  }
}

}  // namespace plloquen2

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/status/status_code.h"
#include "foundation/task/background_release.h"
#include "foundation/structured_text/structured_text.h"
#include "label/analyzed_label.h"

namespace plloquen2 {

// Label category codes of the engine.
enum LabelCategory : int32_t {
  LABEL_CATEGORY_NONE = 0,
  LABEL_CATEGORY_SINGING = 1,
  LABEL_CATEGORY_SINGING_2 = 2,
  LABEL_CATEGORY_HTS_ENGLISH = 3,
  LABEL_CATEGORY_LOQUEN_JAPANESE = 4,
  LABEL_CATEGORY_HTS_JAPANESE = 5,
};

// The category whose layout labels a text of a language when no voice says
// otherwise: HTS English for English, the 144-field layout for the others.
int32_t GetLabelCategoryOfLanguage(int32_t language);

// Makes the per-phoneme label of an analysed text in the layout of its
// label category.
class LoquenLabelMaker {
 public:
  LoquenLabelMaker() = default;
  LoquenLabelMaker(int32_t category, bool phonemeOnly) : category_(category), phonemeOnly_(phonemeOnly) {}
  LoquenLabelMaker(const LoquenLabelMaker&) = delete;
  LoquenLabelMaker& operator=(const LoquenLabelMaker&) = delete;

  void Reset() {
    category_ = 0;
    phonemeOnly_ = false;
  }
  void SetCategory(int32_t category) { category_ = category; }
  int32_t GetCategory() const { return category_; }
  void SetPhonemeOnly(bool phonemeOnly) { phonemeOnly_ = phonemeOnly; }
  bool IsPhonemeOnly() const { return phonemeOnly_; }

  // Empties label and fills it with one entry per phoneme, the utterance
  // edges' silences included; phoneme entries carry the language id. Status
  // 5 for a category other than 3, 4 or 5 (label unchanged). Exceptions of
  // the analysis pass through. A long label of category 4 comes back with
  // its first and last entries written and the others being written on
  // threads of their own (reading their fields waits for them); the label
  // then needs nothing more of text. textRead, when given, is called once
  // text is read for the last time (for such a long label, once it is laid
  // out; for any other, once its fields are written): from then on the
  // caller may let text go (a long text's analysis takes more memory than
  // its label). The entries' times, duration and pitch are left unset
  // (AnalyzedLabel::HasUnsetValues).
  StatusCode Make(const StructuredText& text, int32_t language, AnalyzedLabel& label,
                  const std::function<void()>& textRead = nullptr) const;
  // The phoneme names of the entries Make writes, in order: per utterance
  // "sil", its phonemes with "pau" between two acoustic phrases, "sil".
  // Status 5 for a category without a layout (names unchanged).
  StatusCode MakePhonemeNames(const StructuredText& text, std::vector<std::string>& names) const;

 private:
  int32_t category_ = 0;
  bool phonemeOnly_ = false;
  // A long label's analysis data is destroyed beside what follows Make (the
  // synthesis of its first frames) rather than before Make returns.
  mutable BackgroundRelease release_;
};

}  // namespace plloquen2

#pragma once

// A timing source that hands out a rewritten copy of its inner source's
// label: given fields of every entry are replaced by a function of their
// text. Lets singing voices trained on the older score-flag layout read
// labels of the newer one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "label/analyzed_label.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

class LabelContextTransformer : public ITimingGenerator {
 public:
  using Transform = std::function<std::string(std::string_view)>;

  // inner is not owned.
  explicit LabelContextTransformer(ITimingGenerator* inner);

  void AddTransform(int64_t fieldIndex, Transform transform);

  const ILabel* GetLabel() override { return &label_; }
  // Opens the inner source and copies its label with the transforms
  // applied; false when the inner source fails, has no label, or an entry
  // lacks a transformed field.
  bool Open() override;
  void Close() override;
  const TimingInfo* GetTimingInfo(uint64_t frame) override { return inner_->GetTimingInfo(frame); }
  int64_t GetPdfDuration(uint64_t phoneme, uint64_t state) override { return inner_->GetPdfDuration(phoneme, state); }

 private:
  ITimingGenerator* inner_;
  AnalyzedLabel label_;
  std::vector<std::pair<int64_t, Transform>> transforms_;
};

// The score-flag rewrite: "xx" stays; any other text is read as a base-2
// number from its leading run of at most 32 "0" and "1" (most significant
// first), and bits 31 to 24 of it are written as two lower-case hexadecimal
// digits ("00000011" followed by 24 zeros gives "03", "1" gives "00").
std::string ConvertScoreFlags(std::string_view text);

}  // namespace plloquen2

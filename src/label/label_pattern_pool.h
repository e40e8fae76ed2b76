#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/stream/streamable.h"
#include "label/label_analyzer.h"
#include "label/label_pattern.h"

namespace plloquen2 {

// The shared store of label patterns of a voice, bound to its label analyzer.
// The same text always gives the same index.
class LabelPatternPool : public IStreamable {
 public:
  explicit LabelPatternPool(const LabelAnalyzer& analyzer) : analyzer_(&analyzer) {}
  LabelPatternPool(const LabelPatternPool&) = delete;
  LabelPatternPool& operator=(const LabelPatternPool&) = delete;

  // The index of the pattern text, adding it when new; -1 when the text does
  // not fit the analyzer's template.
  int AddPattern(std::string_view text);
  // Null for an index the pool does not hold.
  const LabelPattern* GetPattern(int index) const;
  const std::string& GetText(int index) const;
  size_t GetSize() const { return patterns_.size(); }
  void Clear();
  const LabelAnalyzer& GetAnalyzer() const { return *analyzer_; }

  // Binary form: u32 version (1), u32 count, then each pattern text as an
  // engine string, in index order. A failed read leaves the pool unchanged.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;

 private:
  struct Entry {
    std::string text;
    std::unique_ptr<LabelPattern> pattern;
  };
  std::unique_ptr<LabelPattern> Build(std::string_view text) const;

  const LabelAnalyzer* analyzer_;
  std::vector<Entry> patterns_;
  std::unordered_map<std::string, int> indices_;
};

}  // namespace plloquen2

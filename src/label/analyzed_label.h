#pragma once

#include <vector>

#include "foundation/signal/value_markers.h"
#include "label/label.h"

namespace plloquen2 {

// An owned label: entries appended in order.
class AnalyzedLabel : public ILabelWithTime {
 public:
  static constexpr double kUnsetDuration = kNoDuration;

  struct Entry {
    FixedLengthStringList fields;
    int32_t language = 0;
    LabelTime time;
    double duration = kUnsetDuration;
    double pitch = 0.0;
  };

  size_t GetSize() const override { return entries_.size(); }
  const FixedLengthStringList& GetFields(size_t index) const override { return At(index).fields; }
  int32_t GetLanguage(size_t index) const override { return At(index).language; }
  double GetDuration(size_t index) const override { return At(index).duration; }
  double GetPitch(size_t index) const override { return At(index).pitch; }
  double GetBeginTime(size_t index) const override { return At(index).time.begin; }
  double GetEndTime(size_t index) const override { return At(index).time.end; }

  void Add(Entry entry) { entries_.push_back(std::move(entry)); }
  // Throws std::out_of_range for an index past the entries.
  Entry& GetEntry(size_t index);
  const Entry& GetEntry(size_t index) const { return At(index); }
  std::vector<Entry>& GetEntries() { return entries_; }
  const std::vector<Entry>& GetEntries() const { return entries_; }
  // Exchanges the entries with a freshly built vector.
  void Swap(std::vector<Entry>& entries) { entries_.swap(entries); }
  void Clear() { entries_.clear(); }

 private:
  const Entry& At(size_t index) const;

  std::vector<Entry> entries_;
};

}  // namespace plloquen2

#pragma once

#include <memory>
#include <vector>

#include "foundation/signal/value_markers.h"
#include "label/deferred_label_fields.h"
#include "label/label.h"

namespace plloquen2 {

// An owned label: entries appended in order.
//
// A long label may be handed on before the fields of its later entries are
// written (SetDeferredFields): reading such an entry's fields (GetFields,
// GetEntry, GetEntries) waits until they are; its language, times, duration
// and pitch are set from the start and never wait.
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

  AnalyzedLabel() = default;
  // A copy waits for the fields of the label it copies.
  AnalyzedLabel(const AnalyzedLabel& other);
  AnalyzedLabel& operator=(const AnalyzedLabel& other);
  AnalyzedLabel(AnalyzedLabel&& other) noexcept;
  AnalyzedLabel& operator=(AnalyzedLabel&& other) noexcept;
  ~AnalyzedLabel() override = default;

  size_t GetSize() const override { return entries_.size(); }
  const FixedLengthStringList& GetFields(size_t index) const override {
    const Entry& entry = At(index);
    if (deferred_) deferred_->WaitFor(index);
    return entry.fields;
  }
  int32_t GetLanguage(size_t index) const override { return At(index).language; }
  double GetDuration(size_t index) const override { return At(index).duration; }
  double GetPitch(size_t index) const override { return At(index).pitch; }
  double GetBeginTime(size_t index) const override { return At(index).time.begin; }
  double GetEndTime(size_t index) const override { return At(index).time.end; }

  void Add(Entry entry);
  // Throws std::out_of_range for an index past the entries.
  Entry& GetEntry(size_t index);
  const Entry& GetEntry(size_t index) const;
  std::vector<Entry>& GetEntries();
  const std::vector<Entry>& GetEntries() const;
  // Sets everything of an entry but its fields, which may still be being
  // written. Throws std::out_of_range for an index past the entries.
  void SetValues(size_t index, int32_t language, LabelTime time, double duration, double pitch);
  // Exchanges the entries with a freshly built vector (once every field is
  // written).
  void Swap(std::vector<Entry>& entries);
  // Exchanges entries and the fills writing their fields.
  void Swap(AnalyzedLabel& other) noexcept;
  // Ends a fill still writing fields (the entries it has not reached keep
  // empty fields) and drops the entries.
  void Clear();

  // Whether every entry's times, duration and pitch are still those an
  // Entry starts with (its language may be any): values that read the same
  // in every unit, so that a reader converting a long label's values may
  // leave them as they are. Only MarkValuesUnset says so, from the maker of
  // entries made that way; anything that may change an entry clears it.
  bool HasUnsetValues() const { return valuesUnset_; }
  void MarkValuesUnset() { valuesUnset_ = true; }

  // Hands the fields of some entries to a fill that writes them into this
  // label's entries, which therefore neither move nor change in number
  // until the fill has ended (Add and Swap with a vector wait for it).
  void SetDeferredFields(std::unique_ptr<DeferredLabelFields> fill) { deferred_ = std::move(fill); }
  // Ends the fill's writing at its next entry without waiting for it.
  void CancelDeferredFields() {
    if (deferred_) deferred_->Cancel();
  }

 private:
  const Entry& At(size_t index) const;
  void WaitForFields() const {
    if (deferred_) deferred_->WaitForAll();
  }

  // Declared after the entries, so that a fill ends before they go.
  std::vector<Entry> entries_;
  std::unique_ptr<DeferredLabelFields> deferred_;
  bool valuesUnset_ = false;
};

}  // namespace plloquen2

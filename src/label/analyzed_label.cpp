#include "label/analyzed_label.h"

#include <stdexcept>
#include <utility>

namespace plloquen2 {

AnalyzedLabel::AnalyzedLabel(const AnalyzedLabel& other) : ILabelWithTime(other) {
  other.WaitForFields();
  entries_ = other.entries_;
  valuesUnset_ = other.valuesUnset_;
}

AnalyzedLabel::AnalyzedLabel(AnalyzedLabel&& other) noexcept
    : ILabelWithTime(std::move(other)),
      entries_(std::move(other.entries_)),
      deferred_(std::move(other.deferred_)),
      valuesUnset_(std::exchange(other.valuesUnset_, false)) {}

AnalyzedLabel& AnalyzedLabel::operator=(const AnalyzedLabel& other) {
  if (this == &other) return *this;
  AnalyzedLabel copy(other);
  Swap(copy);
  return *this;
}

AnalyzedLabel& AnalyzedLabel::operator=(AnalyzedLabel&& other) noexcept {
  if (this == &other) return *this;
  deferred_.reset();
  entries_ = std::move(other.entries_);
  deferred_ = std::move(other.deferred_);
  valuesUnset_ = std::exchange(other.valuesUnset_, false);
  other.entries_.clear();
  return *this;
}

const AnalyzedLabel::Entry& AnalyzedLabel::At(size_t index) const {
  if (index >= entries_.size()) throw std::out_of_range("AnalyzedLabel::GetEntry() Index is out of range.");
  return entries_[index];
}

void AnalyzedLabel::Add(Entry entry) {
  WaitForFields();
  deferred_.reset();
  valuesUnset_ = false;
  entries_.push_back(std::move(entry));
}

const AnalyzedLabel::Entry& AnalyzedLabel::GetEntry(size_t index) const {
  const Entry& entry = At(index);
  if (deferred_) deferred_->WaitFor(index);
  return entry;
}

AnalyzedLabel::Entry& AnalyzedLabel::GetEntry(size_t index) {
  valuesUnset_ = false;
  return const_cast<Entry&>(static_cast<const AnalyzedLabel&>(*this).GetEntry(index));
}

std::vector<AnalyzedLabel::Entry>& AnalyzedLabel::GetEntries() {
  WaitForFields();
  valuesUnset_ = false;
  return entries_;
}

const std::vector<AnalyzedLabel::Entry>& AnalyzedLabel::GetEntries() const {
  WaitForFields();
  return entries_;
}

void AnalyzedLabel::SetValues(size_t index, int32_t language, LabelTime time, double duration, double pitch) {
  if (index >= entries_.size()) throw std::out_of_range("AnalyzedLabel::SetValues() Index is out of range.");
  valuesUnset_ = false;
  Entry& entry = entries_[index];
  entry.language = language;
  entry.time = time;
  entry.duration = duration;
  entry.pitch = pitch;
}

void AnalyzedLabel::Swap(std::vector<Entry>& entries) {
  WaitForFields();
  deferred_.reset();
  entries_.swap(entries);
  valuesUnset_ = false;
}

void AnalyzedLabel::Swap(AnalyzedLabel& other) noexcept {
  entries_.swap(other.entries_);
  deferred_.swap(other.deferred_);
  std::swap(valuesUnset_, other.valuesUnset_);
}

void AnalyzedLabel::Clear() {
  deferred_.reset();
  entries_.clear();
  valuesUnset_ = false;
}

}  // namespace plloquen2

#include "synthesis/timing/pdf_sequence_info_generator.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "foundation/status/exceptions.h"

namespace plloquen2 {

bool PdfSequenceInfoGenerator::Open() {
  if (states_ == 0 || states_ > 255) return false;
  Clear();
  const ILabel* label = GetLabel();
  if (label == nullptr) return false;
  const uint64_t phonemes = label->GetSize();
  if (phonemes > kMaxPhonemes) {
    throw SynthesizerException("PdfSequenceInfoGenerator::Open() Label has more phonemes than the timing can index (65536).");
  }
  const uint64_t count = phonemes * states_;
  if (count == 0) return true;
  static_assert(std::is_trivially_destructible_v<TimingInfo>);
  records_ = std::allocator<TimingInfo>().allocate(count);
  written_ = std::make_unique<std::atomic<bool>[]>((count + kBlockRecords - 1) / kBlockRecords);
  count_ = count;
  return true;
}

void PdfSequenceInfoGenerator::Clear() {
  if (records_ != nullptr) std::allocator<TimingInfo>().deallocate(records_, count_);
  records_ = nullptr;
  count_ = 0;
  written_.reset();
}

void PdfSequenceInfoGenerator::WriteBlock(uint64_t block) {
  std::lock_guard lock(writing_);
  if (written_[block].load(std::memory_order_relaxed)) return;
  const uint64_t end = std::min(count_, (block + 1) * kBlockRecords);
  for (uint64_t index = block * kBlockRecords; index < end; ++index) {
    TimingInfo* record = new (records_ + index) TimingInfo;
    const uint64_t k = index % states_;
    record->phoneme = static_cast<uint16_t>(index / states_);
    record->state = static_cast<uint8_t>(k);
    record->frameInPhoneme = static_cast<uint32_t>(k);
    record->frameInState = 0;
    record->phonemeFrames = static_cast<uint32_t>(states_);
    record->stateFrames = 1;
    record->states = static_cast<uint8_t>(states_);
  }
  written_[block].store(true, std::memory_order_release);
}

}  // namespace plloquen2

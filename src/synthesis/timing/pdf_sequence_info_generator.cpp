/*
 * Makes timing records on demand and limits how many stay in memory. Open only sizes a table of
 * empty block slots; a read that finds its slot empty goes to WriteBlock, which fills a block,
 * publishes it and has ReleaseFarFrom drop distant ones. Those two run under writing_, while
 * readers of a written block rely on the atomic slots alone. Open and Clear take no lock, so they
 * must not overlap with reads.
 */
#include "synthesis/timing/pdf_sequence_info_generator.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "foundation/status/exceptions.h"

namespace plloquen2 {

namespace {

using TimingInfo = ITimingInfoGetter::TimingInfo;

// The count must match WriteBlock's allocation, so a partly filled last block is still freed as a
// full one.
void FreeBlock(TimingInfo* block) {
  std::allocator<TimingInfo>().deallocate(block, PdfSequenceInfoGenerator::kBlockRecords);
}

}  // namespace

bool PdfSequenceInfoGenerator::Open() {
  // A record holds its state number and the state count in 8 bits each.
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
  // Rounded up: 2000 phonemes of 5 states make 10000 records, so 2 blocks, the second with 1808
  // records.
  blockCount_ = (count + kBlockRecords - 1) / kBlockRecords;
  blocks_ = std::make_unique<std::atomic<TimingInfo*>[]>(blockCount_);
  count_ = count;
  return true;
}

void PdfSequenceInfoGenerator::Clear() {
  for (uint64_t block = 0; block < blockCount_; ++block) {
    if (TimingInfo* records = blocks_[block].load(std::memory_order_relaxed)) FreeBlock(records);
  }
  for (TimingInfo* records : retired_) FreeBlock(records);
  retired_.clear();
  blocks_.reset();
  blockCount_ = 0;
  count_ = 0;
  firstHeld_ = 0;
  lastHeld_ = 0;
}

uint64_t PdfSequenceInfoGenerator::GetHeldBlocks() {
  std::lock_guard lock(writing_);
  uint64_t held = retired_.size();
  for (uint64_t block = 0; block < blockCount_; ++block) held += blocks_[block].load(std::memory_order_relaxed) != nullptr;
  return held;
}

const ITimingInfoGetter::TimingInfo* PdfSequenceInfoGenerator::WriteBlock(uint64_t block) {
  std::lock_guard lock(writing_);
  // Two readers may find the same slot empty; the second to get the lock returns the first one's
  // block here.
  if (const TimingInfo* written = blocks_[block].load(std::memory_order_relaxed)) return written;
  static_assert(std::is_trivially_destructible_v<TimingInfo>);
  TimingInfo* const records = std::allocator<TimingInfo>().allocate(kBlockRecords);
  const uint64_t first = block * kBlockRecords;
  const uint64_t end = std::min(count_, first + kBlockRecords);
  for (uint64_t index = first; index < end; ++index) {
    TimingInfo* record = new (records + (index - first)) TimingInfo;
    // Index 12 with 5 states is phoneme 2, state 2; at one frame a state, that is also its frame
    // within the phoneme.
    const uint64_t k = index % states_;
    record->phoneme = static_cast<uint16_t>(index / states_);
    record->state = static_cast<uint8_t>(k);
    record->frameInPhoneme = static_cast<uint32_t>(k);
    record->frameInState = 0;
    record->phonemeFrames = static_cast<uint32_t>(states_);
    record->stateFrames = 1;
    record->states = static_cast<uint8_t>(states_);
  }
  // Pairs with the acquire load in GetTimingInfo: a reader that sees the pointer also sees the
  // filled records.
  blocks_[block].store(records, std::memory_order_release);
  ReleaseFarFrom(block);
  return records;
}

void PdfSequenceInfoGenerator::ReleaseFarFrom(uint64_t block) {
  constexpr uint64_t kKeptBlocks = kKeptRecords / kBlockRecords;
  // With 8 kept blocks, writing block 20 keeps 12 to 28; low stops at 0 because the unsigned
  // subtraction would wrap.
  const uint64_t low = block > kKeptBlocks ? block - kKeptBlocks : 0;
  const uint64_t high = block + kKeptBlocks;
  // The block just written is always kept; the held ones lie between
  // firstHeld_ and lastHeld_.
  std::vector<TimingInfo*> released;
  uint64_t first = block;
  uint64_t last = block;
  const uint64_t from = std::min(firstHeld_, block);
  const uint64_t to = std::min(std::max(lastHeld_, block), blockCount_ - 1);
  for (uint64_t b = from; b <= to; ++b) {
    if (blocks_[b].load(std::memory_order_relaxed) == nullptr) continue;
    if (b >= low && b <= high) {
      first = std::min(first, b);
      last = std::max(last, b);
    } else if (TimingInfo* records = blocks_[b].exchange(nullptr, std::memory_order_acq_rel)) {
      released.push_back(records);
    }
  }
  firstHeld_ = first;
  lastHeld_ = last;
  if (released.empty()) return;
  for (TimingInfo* records : retired_) FreeBlock(records);
  retired_.swap(released);
}

}  // namespace plloquen2

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace plloquen2 {

// A growable sequence whose elements never move while they are held, so
// that pointers to them can be handed out. The elements lie in blocks of
// kBlockElements, each made when an element of it is first written.
//
// The blocks are found through a two-level directory of fixed size that is
// filled, never moved: Find may run on other threads while one thread
// writes, without a lock. Resize, writes and ReleaseBefore still need their
// callers' serialisation.
//
// The blocks before a point can be released (a long text's records behind
// its synthesis): their elements read as absent, and a later write makes a
// fresh block. A released block's memory goes only at the next release that
// takes blocks, so a reader that found an element just before still reads
// it.
//
// T is a plain value whose empty state is all zero bytes: blocks come
// zeroed from the allocator, so the part of a block nothing was written to
// yet takes no memory.
template <typename T>
class StaticAddressVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "StaticAddressVector holds plain values");

 public:
  static constexpr uint64_t kBlockElements = uint64_t{1} << 13;
  static constexpr uint64_t kPageBlocks = uint64_t{1} << 9;
  static constexpr uint64_t kPages = uint64_t{1} << 9;
  static constexpr uint64_t kMaxElements = kBlockElements * kPageBlocks * kPages;

  StaticAddressVector() = default;
  StaticAddressVector(const StaticAddressVector&) = delete;
  StaticAddressVector& operator=(const StaticAddressVector&) = delete;
  ~StaticAddressVector() {
    for (std::atomic<Page*>& slot : pages_) {
      Page* page = slot.load(std::memory_order_relaxed);
      if (page == nullptr) continue;
      for (std::atomic<T*>& block : page->blocks) std::free(block.load(std::memory_order_relaxed));
      delete page;
    }
    for (T* block : retired_) std::free(block);
  }

  // Shrinking resets the dropped elements; growing makes no block. Throws
  // std::length_error past kMaxElements.
  void Resize(uint64_t count) {
    if (count > kMaxElements) throw std::length_error("StaticAddressVector::Resize() Too many elements.");
    const uint64_t used = used_.load(std::memory_order_relaxed);
    // An element nothing was written to is still zero and may lie on a page
    // that takes no memory yet: it is read, not written.
    for (uint64_t i = count; i < used;) {
      T* block = BlockOf(i);
      const uint64_t blockEnd = (i / kBlockElements + 1) * kBlockElements;
      const uint64_t end = blockEnd < used ? blockEnd : used;
      if (block != nullptr) {
        for (uint64_t j = i; j < end; ++j) {
          T& element = block[j % kBlockElements];
          if (!IsZero(element)) element = T{};
        }
      }
      i = end;
    }
    used_.store(count, std::memory_order_release);
  }

  // The element at index for writing, its block made if need be (index
  // below the size).
  T* operator[](uint64_t index) {
    if (const T* found = Locate(index)) return const_cast<T*>(found);
    return MakeBlock(index) + index % kBlockElements;
  }
  // The element at index, or null when it lies beyond the used count or in
  // a block not made or released.
  const T* Find(uint64_t index) const {
    return index < used_.load(std::memory_order_acquire) ? Locate(index) : nullptr;
  }
  uint64_t GetSize() const { return used_.load(std::memory_order_acquire); }
  // Elements the blocks now held can take.
  uint64_t GetCapacity() const { return heldBlocks_ * kBlockElements; }

  // Releases every block that lies wholly before index; the blocks released
  // by the previous call that took any are freed now.
  void ReleaseBefore(uint64_t index) {
    std::vector<T*> released;
    const uint64_t blocks = (index < kMaxElements ? index : kMaxElements) / kBlockElements;
    for (uint64_t b = 0; b < blocks; b += 1) {
      Page* page = pages_[b / kPageBlocks].load(std::memory_order_acquire);
      if (page == nullptr) {
        b += kPageBlocks - 1 - b % kPageBlocks;
        continue;
      }
      if (T* block = page->blocks[b % kPageBlocks].exchange(nullptr, std::memory_order_acq_rel)) {
        released.push_back(block);
      }
    }
    if (released.empty()) return;
    for (T* block : retired_) std::free(block);
    heldBlocks_ -= released.size();
    retired_.swap(released);
  }

 private:
  struct Page {
    std::array<std::atomic<T*>, kPageBlocks> blocks{};
  };

  static bool IsZero(const T& value) {
    static constexpr unsigned char kZero[sizeof(T)] = {};
    return std::memcmp(&value, kZero, sizeof(T)) == 0;
  }

  T* BlockOf(uint64_t index) const {
    if (index >= kMaxElements) return nullptr;
    const uint64_t block = index / kBlockElements;
    const Page* page = pages_[block / kPageBlocks].load(std::memory_order_acquire);
    return page == nullptr ? nullptr : page->blocks[block % kPageBlocks].load(std::memory_order_acquire);
  }

  const T* Locate(uint64_t index) const {
    const T* block = BlockOf(index);
    return block == nullptr ? nullptr : block + index % kBlockElements;
  }

  T* MakeBlock(uint64_t index) {
    if (index >= kMaxElements) throw std::out_of_range("StaticAddressVector::operator[]() Index is out of range.");
    const uint64_t block = index / kBlockElements;
    std::atomic<Page*>& slot = pages_[block / kPageBlocks];
    Page* page = slot.load(std::memory_order_relaxed);
    if (page == nullptr) {
      page = new Page();
      slot.store(page, std::memory_order_release);
    }
    void* made = std::calloc(kBlockElements, sizeof(T));
    if (made == nullptr) throw std::bad_alloc();
    page->blocks[block % kPageBlocks].store(static_cast<T*>(made), std::memory_order_release);
    ++heldBlocks_;
    return static_cast<T*>(made);
  }

  std::array<std::atomic<Page*>, kPages> pages_{};
  std::atomic<uint64_t> used_{0};
  uint64_t heldBlocks_ = 0;
  // Released by the last release that took blocks; freed by the next.
  std::vector<T*> retired_;
};

}  // namespace plloquen2

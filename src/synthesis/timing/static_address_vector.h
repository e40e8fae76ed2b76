#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace plloquen2 {

// A growable sequence whose elements never move while it lives, so that
// pointers to them can be handed out. Grows by blocks of at least 16
// elements, at least doubling.
//
// The blocks are kept in a directory of fixed size (every block at least
// doubles the capacity, so 64 entries can never run out) that is filled,
// never moved: Find may run on other threads while one thread grows the
// sequence, without a lock. Resize and element writes still need their
// callers' serialisation.
//
// T is a plain value whose empty state is all zero bytes: blocks come
// zeroed from the allocator, so the part of a block nothing was written to
// yet takes no memory (the last block may be twice what is used).
template <typename T>
class StaticAddressVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "StaticAddressVector holds plain values");

 public:
  StaticAddressVector() = default;
  StaticAddressVector(const StaticAddressVector&) = delete;
  StaticAddressVector& operator=(const StaticAddressVector&) = delete;
  ~StaticAddressVector() {
    const uint64_t blocks = blocks_.load(std::memory_order_relaxed);
    for (uint64_t b = 0; b < blocks; ++b) std::free(data_[b]);
  }

  // Shrinking resets the dropped elements; growing keeps every element where
  // it is.
  void Resize(uint64_t count) {
    const uint64_t used = used_.load(std::memory_order_relaxed);
    if (count < used) {
      // An element nothing was written to is still zero and may lie on a
      // page that takes no memory yet: it is read, not written.
      for (uint64_t i = count; i < used; ++i) {
        T* element = (*this)[i];
        if (!IsZero(*element)) *element = T{};
      }
      used_.store(count, std::memory_order_release);
      return;
    }
    const uint64_t blocks = blocks_.load(std::memory_order_relaxed);
    const uint64_t have = blocks == 0 ? 0 : ends_[blocks - 1];
    if (have < count) {
      const uint64_t want = std::max<uint64_t>({count, 2 * have, 16});
      void* block = std::calloc(want - have, sizeof(T));
      if (block == nullptr) throw std::bad_alloc();
      data_[blocks] = static_cast<T*>(block);
      begins_[blocks] = have;
      ends_[blocks] = want;
      blocks_.store(blocks + 1, std::memory_order_release);
    }
    used_.store(count, std::memory_order_release);
  }

  T* operator[](uint64_t index) { return const_cast<T*>(Locate(index)); }
  const T* operator[](uint64_t index) const { return Locate(index); }
  // The element at index, or null when it lies beyond the used count.
  const T* Find(uint64_t index) const {
    return index < used_.load(std::memory_order_acquire) ? Locate(index) : nullptr;
  }
  uint64_t GetSize() const { return used_.load(std::memory_order_acquire); }
  uint64_t GetCapacity() const {
    const uint64_t blocks = blocks_.load(std::memory_order_acquire);
    return blocks == 0 ? 0 : ends_[blocks - 1];
  }

 private:
  static constexpr size_t kMaxBlocks = 64;

  static bool IsZero(const T& value) {
    static constexpr unsigned char kZero[sizeof(T)] = {};
    return std::memcmp(&value, kZero, sizeof(T)) == 0;
  }

  // The last block holds half the elements or more, so the search from the
  // back ends after a step or two.
  const T* Locate(uint64_t index) const {
    for (uint64_t b = blocks_.load(std::memory_order_acquire); b-- > 0;) {
      if (index >= begins_[b]) return index < ends_[b] ? data_[b] + (index - begins_[b]) : nullptr;
    }
    return nullptr;
  }

  std::array<T*, kMaxBlocks> data_{};
  std::array<uint64_t, kMaxBlocks> begins_{};
  std::array<uint64_t, kMaxBlocks> ends_{};
  std::atomic<uint64_t> blocks_{0};
  std::atomic<uint64_t> used_{0};
};

}  // namespace plloquen2

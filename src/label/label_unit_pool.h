#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace plloquen2 {

// Owns label units (syllables, phonemes) made one after the other, in
// blocks of many units rather than an allocation each. A unit never moves
// once made, so pointers to it stay valid until Clear.
template <class T>
class LabelUnitPool {
 public:
  static constexpr size_t kUnitsPerBlock = 512;

  LabelUnitPool() = default;
  LabelUnitPool(const LabelUnitPool&) = delete;
  LabelUnitPool& operator=(const LabelUnitPool&) = delete;
  ~LabelUnitPool() { Clear(); }

  template <class... Arguments>
  T& Make(Arguments&&... arguments) {
    if (blocks_.empty() || used_ == kUnitsPerBlock) {
      // Default-initialised: the storage is written only as units are made.
      blocks_.push_back(std::make_unique_for_overwrite<Block>());
      used_ = 0;
    }
    T* unit = std::construct_at(blocks_.back()->At(used_), std::forward<Arguments>(arguments)...);
    ++used_;
    return *unit;
  }

  // Destroys every unit, the latest first.
  void Clear() {
    for (size_t b = blocks_.size(); b-- > 0;) {
      const size_t count = b + 1 == blocks_.size() ? used_ : kUnitsPerBlock;
      for (size_t i = count; i-- > 0;) std::destroy_at(blocks_[b]->At(i));
    }
    blocks_.clear();
    used_ = 0;
  }

 private:
  struct Block {
    alignas(T) unsigned char storage[sizeof(T) * kUnitsPerBlock];
    T* At(size_t i) { return reinterpret_cast<T*>(storage) + i; }
  };

  std::vector<std::unique_ptr<Block>> blocks_;
  size_t used_ = 0;  // units made in the last block
};

}  // namespace plloquen2

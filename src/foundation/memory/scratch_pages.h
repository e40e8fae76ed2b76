#pragma once

#include <cstddef>
#include <memory>

namespace plloquen2 {

// Zero-filled memory with pages of its own, for the large scratch of one
// long computation (the records of a whole text's durations): its pages are
// faulted in on a kept worker while the caller goes on with other work, and
// given back to the system on a kept worker, so that the caller neither
// takes the faults nor waits for the unmapping, and no allocator lock is
// held while the pages go. Where no worker can be started, the pages are
// faulted in as they are first written and unmapped by the destructor.
class ScratchPages {
 public:
  // Maps bytes (at least one page); throws std::bad_alloc when the system
  // has no room.
  explicit ScratchPages(size_t bytes);
  ~ScratchPages();
  ScratchPages(const ScratchPages&) = delete;
  ScratchPages& operator=(const ScratchPages&) = delete;

  void* GetData() const;

 private:
  struct Mapping;
  // Shared with the workers that fault the pages in and unmap them.
  std::shared_ptr<Mapping> mapping_;
};

}  // namespace plloquen2

#include "foundation/memory/scratch_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <system_error>

#include "foundation/task/parallel_ranges.h"

namespace plloquen2 {

struct ScratchPages::Mapping {
  void* data = nullptr;
  size_t size = 0;

  ~Mapping() {
    if (data != nullptr) munmap(data, size);
  }
};

namespace {

size_t RoundToPages(size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return bytes == 0 ? page : (bytes + page - 1) / page * page;
}

}  // namespace

ScratchPages::ScratchPages(size_t bytes) : mapping_(std::make_shared<Mapping>()) {
  const size_t size = RoundToPages(bytes);
  void* const data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (data == MAP_FAILED) throw std::bad_alloc();
  mapping_->data = data;
  mapping_->size = size;
  try {
    // The faults leave the contents as they are (zero), so the caller may
    // write the pages while they are being faulted in.
    StartOnKeptWorkers(1, [mapping = mapping_](size_t) { madvise(mapping->data, mapping->size, MADV_POPULATE_WRITE); });
  } catch (const std::system_error&) {
  }
}

ScratchPages::~ScratchPages() {
  // The last holder of the mapping unmaps it: this worker, or the one that
  // faults the pages in if it is not done yet (or, where no worker can be
  // started, the destructor).
  try {
    StartOnKeptWorkers(1, [mapping = std::move(mapping_)](size_t) mutable { mapping.reset(); });
  } catch (const std::system_error&) {
  }
}

void* ScratchPages::GetData() const { return mapping_->data; }

}  // namespace plloquen2

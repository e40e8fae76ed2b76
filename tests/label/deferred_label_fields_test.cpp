// A label whose later fields are written on threads of their own while it is
// read: readers of any entry, on any thread, see it written; a failure
// reaches exactly the readers of what it left unwritten; a label dropped
// mid-way ends its writing without waiting for the rest.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "label/analyzed_label.h"
#include "label/deferred_label_fields.h"

namespace plloquen2 {
namespace {

constexpr size_t kEntries = 3000;
constexpr size_t kFirst = 100;
constexpr size_t kEnd = 2900;

std::string TextOf(size_t index) { return "e" + std::to_string(index); }

// Entries 0..kFirst-1 and kEnd.. are written at once, the others by a fill
// of ranges whose threads each note what they wrote.
struct FilledLabel {
  explicit FilledLabel(size_t ranges, std::function<void(size_t)> before = {}) {
    std::vector<AnalyzedLabel::Entry> entries(kEntries);
    for (size_t i = 0; i < kEntries; ++i) {
      entries[i].language = static_cast<int32_t>(i);
      entries[i].fields.Reset(1);
      if (i < kFirst || i >= kEnd) entries[i].fields.Set(0, TextOf(i));
    }
    AnalyzedLabel::Entry* out = entries.data();
    label.Swap(entries);
    auto write = [this, out, before, ranges](size_t worker, size_t index) {
      if (before) before(index);
      out[index].fields.Set(0, TextOf(index));
      ++writers[index];
      if (worker >= ranges) ++badWorkers;
      ++written;
    };
    label.SetDeferredFields(std::make_unique<DeferredLabelFields>(kEntries, kFirst, kEnd, ranges, write, nullptr));
  }
  AnalyzedLabel label;
  std::vector<std::atomic<int>> writers = std::vector<std::atomic<int>>(kEntries);
  std::atomic<int> badWorkers{0};
  std::atomic<size_t> written{0};
};

// Reader threads that ask for entries in different orders find each one
// written, once, by one of the fill's threads; a copy of the label waits for
// every field.
TEST(DeferredLabelFields, ReadersOnAnyThreadFindTheirEntryWritten) {
  FilledLabel filled(4, [](size_t index) {
    if (index % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  });
  const AnalyzedLabel& label = filled.label;
  std::vector<std::thread> readers;
  std::atomic<int> wrong{0};
  for (int order = 0; order < 3; ++order) {
    readers.emplace_back([&, order] {
      for (size_t k = 0; k < kEntries; ++k) {
        const size_t i = order == 0 ? k : order == 1 ? kEntries - 1 - k : (k * 7919) % kEntries;
        if (label.GetFields(i).Get(0) != TextOf(i) || label.GetLanguage(i) != static_cast<int32_t>(i)) ++wrong;
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
  const AnalyzedLabel copy = label;
  for (size_t i = 0; i < kEntries; ++i) {
    ASSERT_EQ(copy.GetFields(i).Get(0), TextOf(i)) << i;
    ASSERT_EQ(filled.writers[i].load(), i < kFirst || i >= kEnd ? 0 : 1) << i;
  }
  EXPECT_EQ(filled.badWorkers.load(), 0);
}

// A thread held up in one entry holds up no other range, nor the rest of
// its own: the other threads write every other entry, and the entries of
// the other ranges can be read meanwhile (a range is read up to an entry,
// so only its own range waits for the held entry, from the start of the
// held entry's chunk on).
TEST(DeferredLabelFields, AThreadHeldUpLeavesNoRangeBehind) {
  constexpr size_t kHeld = kFirst + 5;
  constexpr size_t kRanges = 4;
  const size_t heldChunkEnd = kFirst + DeferredLabelFields::kEntriesPerChunk;
  std::atomic<bool> release{false};
  FilledLabel filled(kRanges, [&](size_t index) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (index == kHeld && !release.load() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
  });
  // Every entry but the held one and those after it in its chunk.
  const size_t others = (kEnd - kFirst) - (heldChunkEnd - kHeld);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (filled.written.load() < others && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_EQ(filled.written.load(), others);
  for (size_t i = kEntries / kRanges; i < kEntries; ++i) {
    ASSERT_EQ(filled.label.GetFields(i).Get(0), TextOf(i)) << i;
  }
  release.store(true);
  for (size_t i = 0; i < kEntries; ++i) ASSERT_EQ(filled.label.GetFields(i).Get(0), TextOf(i)) << i;
}

// An exception stops its range: the readers of the entries it did not
// write get it, those of the entries before it and of the other ranges do
// not; a later failure of the same range does not take its place.
TEST(DeferredLabelFields, AFailureReachesTheReadersOfWhatItLeftUnwritten) {
  constexpr size_t kFailing = 500;  // in the first of two ranges
  constexpr size_t kFailingLater = 900;  // the same range, in a chunk of its own
  FilledLabel filled(2, [](size_t index) {
    if (index == kFailing) throw std::length_error("too long");
    if (index == kFailingLater) throw std::out_of_range("later");
  });
  const AnalyzedLabel& label = filled.label;
  EXPECT_EQ(label.GetFields(kFailing - 1).Get(0), TextOf(kFailing - 1));
  EXPECT_THROW(label.GetFields(kFailing), std::length_error);
  EXPECT_THROW(label.GetEntry(kFailing + 10), std::length_error);
  EXPECT_THROW(label.GetEntry(kFailingLater + 10), std::length_error);
  EXPECT_EQ(label.GetFields(kEnd - 1).Get(0), TextOf(kEnd - 1));
  EXPECT_EQ(label.GetFields(kEntries - 1).Get(0), TextOf(kEntries - 1));
  EXPECT_THROW(label.GetEntries(), std::length_error);
}

// Records the thread its object was destroyed on.
struct Marker {
  std::atomic<std::thread::id>* destroyedOn;
  ~Marker() { destroyedOn->store(std::this_thread::get_id()); }
};

// A fill dropped mid-way (its label cleared, or cancelled and then dropped)
// returns as soon as its threads have ended their current entry, leaves the
// rest unwritten, and lets go of what it held on one of its threads.
TEST(DeferredLabelFields, ADroppedFillEndsAtOnceAndLetsGoOfItsDataOnItsThreads) {
  std::atomic<bool> release{false};
  std::atomic<size_t> written{0};
  std::atomic<std::thread::id> destroyedOn{};
  std::vector<int> out(kEntries, 0);
  auto fill = std::make_unique<DeferredLabelFields>(
      kEntries, 0, kEntries, 3,
      [&](size_t, size_t index) {
        while (index % 1000 == 10 && !release.load()) std::this_thread::yield();
        out[index] = 1;
        ++written;
      },
      std::make_shared<Marker>(Marker{&destroyedOn}));
  while (written.load() < 30) std::this_thread::yield();
  fill->Cancel();
  release.store(true);
  fill->WaitFor(kEntries - 1);  // returns once the range has stopped
  fill.reset();
  EXPECT_LT(written.load(), kEntries);
  EXPECT_NE(destroyedOn.load(), std::thread::id());
  EXPECT_NE(destroyedOn.load(), std::this_thread::get_id());

  // A label cancelled and cleared mid-way ends its fill the same way.
  release.store(false);
  FilledLabel filled(2, [&](size_t index) {
    while (index % 1000 == 10 && !release.load()) std::this_thread::yield();
  });
  filled.label.CancelDeferredFields();
  release.store(true);
  filled.label.Clear();
  EXPECT_EQ(filled.label.GetSize(), 0u);
  size_t filledEntries = 0;
  for (const std::atomic<int>& count : filled.writers) filledEntries += static_cast<size_t>(count.load());
  EXPECT_LT(filledEntries, kEnd - kFirst);
}

}  // namespace
}  // namespace plloquen2

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "foundation/task/background_release.h"

namespace plloquen2 {
namespace {

// Records the thread its object was destroyed on.
struct Marker {
  std::thread::id* destroyedOn;
  std::atomic<int>* destroyed;
  ~Marker() {
    *destroyedOn = std::this_thread::get_id();
    ++*destroyed;
  }
};

// A released object is destroyed once, on another thread, and at the latest
// when the next release starts or the releaser goes.
TEST(BackgroundRelease, DestroysOnItsOwnThreadBeforeTheNextReleaseAndAtTheEnd) {
  std::thread::id first, second;
  std::atomic<int> destroyed{0};
  {
    BackgroundRelease release;
    release.Release(std::make_unique<Marker>(&first, &destroyed));
    release.Release(std::make_unique<Marker>(&second, &destroyed));
    EXPECT_GE(destroyed.load(), 1);  // the first went before the second was taken
  }
  EXPECT_EQ(destroyed.load(), 2);
  EXPECT_NE(first, std::this_thread::get_id());
  EXPECT_NE(second, std::this_thread::get_id());
}

}  // namespace
}  // namespace plloquen2

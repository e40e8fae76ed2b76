#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace plloquen2 {

// Destroys objects on a thread of its own, so that a caller in a hurry does
// not wait for the many frees of a large structure it no longer needs. One
// release runs at a time: a new one waits for the one before, and so does
// the releaser's destructor.
class BackgroundRelease {
 public:
  BackgroundRelease() = default;
  BackgroundRelease(const BackgroundRelease&) = delete;
  BackgroundRelease& operator=(const BackgroundRelease&) = delete;
  ~BackgroundRelease() { Wait(); }

  // Takes the object and destroys it on the release thread; destroys it here
  // when no thread can be started.
  template <class T>
  void Release(T object) {
    Wait();
    try {
      thread_ = std::thread([held = std::move(object)]() mutable { T dropped = std::move(held); });
    } catch (const std::system_error&) {
      // The function that held the object is gone with the thread that could
      // not start, and the object with it.
    }
  }

  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace plloquen2

#pragma once

// A listener list whose calls are delivered later on the message thread.
//
// The list lives in a shared Object that the broadcaster alone owns; every
// posted call is one message holding a weak reference to that Object and a
// copy of the call's arguments. When the message runs, the listener array
// is copied under the Object's spin lock and every listener of the copy is
// called in registration order with no lock held. A broadcaster destroyed
// before its messages run leaves them with an expired reference: they call
// nothing.
//
//   AsyncBroadcaster<TrackListener> broadcaster;
//   broadcaster.add(&panel);
//   broadcaster.call(&TrackListener::trackMuteChanged, track, true);

#include <juce_events/juce_events.h>

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace loquen {

template <class Listener>
class AsyncBroadcaster {
 public:
  struct Object {
    juce::SpinLock lock;
    // Guarded by `lock` alone.
    juce::ListenerList<Listener, juce::Array<Listener*, juce::DummyCriticalSection>> listeners;
  };

  AsyncBroadcaster() : object(std::make_shared<Object>()) {}
  AsyncBroadcaster(AsyncBroadcaster&& other) noexcept = default;
  AsyncBroadcaster& operator=(AsyncBroadcaster&& other) noexcept = default;
  AsyncBroadcaster(const AsyncBroadcaster&) = delete;
  AsyncBroadcaster& operator=(const AsyncBroadcaster&) = delete;
  ~AsyncBroadcaster() = default;

  // Appends the listener unless it is already registered.
  void add(Listener* listener) {
    if (object == nullptr) return;
    const juce::SpinLock::ScopedLockType held(object->lock);
    object->listeners.add(listener);
  }

  void remove(Listener* listener) {
    if (object == nullptr) return;
    const juce::SpinLock::ScopedLockType held(object->lock);
    object->listeners.remove(listener);
  }

  // True without an Object (moved from) or without listeners.
  bool isEmpty() const {
    if (object == nullptr) return true;
    const juce::SpinLock::ScopedLockType held(object->lock);
    return object->listeners.isEmpty();
  }

  void clear() {
    if (object == nullptr) return;
    const juce::SpinLock::ScopedLockType held(object->lock);
    object->listeners.clear();
  }

  // Whether the broadcaster still holds its Object (false once moved from).
  bool hasObject() const noexcept { return object != nullptr; }

  // Posts one call of `operation` with copies of `args` to the listeners
  // registered when the message runs. `operation` may be a member of a base
  // of Listener. The arguments are converted to the operation's parameter
  // types (by value) now, so what the call carries is fixed at posting.
  template <class Base, class... Params, class... Args>
  void call(void (Base::*operation)(Params...), Args&&... args) {
    static_assert(std::is_base_of_v<Base, Listener>, "the operation must belong to the listener interface");
    if (object == nullptr) return;
    const juce::SpinLock::ScopedLockType held(object->lock);
    std::weak_ptr<Object> weak = object;
    juce::MessageManager::callAsync(
        [weak = std::move(weak), operation,
         record = std::tuple<std::decay_t<Params>...>(std::forward<Args>(args)...)]() {
          deliver(weak, [&](Listener* listener) {
            std::apply([&](const auto&... values) { (static_cast<Base*>(listener)->*operation)(values...); },
                       record);
          });
        });
  }

 private:
  template <class Invoke>
  static void deliver(const std::weak_ptr<Object>& weak, Invoke&& invoke) {
    const std::shared_ptr<Object> strong = weak.lock();
    if (strong == nullptr) return;
    juce::Array<Listener*, juce::DummyCriticalSection> copy;
    {
      const juce::SpinLock::ScopedLockType held(strong->lock);
      copy = strong->listeners.getListeners();
    }
    for (Listener* listener : copy) invoke(listener);
  }

  std::shared_ptr<Object> object;
};

}  // namespace loquen

#pragma once
// STORE_READY: false until hydration has loaded the stored rows, then true for
// good. The root component mounts the shell only once it holds.

#include <coroutine>

#include "veltra/waker.h"

namespace app_client_store {

// Main thread only.
bool store_ready();

class StoreReadyAwaiter {
 public:
  StoreReadyAwaiter() = default;
  StoreReadyAwaiter(StoreReadyAwaiter&&) = delete;
  bool await_ready() const { return store_ready(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}

 private:
  veltra::Suspension suspension_;
};

// co_await wait_store_ready(): completes at once when the store is ready,
// otherwise when hydration raises the flag.
inline StoreReadyAwaiter wait_store_ready() { return {}; }

namespace detail {
// Raises the flag and wakes every waiting task. Hydration only.
void raise_store_ready();
}  // namespace detail

}  // namespace app_client_store

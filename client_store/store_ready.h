#pragma once
// STORE_READY: false until hydration has loaded the stored rows, then true for
// good. The root component mounts the shell only once it holds.

#include "veltra/latch.h"

namespace app_client_store {

namespace detail {
// Set by hydration; replaced by the test reset.
veltra::Latch& store_ready_latch();
// Raises the flag and wakes every waiting task. Hydration only.
void raise_store_ready();
}  // namespace detail

// Main thread only.
bool store_ready();

// co_await wait_store_ready(): completes at once when the store is ready,
// otherwise when hydration raises the flag.
inline veltra::Latch::Wait wait_store_ready() { return detail::store_ready_latch().wait(); }

}  // namespace app_client_store

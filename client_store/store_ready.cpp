/*
 * Keeps one latch that tells whether the store is ready: raising sets it, and a reset swaps in a
 * fresh, unset one.
 */
#include "client_store/store_ready.h"

#include <memory>

#include "client_store/state_reset.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {
// The extra pointer level lets a reset replace the latch. A reference from store_ready_latch is
// therefore good only until the next reset.
std::unique_ptr<veltra::Latch>& ready_slot() {
  static auto* slot = new std::unique_ptr<veltra::Latch>(std::make_unique<veltra::Latch>());
  return *slot;
}
}  // namespace

veltra::Latch& detail::store_ready_latch() { return *ready_slot(); }

bool store_ready() {
  veltra::assert_main_thread("app_client_store::store_ready");
  return detail::store_ready_latch().is_set();
}

void detail::raise_store_ready() {
  veltra::assert_main_thread("app_client_store::raise_store_ready");
  store_ready_latch().set();
}

// Waiters of the old flag stay suspended until their tasks are destroyed.
void detail::reset_store_ready() { ready_slot() = std::make_unique<veltra::Latch>(); }

}  // namespace app_client_store

/*
 * Keeps the health recorded for the store and turns it into at most one sentence for the user. A
 * flag beside it remembers that the sentence was handed out; neither has a lock.
 */
#include "client_store/store_health.h"

#include "veltra/main_thread.h"

namespace app_client_store {

namespace {
StoreHealth g_health;
bool g_notice_taken = false;
}  // namespace

const StoreHealth& store_health() {
  veltra::assert_main_thread("app_client_store::store_health");
  return g_health;
}

std::optional<std::string> take_store_notice() {
  veltra::assert_main_thread("app_client_store::take_store_notice");
  // A call while the store is sound does not use up the notice, so asking before hydration has
  // recorded its result loses nothing.
  if (g_notice_taken || g_health.kind == StoreHealthKind::sound) return std::nullopt;
  g_notice_taken = true;
  switch (g_health.kind) {
    case StoreHealthKind::salvaged:
      return "Some saved data was damaged. What could be read was kept.";
    case StoreHealthKind::replaced:
      return "Saved data could not be read and was set aside. Starting afresh.";
    case StoreHealthKind::read_only:
      return "The data folder is read-only. Changes will not be saved.";
    case StoreHealthKind::memory_only:
    case StoreHealthKind::sound:
      break;
  }
  return "Saved data cannot be opened. Changes will not be saved.";
}

// Leaves the flag alone: health recorded after a notice was taken produces no second one.
void detail::set_store_health(StoreHealth health) { g_health = std::move(health); }

void detail::reset_store_health() {
  g_health = {};
  g_notice_taken = false;
}

}  // namespace app_client_store

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "client_store/durable_state.h"
#include "client_store/pending_writes.h"
#include "client_store/state_reset.h"
#include "client_store/store_health.h"
#include "client_store/store_log.h"
#include "client_store/store_map.h"
#include "client_store/store_ready.h"
#include "client_store/store_tasks.h"
#include "veltra/blocking.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {

bool g_started = false;
std::uint64_t g_generation = 0;  // raised by a test reset: a load from before it is dropped

void open_medium() {
  auto& state = detail::durable_state();
  std::lock_guard lock(state.mutex);
  detail::open_medium_locked(state);
}

// Taken on the main thread, so that a hydration task destroyed while the pool
// opened the database leaves the rows to the next one.
std::optional<OpenedDatabase> take_opened() {
  auto& state = detail::durable_state();
  std::lock_guard lock(state.mutex);
  return std::exchange(state.opened, std::nullopt);
}

}  // namespace

veltra::Task<void> hydrate_store() {
  veltra::assert_main_thread("app_client_store::hydrate_store");
  if (g_started) co_return;
  g_started = true;
  const std::uint64_t generation = g_generation;
  // A task destroyed before the rows arrive leaves hydration to a later start.
  struct Unstart {
    bool applied = false;
    ~Unstart() {
      if (!applied) g_started = false;
    }
  } unstart;

  co_await veltra::blocking(open_medium);
  if (generation != g_generation) co_return;
  unstart.applied = true;

  std::optional<OpenedDatabase> loaded = take_opened();
  if (loaded) {
    for (const std::string& row : loaded->stored.corrupt) {
      detail::store_log()->error("client store row with {} has no usable value; it reads as none", row);
    }
    const StringSet& removed = removed_keys();
    for (auto& [key, bytes] : loaded->stored.rows) {
      if (detail::find_bytes(key) || removed.contains(key)) continue;  // written or removed meanwhile: newer
      detail::put_bytes(key, std::move(bytes));
      // Rows a new database did not take go out with the next round.
      if (loaded->rows_unsaved) mark_key_dirty(key, PendingOp::Put);
    }
    detail::set_store_health(std::move(loaded->health));
  }
  detail::raise_store_ready();
}

void begin_store_read() {
  veltra::assert_main_thread("app_client_store::begin_store_read");
  // Opening is idempotent: hydrate_store's own open then waits for this one
  // on the state's lock, or finds the rows already loaded.
  veltra::run_on_pool(open_medium);
}

void detail::reset_hydration() {
  g_started = false;
  reset_store_health();
  ++g_generation;
}

}  // namespace app_client_store

#include "client_store/durable_state.h"

#include <fmt/core.h>

#include "client_store/init.h"
#include "client_store/open_database.h"
#include "client_store/state_reset.h"
#include "client_store/store_log.h"
#include "client_store/store_tasks.h"
#include "veltra/main_thread.h"

namespace app_client_store::detail {

DurableState& durable_state() {
  static auto* state = new DurableState;  // the pool may use it until the process ends
  return *state;
}

void open_medium_locked(DurableState& state) {
  if (state.durability.load() != Durability::unopened) return;
  const auto name = db_name();
  std::expected<std::filesystem::path, MediumError> path =
      std::unexpected(MediumError{"app_client_store::init was not called, so there is no database"});
  if (name) path = database_path(*name);
  if (!path) {
    store_log()->error("cannot open the client store database ({}); the store keeps working in memory only",
                       path.error().message);
    OpenedDatabase none;
    none.health.kind = StoreHealthKind::memory_only;
    state.opened = std::move(none);
    state.durability = Durability::memory_only;
    return;
  }
  state.path = *path;
  OpenedDatabase opened = open_store_database(*path);
  state.medium = std::move(opened.medium);
  state.opened = std::move(opened);
  state.durability = state.medium ? Durability::durable : Durability::memory_only;
}

}  // namespace app_client_store::detail

namespace app_client_store::detail {

void reset_durable_state() {
  auto& state = durable_state();
  {
    std::lock_guard lock(state.mutex);  // waits for a pool job in progress
    state.medium.reset();
    state.opened.reset();
    state.path.clear();
    state.durability = Durability::unopened;
  }
  reset_hydration();
  reset_flush_rounds();
}

}  // namespace app_client_store::detail

namespace app_client_store {

std::expected<void, MediumError> scrub_store() {
  veltra::assert_main_thread("app_client_store::scrub_store");
  auto& state = detail::durable_state();
  // The copies a damaged database left beside it hold the same text, and
  // nobody chose to keep them; they go even when the store runs in memory.
  std::filesystem::path path;
  {
    std::lock_guard lock(state.mutex);
    path = state.path;
  }
  std::expected<void, MediumError> copies_gone;
  if (!path.empty()) {
    if (auto removed = remove_damaged_database_copies(path); !removed)
      copies_gone = std::unexpected(std::move(removed.error()));
  }
  // A store in memory has no files of its own to scrub.
  if (state.durability.load() != detail::Durability::durable) return copies_gone;
  if (auto flushed = flush_now(); !flushed) return flushed;
  std::lock_guard lock(state.mutex);  // after a round the pool is writing
  if (!state.medium) return std::unexpected(MediumError{"the database is closed"});
  if (auto compacted = state.medium->compact(); !compacted) return compacted;
  return copies_gone;
}

void close_store() {
  veltra::assert_main_thread("app_client_store::close_store");
  auto& state = detail::durable_state();
  std::lock_guard lock(state.mutex);  // after a round the pool is writing
  if (state.medium) {
    if (auto checkpointed = state.medium->checkpoint(); !checkpointed) {
      detail::store_log()->warn("client store checkpoint at exit failed ({})", checkpointed.error().message);
    }
    state.medium.reset();  // the last connection: SQLite removes the -wal and -shm
  }
  state.durability = detail::Durability::closed;
}

}  // namespace app_client_store

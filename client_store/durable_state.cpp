#include "client_store/durable_state.h"

#include <fmt/core.h>

#include "client_store/init.h"
#include "client_store/state_reset.h"
#include "client_store/store_log.h"

namespace app_client_store::detail {

DurableState& durable_state() {
  static auto* state = new DurableState;  // the pool may use it until the process ends
  return *state;
}

std::expected<void, MediumError> open_medium_locked(DurableState& state) {
  if (state.durability.load() != Durability::unopened) return {};
  auto fail = [&](MediumError error) -> std::expected<void, MediumError> {
    state.durability = Durability::memory_only;
    return std::unexpected(std::move(error));
  };
  const auto name = db_name();
  if (!name) return fail(MediumError{"app_client_store::init was not called, so there is no database"});
  auto path = database_path(*name);
  if (!path) return fail(path.error());
  auto medium = SqliteMedium::open(*path);
  if (!medium) return fail(MediumError{fmt::format("{}: {}", path->string(), medium.error().message)});
  state.medium = std::move(*medium);
  state.durability = Durability::durable;
  return {};
}

void report_memory_only(const MediumError& error) {
  store_log()->error("cannot open the client store database ({}); the store keeps working in memory only",
                     error.message);
}

}  // namespace app_client_store::detail

namespace app_client_store::detail {

void reset_durable_state() {
  auto& state = durable_state();
  {
    std::lock_guard lock(state.mutex);  // waits for a pool job in progress
    state.medium.reset();
    state.durability = Durability::unopened;
  }
  reset_hydration();
  reset_flush_rounds();
}

}  // namespace app_client_store::detail

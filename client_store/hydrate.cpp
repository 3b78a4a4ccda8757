#include <cstdint>
#include <mutex>
#include <optional>

#include "client_store/durable_state.h"
#include "client_store/pending_writes.h"
#include "client_store/state_reset.h"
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

struct Loaded {
  std::optional<MediumError> open_error;
  std::optional<MediumError> read_error;
  StoredRows stored;
};

Loaded load_rows() {
  auto& state = detail::durable_state();
  std::lock_guard lock(state.mutex);
  Loaded out;
  if (auto opened = detail::open_medium_locked(state); !opened) out.open_error = opened.error();
  if (!state.medium) return out;
  if (auto rows = state.medium->load_all()) {
    out.stored = std::move(*rows);
  } else {
    out.read_error = rows.error();
  }
  return out;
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

  Loaded loaded = co_await veltra::blocking(load_rows);
  if (generation != g_generation) co_return;
  unstart.applied = true;

  if (loaded.open_error) detail::report_memory_only(*loaded.open_error);
  if (loaded.read_error) {
    detail::store_log()->error("cannot read the client store database ({}); starting without its rows",
                               loaded.read_error->message);
  }
  for (const std::string& row : loaded.stored.corrupt) {
    detail::store_log()->error("client store row with {} has no usable value; it reads as none", row);
  }
  const StringSet& removed = removed_keys();
  for (auto& [key, bytes] : loaded.stored.rows) {
    if (detail::find_bytes(key) || removed.contains(key)) continue;  // written or removed meanwhile: newer
    detail::put_bytes(key, std::move(bytes));
  }
  detail::raise_store_ready();
}

void detail::reset_hydration() {
  g_started = false;
  ++g_generation;
}

}  // namespace app_client_store

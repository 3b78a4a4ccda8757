#include "client_store/deferred_writes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_store/key_subscribers.h"
#include "client_store/pending_writes.h"
#include "client_store/state_reset.h"
#include "client_store/store_map.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {

struct Deferral {
  std::string key;
  std::function<void()> write;
};

// Few at a time (one per owner that defers), and looked through on every
// read of the store: a short list costs less than hashing the key again.
struct Deferrals {
  std::vector<Deferral> pending;
  std::optional<std::string> running;  // the key whose deferred write runs now
};

Deferrals& deferrals() {
  static auto* state = new Deferrals;  // lives as long as the process, like the store
  return *state;
}

std::vector<Deferral>::iterator find_pending(std::string_view key) {
  auto& pending = deferrals().pending;
  return std::find_if(pending.begin(), pending.end(), [&](const Deferral& d) { return d.key == key; });
}

}  // namespace

void defer_key_write(std::string_view key, std::function<void()> write) {
  veltra::assert_main_thread("app_client_store::defer_key_write");
  // Only the first of a pending run moves the write generation: nobody read
  // the key since (store_map.h).
  if (find_pending(key) == deferrals().pending.end()) {
    deferrals().pending.push_back({std::string(key), std::move(write)});
    detail::note_store_changed();
  }
  mark_key_dirty(key, PendingOp::Put);
  notify_key_subscribers(key);
}

void detail::run_deferred_write(std::string_view key) {
  auto& state = deferrals();
  if (state.pending.empty()) return;  // the common case of every read
  auto found = find_pending(key);
  if (found == state.pending.end()) return;
  Deferral taken = std::move(*found);
  state.pending.erase(found);
  // A write that reads another deferred key runs that one inside it.
  auto outer = std::exchange(state.running, std::move(taken.key));
  taken.write();
  state.running = std::move(outer);
}

void detail::run_deferred_writes_with_prefix(std::string_view prefix) {
  veltra::assert_main_thread("app_client_store deferred writes");
  auto& pending = deferrals().pending;
  // A write may change the list: look again after each one.
  for (;;) {
    auto next = std::find_if(pending.begin(), pending.end(),
                             [&](const Deferral& d) { return d.key.starts_with(prefix); });
    if (next == pending.end()) return;
    const std::string key = next->key;
    run_deferred_write(key);
  }
}

void run_deferred_writes() { detail::run_deferred_writes_with_prefix(""); }

bool detail::settle_deferral_for_write(std::string_view key) {
  auto& state = deferrals();
  if (state.running && *state.running == key) return true;
  drop_deferred_write(key);
  return false;
}

void detail::drop_deferred_write(std::string_view key) {
  auto& pending = deferrals().pending;
  if (pending.empty()) return;
  if (auto found = find_pending(key); found != pending.end()) pending.erase(found);
}

void detail::reset_deferred_writes() {
  deferrals().pending.clear();
  deferrals().running.reset();
}

}  // namespace app_client_store

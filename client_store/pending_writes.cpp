/*
 * Collects the last operation per key until a flush round takes the whole set as a batch, which
 * can be put back if it was not stored. Marking a key, or restoring a batch that is not empty,
 * requests a round. A separate set remembers removed keys; taking a batch leaves it alone, and
 * only the reset empties it.
 */
#include "client_store/pending_writes.h"

#include "client_store/flush_request.h"
#include "client_store/state_reset.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {

PendingWrites& pending() {
  // Never deleted, so code that runs during process exit can still use the map.
  static auto* map = new PendingWrites;
  return *map;
}

StringSet& removed() {
  static auto* set = new StringSet;
  return *set;
}

}  // namespace

void mark_key_dirty(std::string_view key, PendingOp op) {
  veltra::assert_main_thread("app_client_store::mark_key_dirty");
  auto& map = pending();
  if (auto it = map.find(key); it != map.end()) {
    it->second = op;
  } else {
    map.emplace(std::string(key), op);
  }
  request_flush();
}

const PendingWrites& pending_writes() {
  veltra::assert_main_thread("app_client_store::pending_writes");
  return pending();
}

PendingBatch take_pending_writes() {
  veltra::assert_main_thread("app_client_store::take_pending_writes");
  PendingWrites taken;
  taken.swap(pending());
  PendingBatch batch;
  batch.reserve(taken.size());
  while (!taken.empty()) {
    // Map keys are const while inside the map; extracting the node lets the string be moved into
    // the batch without a copy.
    auto node = taken.extract(taken.begin());
    batch.emplace_back(std::move(node.key()), node.mapped());
  }
  return batch;
}

void restore_pending_writes(const PendingBatch& batch) {
  veltra::assert_main_thread("app_client_store::restore_pending_writes");
  auto& map = pending();
  // try_emplace leaves an existing entry alone. If the batch holds a Put for a key that was
  // removed meanwhile, the Remove stays.
  for (const auto& [key, op] : batch) map.try_emplace(key, op);
  if (!batch.empty()) request_flush();
}

const StringSet& removed_keys() {
  veltra::assert_main_thread("app_client_store::removed_keys");
  return removed();
}

// Does not assert the main thread itself; remove_value has done so before calling it.
void detail::record_removed_key(std::string_view key) {
  auto& set = removed();
  if (!set.contains(key)) set.emplace(key);
}

void detail::reset_pending_writes() {
  pending().clear();
  removed().clear();
}

}  // namespace app_client_store

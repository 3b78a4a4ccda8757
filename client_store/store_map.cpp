/*
 * Holds the encoded records in one process-wide map and keeps it in step with deferred writes.
 * Reads and appends run a key's pending deferral first, while replacing or removing the value
 * discards it. Each change also advances a generation counter, by which readers can tell that
 * derived data is stale.
 */
#include "client_store/store_map.h"

#include "client_store/deferred_writes.h"
#include "client_store/pending_writes.h"
#include "client_store/state_reset.h"
#include "client_store/string_hash.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {

StringMap<std::string>& store_map() {
  static auto* map = new StringMap<std::string>;  // lives as long as the process
  return *map;
}

// A plain integer with no lock, which is why write_generation asserts the main thread.
std::uint64_t g_write_generation = 0;  // main thread; never reset

}  // namespace

void remove_value(std::string_view key) {
  veltra::assert_main_thread("app_client_store::remove_value");
  auto& map = store_map();
  if (auto it = map.find(key); it != map.end()) map.erase(it);
  // Otherwise the pending deferral could run later and bring the key back.
  detail::drop_deferred_write(key);
  detail::note_store_changed();
  mark_key_dirty(key, PendingOp::Remove);
  detail::record_removed_key(key);
}

std::vector<std::string> keys_with_prefix(std::string_view prefix) {
  veltra::assert_main_thread("app_client_store::keys_with_prefix");
  // Runs before the loop, since a deferral can add to the map that the loop walks.
  detail::run_deferred_writes_with_prefix(prefix);  // a key written only by a deferral exists too
  std::vector<std::string> keys;
  for (const auto& [key, bytes] : store_map()) {
    // Keys are copied out, so the caller may remove them while going through the result.
    if (key.starts_with(prefix)) keys.push_back(key);
  }
  return keys;
}

std::uint64_t write_generation() {
  veltra::assert_main_thread("app_client_store::write_generation");
  return g_write_generation;
}

void detail::note_store_changed() { ++g_write_generation; }

const std::string* detail::find_bytes(std::string_view key) {
  veltra::assert_main_thread("app_client_store read");
  // Must come before the lookup: the deferral may create the entry or replace its bytes.
  run_deferred_write(key);
  const auto& map = store_map();
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

void detail::put_bytes(std::string_view key, std::string bytes) {
  veltra::assert_main_thread("app_client_store write");
  // The deferral is older than these bytes and would overwrite them if it ran later.
  drop_deferred_write(key);
  note_store_changed();
  auto& map = store_map();
  if (auto it = map.find(key); it != map.end()) {
    it->second = std::move(bytes);
  } else {
    map.emplace(std::string(key), std::move(bytes));
  }
}

void detail::append_bytes(std::string_view key, std::string_view bytes) {
  veltra::assert_main_thread("app_client_store write");
  // Unlike put_bytes, the deferred value is needed here as the base: with "ab" deferred, appending
  // "c" gives "abc", where put_bytes would leave "c".
  run_deferred_write(key);
  note_store_changed();
  auto& map = store_map();
  if (auto it = map.find(key); it != map.end()) {
    it->second.append(bytes);
  } else {
    map.emplace(std::string(key), std::string(bytes));
  }
}

void detail::reset_store_map() {
  store_map().clear();
  // The counter moves on instead of returning to zero, so a number remembered from before the
  // reset cannot match again.
  note_store_changed();
}

}  // namespace app_client_store

#pragma once
// The store's map from key to the protobuf encoding of one record. Keys are
// compared byte for byte; the map has no order. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app_client_store {

// Removes the key if present and records the removal for the next flush,
// also when the key was absent. Key subscribers are not woken.
void remove_value(std::string_view key);

// Every stored key that begins with `prefix`, in no particular order; the
// empty prefix yields every key.
std::vector<std::string> keys_with_prefix(std::string_view prefix);

// A number that changes with every write or removal of any key, deferred
// writes (deferred_writes.h) included, and with a reset of the store; it
// never comes back to an earlier value. A reader that keeps what it derived
// from some keys may reuse it while this number stays the same. A deferral
// of a key whose earlier deferral is still pending does not move it: every
// read of the key runs the pending one first, so nobody can have derived
// anything from the key since the earlier deferral moved it.
std::uint64_t write_generation();

namespace detail {
// Called by every change of the map: see write_generation.
void note_store_changed();

// The bytes under `key`, or null, after the key's deferred write if one is
// pending (deferred_writes.h). Valid until the next write of the store.
const std::string* find_bytes(std::string_view key);
// Stores `bytes` under `key`, replacing any earlier value and dropping a
// pending deferred write. No other bookkeeping.
void put_bytes(std::string_view key, std::string bytes);
// Appends `bytes` to the value under `key` (an absent key starts empty),
// after the key's pending deferred write. No other bookkeeping.
void append_bytes(std::string_view key, std::string_view bytes);

}  // namespace detail

}  // namespace app_client_store

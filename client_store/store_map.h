#pragma once
// The store's map from key to the protobuf encoding of one record. Keys are
// compared byte for byte; the map has no order. Main thread only.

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

namespace detail {

// The bytes under `key`, or null. Valid until the next write of the store.
const std::string* find_bytes(std::string_view key);
// Stores `bytes` under `key`, replacing any earlier value. No bookkeeping.
void put_bytes(std::string_view key, std::string bytes);

}  // namespace detail

}  // namespace app_client_store

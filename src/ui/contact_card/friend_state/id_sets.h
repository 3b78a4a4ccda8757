#pragma once
// A set of account ids kept under one store key as a StringSetValue: the
// shape every friend-state set shares. Main thread only.

#include <set>
#include <string>
#include <string_view>

namespace tavik::friend_state {

// Absent or undecodable reads as empty.
std::set<std::string> load_id_set(std::string_view key);

// Writes the whole set under the key.
void store_id_set(std::string_view key, const std::set<std::string>& ids);

// Asks for the user-state push that carries the friend state (nothing while
// the friendship services have none installed).
void schedule_friend_state_push();

// The load and store functions of one key, for a StoredSignal.
template <const std::string_view* Key>
std::set<std::string> load_ids() {
  return load_id_set(*Key);
}
template <const std::string_view* Key>
void store_ids(const std::set<std::string>& ids) {
  store_id_set(*Key, ids);
}

}  // namespace tavik::friend_state

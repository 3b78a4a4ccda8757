#pragma once
// The bound of the in-memory key sets of the profile lookups.

#include <cstddef>
#include <set>
#include <string>

namespace tavik::api {

inline constexpr std::size_t kKeySetBound = 4096;

// Drops entries in the set's order until the bound holds.
inline void cap_key_set(std::set<std::string>& keys) {
  while (keys.size() > kKeySetBound) keys.erase(keys.begin());
}

}  // namespace tavik::api

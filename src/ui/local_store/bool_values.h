#pragma once
// Switches stored as BoolValue records. Main thread only.

#include <optional>
#include <string_view>

namespace tavik::local_store {

// The flag under the key; none when absent or undecodable.
std::optional<bool> get_bool_value(std::string_view key);

void store_put_bool(std::string_view key, bool value);

}  // namespace tavik::local_store

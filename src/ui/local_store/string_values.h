#pragma once
// Text settings stored as StringValue records.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::local_store {

// The text under the key; none when absent or undecodable.
std::optional<std::string> get_string_value(std::string_view key);

// An empty text is stored as an empty record and reads back as a present
// empty text, not as none.
void put_string_value(std::string_view key, std::string_view text);

}  // namespace tavik::local_store

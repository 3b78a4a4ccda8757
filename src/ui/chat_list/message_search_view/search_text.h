#pragma once
// Search texts as the user sees them: lower-cased by the full Unicode
// mapping and counted in characters, not bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik::chat_list {

// Unicode lower case; a text that is not valid UTF-8 gets ASCII lower case.
std::string fold_case(std::string_view text);

// Characters of valid UTF-8; bytes otherwise.
std::size_t char_count(std::string_view text);

}  // namespace tavik::chat_list

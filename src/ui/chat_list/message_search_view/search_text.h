#pragma once
// Search texts as the user sees them: counted in characters, not bytes.
// Their lower case is models::fold_case (src/models/fold_case.h).

#include <cstddef>
#include <string_view>

namespace tavik::chat_list {

// Characters of valid UTF-8; bytes otherwise.
std::size_t char_count(std::string_view text);

}  // namespace tavik::chat_list

#pragma once
// Texts compared as the user reads them: lower-cased by the full Unicode
// mapping (one character may become several, as "İ"). Shared by the chat
// list's searches and the archive search.

#include <string>
#include <string_view>

namespace tavik::models {

// Unicode lower case; a text that is not valid UTF-8 gets ASCII lower case.
std::string fold_case(std::string_view text);

// fold_case(text) appended to `out`: a long list folded into one buffer
// makes no text of its own per entry.
void append_fold_case(std::string& out, std::string_view text);

}  // namespace tavik::models

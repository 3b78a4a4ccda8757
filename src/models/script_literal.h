#pragma once
// Values put into a page script are JSON-quoted, never pasted.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::models {

// `text` as a JavaScript string literal (JSON, with "<", U+2028 and U+2029
// escaped, so that it can also sit inside an inline <script> element and
// reads the same to any engine); none when it is not valid UTF-8, so a
// caller that must not guess leaves the script out.
std::optional<std::string> script_literal(std::string_view text);

// The same, with invalid UTF-8 replaced (U+FFFD) rather than refused: for
// text that is shown or passed on, never matched against stored keys.
std::string script_string(std::string_view text);

}  // namespace tavik::models

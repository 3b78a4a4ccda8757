#pragma once
// Values put into a page script are JSON-quoted, never pasted.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::models {

// `text` as a JavaScript string literal (JSON); none when it is not valid
// UTF-8, so a caller that must not guess leaves the script out.
std::optional<std::string> script_literal(std::string_view text);

}  // namespace tavik::models

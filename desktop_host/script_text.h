#pragma once
// Text that goes into a page script is JSON-quoted, never pasted.

#include <string>
#include <string_view>

namespace tavik::desktop_host {

// A JavaScript string literal for `text` (JSON, with "<" escaped so that the
// literal can also sit inside an inline <script> element). Invalid UTF-8 is
// replaced, never passed through.
std::string script_string(std::string_view text);

}  // namespace tavik::desktop_host

#pragma once
// The scripts that carry a query to the page: the wrapper that runs the
// caller's script with its `veltra` channel and reports back under the
// query's id, and the statement that hands the running script a value.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "desktop_host/query_registry.h"

namespace tavik::desktop_host {

// `text` as one double-quoted JavaScript string literal that reads back to
// exactly `text`: backslash and quote escaped, tab, CR and LF as \t \r \n,
// every other control, unprintable or combining character as \u{hex} (NUL
// too: "\0" before a digit would read as an octal escape). Invalid UTF-8
// becomes U+FFFD.
std::string script_literal(std::string_view text);

// Runs `script` as the body of an async function of one parameter,
// `veltra` (the page's channel for `id`), and posts its result ("return"),
// or the failure ("return_error": "Error running JS: ..." when it rejects,
// "Invalid JS: ..." when it cannot be built).
std::string query_wrapper_script(QueryId id, std::string_view script);

// Hands `value` to the script's `await veltra.recv()`.
std::string host_send_script(QueryId id, const nlohmann::json& value);

}  // namespace tavik::desktop_host

#pragma once
// The sign-in page scripts, built for `veltra::evaluate` with their inputs
// put in as JSON-quoted string constants (an e-mail address and a URL are
// the user's or the outside's text; invalid UTF-8 becomes U+FFFD). Each
// returns one JSON value; see page/*.js.

#include <string>
#include <string_view>

namespace tavik::login {

// Where the mailed link leads back to: the page's own origin.
inline constexpr std::string_view kLinkReturnTo = "veltra://index.html/";

// POSTs {email, client_app: "chat", return_to} to `start_url`; returns
// {ok, message, magic_pin?, attempt_id?}.
std::string build_magic_link_start_script(std::string_view start_url, std::string_view email);

// GETs `poll_url`?attempt_id=<encoded>&wait=1; returns the answer's JSON
// ({} when it is none) or {status: "network_error"}.
std::string build_magic_link_poll_script(std::string_view poll_url, std::string_view attempt_id);

// Reads a landing from the page's address (no inputs).
std::string sign_in_landing_script();

}  // namespace tavik::login

#pragma once
// The page script that reads a sign-in callback URL for the sign-in flow.

#include <string>
#include <string_view>

namespace tavik::oauth_deeplink {

// The script, for `veltra::evaluate`, with the callback URL, the accounts
// service's session URL and the configured support address put in as
// string constants (JSON-quoted: the URL comes from outside the program;
// invalid UTF-8 becomes U+FFFD). It sends exactly one value, the JSON text
// of {ok, message, session, kind, pending_token, pending_email, error,
// state, appeal_token}:
//   - an error callback (error_description, error or auth_error): ok false,
//     message = auth_error_detail, else the ban sentence for
//     "account_banned", else the error token;
//   - a pending sign-up (pending_signup_token): ok true, kind "pending",
//     pending_token and pending_email (email);
//   - a session, packed (tavik_session or session, base64url JSON) or
//     exchanged (access_token and refresh_token POSTed to `session_url`):
//     ok true, "Signed in.", the session with pin_required (pin_required=1);
//     without one, ok false and "Could not finish sign in.".
// Each parameter is read from the fragment, else from the query; state is
// the echoed state of every answer but a thrown error's. Main thread.
std::string build_callback_reader_script(std::string_view callback_url, std::string_view session_url);

}  // namespace tavik::oauth_deeplink

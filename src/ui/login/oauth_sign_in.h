#pragma once
// Sign-in with Google or Apple ID in the default browser: the start, and the
// one-time client state that lets only this device's callback land. Main
// thread only.

#include <string>
#include <string_view>

namespace tavik::login {

// The application's URL scheme; the provider redirects to
// "<scheme>://auth/callback".
inline constexpr std::string_view kCallbackScheme = "chat.tavik.desktop";

// Writes a new client state (replacing any older one), shows "Opening Google
// sign in..." ("Apple ID" for "apple" in any case) as the status line, tells
// the page, and opens the accounts service's start page for `provider` in
// the browser. Returns the status to show: the opening line, or "Could not
// open <label> sign in." when the URL holds a NUL (nothing is opened).
std::string start_oauth_sign_in(std::string_view provider);

// A random version-4 UUID, lower-case and hyphenated, from system entropy.
std::string new_client_state();

// Whether `echoed` (trimmed) is the stored client state of the browser
// sign-in in progress ("app_oauth_client_state"). The state is used up only
// by the callback that matches it: a callback with another state, or none,
// leaves a sign-in in progress as it was. A completed sign-in of any kind
// removes it (store_session, store_pending_signup).
bool consume_oauth_client_state(std::string_view echoed);

}  // namespace tavik::login

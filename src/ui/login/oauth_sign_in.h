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

// The stored client state ("app_oauth_client_state"; empty when absent),
// removed as it is read: the first reader of a callback consumes it.
std::string take_oauth_client_state();

}  // namespace tavik::login

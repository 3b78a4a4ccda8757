#pragma once
// LoginScreen: where a signed-out user gets in. Four ways: the e-mail link
// with its on-screen code, Google or Apple in the browser, the hidden
// reviewer entry (a click on a word of the version badge) and, when a landed
// session needs the account's login PIN, the two-step overlay with its
// keypad. The screen never calls a server itself: it starts the sign-in
// flows, which report through its signals and the store. Main thread only.
//
// While mounted it holds FULL_SCREEN_PAGE_ACTIVE true. At mount it reads a
// landing from the page's address and hands over (on_signed_in, once) or
// opens the PIN overlay; it hands over again whenever a flow started here
// lands (the session epoch moves). Flows it started run to their own end
// when the screen goes; its ticker and PIN check end with it.
//
// Its parts: the state (login_screen_state.h), the handlers of its controls
// (login_screen_actions.h), what it derives (login_screen_look.h) and its
// styles (login_screen_styles.h).

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::login {

struct LoginScreenProps {
  veltra::Callback<> on_signed_in;
  veltra::Callback<> on_open_le_login;
  veltra::Callback<> on_le_back;
  bool le_mode = false;  // embedded in the Law Enforcement sign-in
  // The session stored at mount is not handed over: only a sign-in that
  // lands while the screen shows is.
  bool hold_stored_session = false;
  bool operator==(const LoginScreenProps&) const = default;
};

veltra::Element LoginScreen(const LoginScreenProps& props);

}  // namespace tavik::login

#pragma once
// What the sign-in screen's controls do, as named handlers over its state:
// each can be called without a click. `le` marks a start made from the Law
// Enforcement sign-in, so that its landing returns there. Main thread only.

#include <string>

#include "src/ui/login/screen/login_screen_state.h"

namespace tavik::login {

// The e-mail field's text; an address corrected after "Please enter a valid
// email" takes the line away.
void type_email(const LoginScreenState& s, const std::string& typed);
// "Send sign-in link", also Enter in the e-mail field: needs the agreement
// and an address with an "@".
void send_link(const LoginScreenState& s, bool le);
// "Resend link", once the countdown is over.
void resend_link(const LoginScreenState& s, bool le);
// "Change email": forgets the attempt and shows the form again.
void change_email(const LoginScreenState& s);
// "Sign in with Google" / "Sign in with Apple" (`provider` "google" or
// "apple").
void start_provider_sign_in(const LoginScreenState& s, bool le, const char* provider);

// The reviewer dialog for `account`; closing waits for a running sign-in.
void open_reviewer(const LoginScreenState& s, std::string account);
void close_reviewer(const LoginScreenState& s);
void type_reviewer_pin(const LoginScreenState& s, const std::string& typed);
void submit_reviewer(const LoginScreenState& s, const std::string& account);

// The legal viewer on `path` of the legal host.
void open_legal(const LoginScreenState& s, const std::string& path, const std::string& title);
void close_legal(const LoginScreenState& s);

// The PIN overlay's "Sign out / use a different email" and "Forgot PIN?".
void sign_out_here(const LoginScreenState& s);
void forgot_login_pin(const LoginScreenState& s);

}  // namespace tavik::login

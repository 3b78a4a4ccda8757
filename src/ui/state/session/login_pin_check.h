#pragma once
// Whether this device's session has passed the account's login-PIN check.
// The session is stored before its PIN is checked, so without this marker a
// restart at the PIN prompt would open Home past the PIN. The marker sits
// beside the session keys, outside the "app." prefix. Main thread only.

namespace tavik::session {

// Called after the server accepted the login PIN.
void mark_login_pin_passed();

// Called by sign-out and by every sign-in landing (a new session must pass
// the check again); a token renewal keeps the marker.
void clear_login_pin_passed();

bool login_pin_passed();

// The stored session requires the login PIN and this device has not passed
// it yet. False while signed out.
bool login_pin_outstanding();

// The same, read by a render or an effect: it runs again when the answer may
// have changed (a session stored or ended, the PIN passed or cleared).
// While it is true nothing but the PIN check may use the session.
bool read_login_pin_outstanding();

}  // namespace tavik::session

#pragma once
// What the sign-in screen derives from its state and the store: pure
// functions, tested by tables.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::login {

// "Resend in MM:SS" for the seconds left, or "Resend link" at 0.
std::string resend_label(std::int64_t remaining_secs);

// Seconds left of a link requested at `sent_at_ms` (five minutes in all),
// by the screen's clock; 0 when none was sent.
std::int64_t link_remaining_secs(std::int64_t sent_at_ms, std::int64_t clock_ms);

// The stored sign-in status as the screen shows it: none for "Signed out."
// (any case, with or without the full stop).
std::string shown_auth_status(std::string stored);

// What the reviewer PIN field keeps of a typed text: its first nine digits.
std::string reviewer_pin_digits(std::string_view typed);

}  // namespace tavik::login

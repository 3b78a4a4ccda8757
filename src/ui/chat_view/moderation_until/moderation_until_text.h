#pragma once
// The tail of a ban or restriction text that says how long it lasts. The
// clock is models::now_unix_ms (a test's virtual clock); the time zone is
// the system's.

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::moderation_until {

// " permanently" when permanent; " until Mar 5, 2026 at 9:05 PM (your local
// time)" when the expiry lies after now; empty text otherwise (no expiry, a
// past one, or one the calendar cannot place).
std::string ban_until_suffix(std::optional<std::int64_t> expires_at_ms, bool permanent);

}  // namespace tavik::moderation_until

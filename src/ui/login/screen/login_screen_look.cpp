/*
 * Turns a link's send time, the stored status and typed text into what the screen shows. Nothing
 * here reads a clock or keeps state, so the caller supplies both times.
 */
#include "src/ui/login/screen/login_screen_look.h"

#include <fmt/format.h>

#include <algorithm>

#include "src/models/ascii_case.h"

namespace tavik::login {

namespace {

constexpr std::int64_t kLinkLifeMs = 300000;
constexpr std::size_t kReviewerPinLength = 9;

}  // namespace

std::int64_t link_remaining_secs(std::int64_t sent_at_ms, std::int64_t clock_ms) {
  if (sent_at_ms <= 0) return 0;
  // A clock behind the send time counts as no time passed: sent at 1000 with the clock at 0 gives
  // 300 s, not 301.
  const std::int64_t left =
      std::max<std::int64_t>(0, kLinkLifeMs - std::max<std::int64_t>(0, clock_ms - sent_at_ms));
  // Rounds up, so that 1 ms left still shows a second and "Resend link" waits for a true 0.
  return (left + 999) / 1000;
}

std::string resend_label(std::int64_t remaining_secs) {
  if (remaining_secs < 1) return "Resend link";
  return fmt::format("Resend in {:02}:{:02}", remaining_secs / 60, remaining_secs % 60);
}

std::string shown_auth_status(std::string stored) {
  if (models::ascii_equal_ignoring_case(stored, "signed out.") ||
      models::ascii_equal_ignoring_case(stored, "signed out"))
    return "";
  return stored;
}

std::string reviewer_pin_digits(std::string_view typed) {
  std::string digits;
  for (char c : typed)
    if (c >= '0' && c <= '9' && digits.size() < kReviewerPinLength) digits += c;
  return digits;
}

}  // namespace tavik::login

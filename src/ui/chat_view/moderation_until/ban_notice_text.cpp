/*
 * Words the ban or restriction sentence by joining a head that names the account with a tail from
 * ban_until_suffix, and turns a decision's time into a day, month and year through local_time_of.
 */
#include "src/ui/chat_view/moderation_until/moderation_until.h"

#include <fmt/format.h>

#include <string>

#include "src/ui/chat_view/moderation_until/moderation_until_text.h"

namespace tavik::moderation_until {

std::string ban_notice_text(bool banned, std::optional<std::int64_t> expires_at_ms, bool permanent,
                            std::string_view account_id) {
  const std::string head =
      account_id.empty() ? std::string("Your account") : fmt::format("Your account {}", account_id);
  // The tail is either empty or starts with its own space, so the formats put none before it: "
  // permanently" gives "has been banned permanently." and an empty tail "has been banned.".
  const std::string tail = ban_until_suffix(expires_at_ms, permanent);
  if (banned) return fmt::format("{} has been banned{}.", head, tail);
  return fmt::format(
      "{} has been restricted{}. You can’t send or receive messages or brainrots, react, call, or interact "
      "with "
      "anyone — you can still view your chat list and profiles.",
      head, tail);
}

std::optional<std::string> format_ban_date(std::optional<std::int64_t> decided_at_ms) {
  if (!decided_at_ms || *decided_at_ms <= 0) return std::nullopt;
  // Only times above 0 get here, so plain division already rounds down; 1 to 999 ms become second
  // 0.
  const auto local = local_time_of(*decided_at_ms / 1000);
  if (!local) return std::nullopt;
  return fmt::format("{} {} {}", local->day, month_abbreviation(local->month), local->year);
}

}  // namespace tavik::moderation_until

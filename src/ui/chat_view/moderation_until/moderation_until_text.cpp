/*
 * Chooses the duration tail in order: permanent first, then no tail for a missing, past or
 * unplaceable expiry, then the local date with a 12-hour time.
 */
#include "src/ui/chat_view/moderation_until/moderation_until_text.h"

#include <fmt/format.h>

#include "src/models/clock.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"

namespace tavik::moderation_until {

std::string ban_until_suffix(std::optional<std::int64_t> expires_at_ms, bool permanent) {
  if (permanent) return " permanently";
  // An expiry equal to now already counts as past, since the tail needs it strictly later.
  if (!expires_at_ms || *expires_at_ms <= models::now_unix_ms()) return "";
  // Floor division, so an instant before 1970 keeps its second.
  const std::int64_t seconds = *expires_at_ms / 1000 - (*expires_at_ms % 1000 < 0 ? 1 : 0);
  const auto local = local_time_of(seconds);
  if (!local) return "";
  // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 1. AM or PM comes from the
  // 24-hour value.
  const int hour12 = local->hour % 12 == 0 ? 12 : local->hour % 12;
  return fmt::format(" until {} {}, {} at {}:{:02} {} (your local time)", month_abbreviation(local->month),
                     local->day, local->year, hour12, local->minute, local->hour < 12 ? "AM" : "PM");
}

}  // namespace tavik::moderation_until

/*
 * Picks the first wording that fits: online beats any stored time, a missing time means Offline,
 * and otherwise the age in seconds climbs a ladder of exclusive upper bounds. The tests must stay
 * in ascending order, since each relies on the ones before it having failed.
 */
#include "src/ui/presence_api/presence_text.h"

#include <fmt/format.h>

#include "src/models/clock.h"

namespace tavik::presence {

std::string presence_text(const Presence& presence, std::int64_t now_unix_seconds) {
  if (presence.online()) return "Online";
  if (!presence.has_last_seen_unix()) return "Offline";
  const std::int64_t seen = presence.last_seen_unix();
  std::int64_t d = 0;
  // An age too large to count is the oldest.
  if (__builtin_sub_overflow(now_unix_seconds, seen, &d)) d = seen < 0 ? INT64_MAX : INT64_MIN;
  if (d < 60) return "Last seen just now";
  if (d < 120) return "Last seen 1 minute ago";
  // Whole division rounds down: 3'599 seconds give 59 minutes.
  if (d < 3'600) return fmt::format("Last seen {} minutes ago", d / 60);
  if (d < 7'200) return "Last seen 1 hour ago";
  if (d < 86'400) return fmt::format("Last seen {} hours ago", d / 3'600);
  if (d < 172'800) return "Last seen yesterday";
  if (d < 604'800) return fmt::format("Last seen {} days ago", d / 86'400);
  std::int64_t ms = 0;
  if (__builtin_mul_overflow(seen, 1000, &ms)) return "Offline";
  const auto moment = models::datetime_from_unix_ms(ms);
  if (!moment) return "Offline";
  return "Last seen " + models::format_utc_datetime(*moment, "%b %-d");
}

}  // namespace tavik::presence

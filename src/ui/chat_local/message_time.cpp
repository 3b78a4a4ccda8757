/*
 * Gives a message a time to order by and a label to show. A positive send time is used as it is;
 * otherwise the stored label is read back, either as "now" or as an age such as "5 mins ago",
 * counted from the current time. A label that fits neither counts as now.
 */
#include "src/ui/chat_local/message_time.h"

#include <array>
#include <chrono>
#include <limits>
#include <optional>
#include <string_view>

#include "src/models/clock.h"
#include "src/models/decimal.h"
#include "src/models/white_space.h"
#include "src/ui/state/device_time/device_time.h"

namespace tavik::chat_local {

namespace {

using i64 = std::int64_t;

struct AgeSuffix {
  std::string_view suffix;
  i64 seconds;
};

// Tried in this order; the first that fits wins.
constexpr std::array<AgeSuffix, 14> kAgeSuffixes = {{
    {" sec ago", 1},
    {" secs ago", 1},
    {" second ago", 1},
    {" seconds ago", 1},
    {" min ago", 60},
    {" mins ago", 60},
    {" minute ago", 60},
    {" minutes ago", 60},
    {" hr ago", 3'600},
    {" hrs ago", 3'600},
    {" hour ago", 3'600},
    {" hours ago", 3'600},
    {" day ago", 86'400},
    {" days ago", 86'400},
}};

i64 saturating_mul(i64 a, i64 b) {
  i64 r;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  // A product that overflows has no zero factor, so the signs alone tell which limit it passed.
  return (a < 0) != (b < 0) ? std::numeric_limits<i64>::min() : std::numeric_limits<i64>::max();
}

i64 saturating_sub(i64 a, i64 b) {
  i64 r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  // Only subtracting a negative number can overflow upward.
  return b < 0 ? std::numeric_limits<i64>::max() : std::numeric_limits<i64>::min();
}

}  // namespace

i64 message_effective_time(const wire::ChatMessage& message) {
  if (message.sent_at_ts() > 0) return message.sent_at_ts();
  const i64 now =
      std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(models::now_unix_ms())).count();
  const std::string_view text = models::trim_white_space(message.time());
  if (text == "now") return now;
  for (const AgeSuffix& age : kAgeSuffixes) {
    if (!text.ends_with(age.suffix)) continue;
    // When the text before the suffix is no number, the next suffix is tried.
    if (std::optional<i64> n = models::parse_i64(text.substr(0, text.size() - age.suffix.size()))) {
      // "5 hrs ago" gives now - 18'000. A huge count stops at the limits of the type instead of
      // overflowing.
      return saturating_sub(now, saturating_mul(*n, age.seconds));
    }
  }
  // Reached by an empty label or a clock time such as "14:05".
  return now;
}

std::string message_time_label(const wire::ChatMessage& message) {
  // "now" stops being true as time passes, so a dated message shows its clock time instead. Other
  // labels are returned untouched, spaces included.
  if (message.sent_at_ts() > 0 && models::trim_white_space(message.time()) == "now") {
    return device_time::format_local_time(message.sent_at_ts(), "%H:%M");
  }
  return message.time();
}

}  // namespace tavik::chat_local

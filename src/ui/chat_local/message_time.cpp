#include "src/ui/chat_local/message_time.h"

#include <array>
#include <charconv>
#include <chrono>
#include <limits>
#include <optional>
#include <string_view>

#include "src/models/clock.h"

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

// Unicode White_Space in UTF-8; texts from stored records are valid UTF-8.
constexpr std::string_view kWhiteSpace[] = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00a0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200a", "\u2028", "\u2029", "\u202f", "\u205f", "\u3000",
};

std::string_view trim_white_space(std::string_view s) {
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (std::string_view ws : kWhiteSpace) {
      if (s.starts_with(ws)) {
        s.remove_prefix(ws.size());
        trimmed = true;
      }
      if (s.ends_with(ws)) {
        s.remove_suffix(ws.size());
        trimmed = true;
      }
    }
  }
  return s;
}

// A signed 64-bit decimal: an optional sign and digits, nothing else.
std::optional<i64> parse_i64(std::string_view s) {
  if (s.starts_with('+')) {
    s.remove_prefix(1);
    if (s.starts_with('-')) return std::nullopt;
  }
  i64 v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

i64 saturating_mul(i64 a, i64 b) {
  i64 r;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) != (b < 0) ? std::numeric_limits<i64>::min() : std::numeric_limits<i64>::max();
}

i64 saturating_sub(i64 a, i64 b) {
  i64 r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? std::numeric_limits<i64>::max() : std::numeric_limits<i64>::min();
}

}  // namespace

i64 message_effective_time(const wire::ChatMessage& message) {
  if (message.sent_at_ts() > 0) return message.sent_at_ts();
  const i64 now =
      std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(models::now_unix_ms())).count();
  const std::string_view text = trim_white_space(message.time());
  if (text == "now") return now;
  for (const AgeSuffix& age : kAgeSuffixes) {
    if (!text.ends_with(age.suffix)) continue;
    // When the text before the suffix is no number, the next suffix is tried.
    if (std::optional<i64> n = parse_i64(text.substr(0, text.size() - age.suffix.size()))) {
      return saturating_sub(now, saturating_mul(*n, age.seconds));
    }
  }
  return now;
}

}  // namespace tavik::chat_local

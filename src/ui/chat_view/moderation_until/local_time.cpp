/*
 * Converts Unix seconds to calendar fields with localtime_r and names months from a fixed table,
 * so no locale is consulted.
 */
#include "src/ui/chat_view/moderation_until/moderation_until.h"

#include <array>
#include <ctime>
#include <limits>

namespace tavik::moderation_until {

std::optional<LocalTime> local_time_of(std::int64_t unix_seconds) {
  // Checked before the cast: where time_t is narrower than 64 bits, a large value would otherwise
  // change into a different instant.
  if (unix_seconds < std::numeric_limits<std::time_t>::min() ||
      unix_seconds > std::numeric_limits<std::time_t>::max()) {
    return std::nullopt;
  }
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
  // std::tm counts years from 1900 and months from 0, so 126 and 2 become 2026 and March.
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

std::string_view month_abbreviation(int month) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return "";
  return kMonths[static_cast<std::size_t>(month - 1)];
}

}  // namespace tavik::moderation_until

/*
 * Turns milliseconds into a short duration text, rounding down to whole minutes.
 */
#include "src/ui/chat_messages_api/moderation/minutes_text.h"

#include <fmt/format.h>

namespace tavik::api {

std::string minutes_text(std::uint64_t ms) {
  constexpr std::uint64_t kMinute = 60'000;
  constexpr std::uint64_t kHour = 60 * kMinute;
  if (ms < kMinute) return "less than a minute";
  if (ms < kHour) return fmt::format("{}m", ms / kMinute);
  // 5'460'000 ms leaves 1'860'000 past the hour, which is 31 minutes: "1h 31m".
  const std::uint64_t minutes = (ms % kHour) / kMinute;
  if (minutes == 0) return fmt::format("{}h", ms / kHour);
  return fmt::format("{}h {}m", ms / kHour, minutes);
}

}  // namespace tavik::api

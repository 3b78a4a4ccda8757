/*
 * Turns Unix seconds into date text; both public labels go through one helper and differ in the
 * format they pass it.
 */
#include "src/ui/archives/archive_labels.h"

#include <limits>
#include <string_view>

#include "src/models/clock.h"

namespace tavik::archives {

namespace {

std::string label(std::int64_t seconds, std::string_view format) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 1000;
  // Beyond kMax either way, seconds * 1000 would overflow 64 bits, which is undefined for signed
  // integers.
  if (seconds == 0 || seconds > kMax || seconds < -kMax) return {};
  auto when = models::datetime_from_unix_ms(seconds * 1000);
  if (!when) return {};
  return models::format_utc_datetime(*when, format);
}

}  // namespace

std::string archive_time_label(std::int64_t seconds) { return label(seconds, "%d %b %Y %H:%M"); }

std::string archive_day_label(std::int64_t seconds) { return label(seconds, "%A %-d %B %Y"); }

}  // namespace tavik::archives

#pragma once
// The age and clock texts of chat rows, search results, devices, tickets and
// home events. The clock is models::now_unix_ms (a test's virtual clock).

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::device_time {

// How long ago `unix_seconds` was: "1 second ago" ... "59 seconds ago",
// "1 min ago", "2 mins ago", "1 hour ago", "1 day ago", "2 days ago", and from
// 3 days on the short date. A time in the future reads "1 second ago"; an
// age too large to count (now − t overflows) counts as the oldest.
std::string format_time_ago(std::int64_t unix_seconds);

// The age at which format_time_ago's text for an instant of age
// `age_seconds` next changes: each second under a minute (a time in the
// future reads as an age of 1, so its next is 2), at the next whole minute
// under an hour, hour under a day and day under three days; none from three
// days on, where the text is the instant's date.
std::optional<std::int64_t> next_time_ago_change(std::int64_t age_seconds);

// format_time_ago with the clock read once, for the many texts of one build:
// every text is as of the moment the object was made.
class TimeAgoAt {
 public:
  TimeAgoAt();  // now
  explicit TimeAgoAt(std::int64_t now_seconds) : now_seconds_(now_seconds) {}

  std::string text(std::int64_t unix_seconds) const;

  // Instants with equal keys have equal texts, so a text can be made once
  // per key; none for an instant at the edge of the date range.
  std::optional<std::int64_t> key(std::int64_t unix_seconds) const;

 private:
  std::int64_t age(std::int64_t unix_seconds) const;

  std::int64_t now_seconds_;
};

// The UTC date as "Mar 7, 2025"; "now" when the instant is no date.
std::string format_short_date(std::int64_t unix_seconds);

// "%H:%M" of the instant shifted by `offset_minutes`; "00:00" when the
// shifted instant is out of range.
std::string format_hm_with_offset(std::int64_t unix_seconds, std::int32_t offset_minutes);

// The UTC hour that holds now, shown in the device offset, and how many
// whole hours have passed since 2026-04-01T00:00:00Z (0 before then).
struct HourWindow {
  std::int64_t hours_since_start = 0;
  std::string start;  // "%H:%M"
  std::string end;    // "%H:%M", one hour later
  bool operator==(const HourWindow&) const = default;
};

inline constexpr std::int64_t kHourCountStart = 1'775'001'600;

HourWindow current_hour_window();

}  // namespace tavik::device_time

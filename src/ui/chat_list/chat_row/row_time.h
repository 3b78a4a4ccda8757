#pragma once
// The time at the right of a chat row: the age of the chat's last activity
// ("25 seconds ago", "3 mins ago"), drawn again each time its text changes
// for as long as the row is shown, each second under a minute, each minute
// under an hour and so on; from three days on it is a date and stays. Only
// the time is drawn again, never the row around it. Main thread only.

#include <cstdint>
#include <string>

#include "veltra/vdom/element.h"

namespace tavik::chat_row {

// Waits are at most this long, so a label stays true when the wall clock
// is changed or the machine sleeps.
inline constexpr std::int64_t kRowTimeLongestWaitMs = 3'600'000;

struct RowTimeProps {
  std::int64_t unix_seconds = 0;  // 0 or less: `fallback` is shown as it is
  std::string fallback;
  std::string style;
  bool operator==(const RowTimeProps&) const = default;
};

// The span (class "chat-row-time"), keyed by its instant: a new instant
// starts its own wait.
veltra::Element row_time(RowTimeProps props);

}  // namespace tavik::chat_row

#pragma once
// A row's age ("25 seconds ago", "3 mins ago", "2 hours ago"), kept current
// while the chat stays open by a coarse clock: an age under an hour is drawn
// again each minute, an older one each hour. The label is a component of its
// own, so a tick draws the ages again and never the rows around them. Main
// thread only.

#include <cstdint>
#include <string>

#include "veltra/task.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::message_row {

inline constexpr std::int64_t kAgeMinuteMs = 60'000;
inline constexpr std::int64_t kAgeHourMs = 3'600'000;

// The view's coarse clock: each holds the moment of its last tick (Unix ms).
struct AgeClocks {
  veltra::Signal<std::int64_t> minute;
  veltra::Signal<std::int64_t> hour;
  bool operator==(const AgeClocks&) const = default;
};

enum class AgeClock { Minute, Hour };

// The clock that an age of `age_seconds` changes with.
AgeClock age_clock_for(std::int64_t age_seconds);

// Runs the clock for as long as the task lives: the minute clock ticks each
// minute, the hour clock with the first minute tick an hour or more after
// its last.
veltra::Task<void> run_age_clocks(AgeClocks clocks);

struct AgeLabelProps {
  std::int64_t sent_at_ts = 0;  // Unix seconds; 0 or less: `fallback` is shown as it is
  std::string fallback;         // the record's own time text
  std::string style;
  AgeClocks clocks;
  // Another clock the label follows too (the view's menu clock); may be empty.
  veltra::Signal<std::int64_t> also;
  bool operator==(const AgeLabelProps&) const = default;
};

veltra::Element AgeLabel(const AgeLabelProps& props);

}  // namespace tavik::chat_view::message_row

#pragma once
// Home events the service pushed during this run, newest first, at most 200.
// In memory only: the service sends them again after a restart. Main thread
// only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::home_notifications {

inline constexpr std::size_t kLiveHomeEventsCap = 200;

struct LiveHomeEvent {
  std::string id;
  std::string kind;
  std::string body;
  std::string actor_id;
  std::int64_t event_ts_ms = 0;
  bool operator==(const LiveHomeEvent&) const = default;
};

inline veltra::GlobalSignal<std::vector<LiveHomeEvent>> LIVE_HOME_EVENTS{
    [] { return std::vector<LiveHomeEvent>(); }};

// Puts the event first unless one with its id is there; keeps the first 200.
void push_live_home_event(LiveHomeEvent event);

}  // namespace tavik::home_notifications

#include "src/ui/state/home_notifications/live_home_events.h"

#include <algorithm>
#include <utility>

namespace tavik::home_notifications {

void push_live_home_event(LiveHomeEvent event) {
  const auto& events = LIVE_HOME_EVENTS.peek();
  if (std::any_of(events.begin(), events.end(), [&](const LiveHomeEvent& e) { return e.id == event.id; }))
    return;
  LIVE_HOME_EVENTS.with_mut([&](std::vector<LiveHomeEvent>& list) {
    list.insert(list.begin(), std::move(event));
    if (list.size() > kLiveHomeEventsCap) list.resize(kLiveHomeEventsCap);
  });
}

}  // namespace tavik::home_notifications

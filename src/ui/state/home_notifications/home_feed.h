#pragma once
// The Home feed: the events worth telling the user about, oldest first, as
// stored under "app.chat.home_events". Main thread only.

#include <vector>

#include "src/ui/local_store/proto/home_events.pb.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/user_state.pb.h"

namespace tavik::store {
// Field by field, so a write of the same feed tells nobody.
bool operator==(const HomeEventRecord& a, const HomeEventRecord& b);
}  // namespace tavik::store

namespace tavik::home_notifications {

// The stored feed; absent or undecodable reads as an empty feed.
std::vector<store::HomeEventRecord> load_home_feed();

// The feed record of an event as the service sends it (in the user-state
// snapshot, and in an inspected account's home events).
store::HomeEventRecord home_event_of(const wire::HomeEventRecord& server);

// A write re-renders whatever shows the feed.
inline veltra::GlobalSignal<std::vector<store::HomeEventRecord>> HOME_FEED_EVENTS{load_home_feed};

}  // namespace tavik::home_notifications

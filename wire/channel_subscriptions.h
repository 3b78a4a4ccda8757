#pragma once
// The channels this account asked the service to deliver in this run, so a
// new realtime session can ask again: a service may scope subscriptions to
// the session that made them. Per account: sign-out forgets them. Main
// thread only.

#include <string>
#include <string_view>
#include <vector>

namespace tavik::wire {

// Ids passed to send_subscribe_frame, oldest first, each once, without the
// ones forgotten since. Empty ids are not kept.
std::vector<std::string> subscribed_channel_ids();

// Whether send_subscribe_frame asked for this channel in this run (and it was
// not forgotten since).
bool is_channel_subscribed(std::string_view channel_id);

// A caller that stops a channel's delivery forgets it here, so the next
// session does not ask for it again.
void forget_channel_subscription(std::string_view channel_id);

namespace detail {
void remember_channel_subscription(std::string_view channel_id);
// The channel's close (sign-out, ban) forgets every one.
void forget_all_channel_subscriptions();
}  // namespace detail

}  // namespace tavik::wire
